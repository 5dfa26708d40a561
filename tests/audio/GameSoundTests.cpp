#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Runtime.h"
#include "src/audio/AudioFeedbackData.h"
#include "src/audio/AudioManager.h"
#include "src/audio/MusicConfigData.h"
#include "src/audio/RegisterTypes.h"
#include "tests/support/Content.h"

using namespace Engine;
using namespace Rollshot::Audio;

namespace {

std::filesystem::path GameAssets() {
    return Testing::SourceAssets();
}

// The sounds the game ships with (made by scripts/make-sounds), through their authored assets.
class GameSoundTest : public ::testing::Test {
protected:
    GameSoundTest() {
        RegisterTypes();
        db = &AssetDatabase::Install(runtime, GameAssets());
    }
    Runtime runtime;
    AssetDatabase* db = nullptr;
};

TEST_F(GameSoundTest, EverySoundLoadsAndIsSmall) {
    for (const char* path :
         {"audio/shot", "audio/enemy_hit", "audio/hero_hit", "audio/roll", "audio/perfect_roll",
          "audio/pickup", "audio/ui_click", "audio/bow_shot", "audio/scatter_shot",
          "audio/staff_shot", "audio/repeater_shot", "audio/reload", "audio/ready"}) {
        SCOPED_TRACE(path);
        const AudioData& sound = db->Load<AudioData>(path);
        ASSERT_EQ(sound.Clips().size(), 1u);
        const AudioClip& clip = *sound.Clips()[0];
        EXPECT_EQ(clip.Channels(), 1);
        EXPECT_EQ(clip.Frequency(), 22050);
        EXPECT_GT(clip.Length(), 0.02f);
        EXPECT_LT(clip.Length(), 0.6f);
        ASSERT_NE(sound.MixerChannel(), nullptr);
        EXPECT_EQ(sound.MixerChannel()->Name(), "Sfx");
        EXPECT_FALSE(sound.Looped());
    }
}

TEST_F(GameSoundTest, EachStageHasItsOwnLoopOnTheMusicGroupAndTheListRepeats) {
    const auto& config = db->Load<MusicConfigData>("audio/music_config");
    // The tutorial and the three regular stages, each its own track.
    ASSERT_EQ(config.MusicList().size(), 4u);
    for (size_t i = 0; i < config.MusicList().size(); ++i) {
        SCOPED_TRACE(i);
        const AudioData* music = config.GetMusic(static_cast<int>(i));
        ASSERT_NE(music, nullptr);
        for (size_t j = 0; j < i; ++j) {
            EXPECT_NE(music, config.GetMusic(static_cast<int>(j)));
        }
        EXPECT_TRUE(music->Looped());
        EXPECT_EQ(music->MixerChannel()->Name(), "Music");
        EXPECT_EQ(music->MixerChannel()->Parent()->Name(), "Master");
        const AudioClip& clip = *music->Clips().at(0);
        EXPECT_EQ(clip.Channels(), 1);
        // Two bars: a few seconds that loop, small on disk.
        EXPECT_GT(clip.Length(), 2.0f);
        EXPECT_LT(clip.Length(), 8.0f);
    }
    EXPECT_EQ(config.GetMusic(5), config.GetMusic(1));

    const AudioData* music = config.GetMusic(2);
    music->Play();
    runtime.RunFrames(600);
    EXPECT_EQ(AudioManager::Instance().LoopedCount(*music), 1u);
    music->Stop();
}

TEST_F(GameSoundTest, FeltSoundsCarryTheirPresets) {
    auto& recording = dynamic_cast<RecordingHapticsDriver&>(Haptics::Instance().Driver());
    for (const char* path : {"audio/hero_hit", "audio/roll", "audio/perfect_roll"}) {
        db->Load<AudioFeedbackData>(path).Play();
    }
    EXPECT_EQ(recording.Presets(),
              (std::vector<HapticPreset>{HapticPreset::HeavyImpact, HapticPreset::LightImpact,
                                         HapticPreset::Success}));
}

}  // namespace
