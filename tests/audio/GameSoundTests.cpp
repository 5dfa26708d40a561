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
    for (const char* path : {"audio/shot", "audio/enemy_hit", "audio/hero_hit", "audio/roll",
                             "audio/perfect_roll", "audio/pickup", "audio/ui_click"}) {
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

TEST_F(GameSoundTest, TheMusicIsAWholeNumberOfBeatsLoopingOnTheMusicGroup) {
    const auto& config = db->Load<MusicConfigData>("audio/music_config");
    const AudioData* music = config.GetMusic(5);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->Looped());
    EXPECT_EQ(music->MixerChannel()->Name(), "Music");
    EXPECT_EQ(music->MixerChannel()->Parent()->Name(), "Master");
    const AudioClip& clip = *music->Clips().at(0);
    EXPECT_EQ(clip.Frames(), 4 * 22050);  // two bars at 120 beats a minute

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
