/*
 * Plays AudioData assets without a sound device and checks which pooled controllers are in use,
 * what their sources were given and when they return. The fixture puts silent clips of known
 * length into the clip library, writes and loads assets with Asset, advances time with Frames and
 * finds live sources by walking the persistent scene in Playing. Controllers go back to the pool
 * while a frame runs, so a test must run one before it counts them as returned. Later tests add
 * music per stage, haptics, buttons and the game's random sequence.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Runtime.h"
#include "src/audio/AudioButton.h"
#include "src/audio/AudioFeedbackData.h"
#include "src/audio/AudioManager.h"
#include "src/audio/IClickable.h"
#include "src/audio/MusicConfigData.h"
#include "src/audio/RegisterTypes.h"
#include "tests/audio/SoundFiles.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using namespace Rollshot::Audio;

namespace {

// Sound assets authored as files in a temporary asset folder; clips made in code and known to
// the clip library by path. Headless: the null driver plays each clip for its length.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        // Types are registered before anything is loaded, since the JSON names them in its type
        // fields.
        RegisterTypes();
        db = &AssetDatabase::Install(runtime, dir / "assets");
        auto& clips = AudioClipLibrary::Instance();
        // At 60 frames a second 0.1 s is exactly 6 frames, which the pooling test counts on. The
        // clips have to be in the library before an asset that names them is loaded.
        clips.Add("audio/clips/short", AudioClip::Silence("short", 0.1f, 1, 24000));
        clips.Add("audio/clips/long", AudioClip::Silence("long", 2.0f, 1, 24000));
        // An empty clip still counts as playing right after Play and ends once frames run, so
        // tests can play hundreds of them quickly and still inspect each source.
        clips.Add("audio/clips/instant", AudioClip::Silence("instant", 0.0f));
        clips.Add("audio/clips/a", AudioClip::Silence("a", 0.0f));
        clips.Add("audio/clips/b", AudioClip::Silence("b", 0.0f));
        clips.Add("audio/clips/c", AudioClip::Silence("c", 0.0f));
    }

    // Writes the JSON and loads it in one step. The database owns the result and hands out the
    // same object for a path it has loaded, so each asset in a test needs its own path.
    template <typename T = AudioData>
    const T& Asset(const std::string& path, const std::string& json) {
        Testing::WriteText(dir / "assets" / (path + ".json"), json);
        return db->Load<T>(path);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime.Frame();
        }
    }
    // The sources of the controllers that are playing now.
    std::vector<const AudioSource*> Playing() {
        std::vector<const AudioSource*> playing;
        for (const auto& root : runtime.PersistentScene().Roots()) {
            if (auto* c = root->GetComponent<AudioController>();
                c && c->AudioSource().IsPlaying()) {
                playing.push_back(&c->AudioSource());
            }
        }
        return playing;
    }
    size_t PersistentObjects() const {
        // The cast gives access to the persistent scene from a const method; only its roots are
        // counted.
        return const_cast<Runtime&>(runtime).PersistentScene().Roots().size();
    }

    Testing::TempDir dir;
    Runtime runtime;
    AssetDatabase* db = nullptr;
};

TEST_F(AudioManagerTest, OneShotsUsePooledControllersThatComeBackWhenTheyEnd) {
    const AudioData& shot =
        Asset("audio/shot", R"({"type": "AudioData", "clips": ["@audio/clips/short"]})");
    shot.Play();
    // The first sound is still playing, so the second needs a controller of its own.
    shot.Play();
    AudioManager& manager = AudioManager::Instance();
    EXPECT_EQ(manager.InUseCount(), 2u);
    EXPECT_EQ(Playing().size(), 2u);
    size_t objects = PersistentObjects();  // the manager and two controllers

    // 5 frames are 0.083 s, just short of the clip's 0.1 s.
    Frames(5);
    EXPECT_EQ(Playing().size(), 2u);
    Frames(1);  // 0.1 s: both end, and return in the frame they ended
    EXPECT_TRUE(Playing().empty());
    EXPECT_EQ(manager.InUseCount(), 0u);
    EXPECT_EQ(manager.PooledCount(), 2u);

    for (const auto& root : runtime.PersistentScene().Roots()) {
        std::vector<AudioSource*> sources;
        root->GetComponents(sources);
        // A controller must keep exactly one source however often it is used, and the manager's
        // own object has none.
        EXPECT_EQ(sources.size(), root->GetComponent<AudioController>() ? 1u : 0u);
    }

    shot.Play();  // reuses a controller: no new scene object
    EXPECT_EQ(PersistentObjects(), objects);
    // One of the two pooled controllers went out again.
    EXPECT_EQ(manager.PooledCount(), 1u);
    EXPECT_EQ(Playing().size(), 1u);
}

TEST_F(AudioManagerTest, OneStopEndsEveryLoopOfASound) {
    const AudioData& music = Asset("audio/music", R"({"type": "AudioData",
        "clips": ["@audio/clips/long"], "Looped": true})");
    music.Play();
    music.Play();
    AudioManager& manager = AudioManager::Instance();
    EXPECT_EQ(manager.LoopedCount(music), 2u);
    // 300 frames are 5 s, more than two passes of the 2 s clip.
    Frames(300);  // loops do not end
    EXPECT_EQ(Playing().size(), 2u);

    music.Stop();
    EXPECT_TRUE(Playing().empty());  // at once
    EXPECT_EQ(manager.LoopedCount(music), 0u);
    // Stop silences the sources at once, but the controllers count as in use until the next frame
    // collects them.
    EXPECT_EQ(manager.InUseCount(), 2u);
    Frames(1);
    EXPECT_EQ(manager.InUseCount(), 0u);
    music.Stop();  // nothing left to stop
    // The second Stop must not return the same controllers twice, so the pool stays at two.
    EXPECT_EQ(manager.PooledCount(), 2u);
}

TEST_F(AudioManagerTest, StopDoesNotCutSoundsThatDoNotLoop) {
    const AudioData& voice =
        Asset("audio/voice", R"({"type": "AudioData", "clips": ["@audio/clips/long"]})");
    voice.Play();
    // Stop reaches only looped sounds; this 2 s one-shot plays on to its end.
    voice.Stop();
    EXPECT_EQ(Playing().size(), 1u);
}

TEST_F(AudioManagerTest, VolumeAndPitchAreDrawnFromTheirRangesOnlyWhenAsked) {
    struct Case {
        const char* json;
        float volumeLow, volumeHigh, pitchLow, pitchHigh;
    };
    // The second case authors both maximums but neither Randomize flag, so the base values must
    // come through unchanged.
    const Case cases[] = {
        {R"({"type": "AudioData", "clips": ["@audio/clips/instant"], "Volume": 0.8,
             "RandomizeVolume": true, "MaxVolume": 1.0, "Pitch": 0.9, "RandomizePitch": true,
             "MaxPitch": 1.2})",
         0.8f, 1.0f, 0.9f, 1.2f},
        {R"({"type": "AudioData", "clips": ["@audio/clips/instant"], "Volume": 0.8,
             "MaxVolume": 1.0, "Pitch": 1.5, "MaxPitch": 3})",
         0.8f, 0.8f, 1.5f, 1.5f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const AudioData& sound = Asset("audio/r" + std::to_string(n++), c.json);
        // Sets drop duplicates, so their size is the number of distinct values drawn, and their
        // first and last elements are the lowest and highest.
        std::set<float> volumes;
        std::set<float> pitches;
        for (int i = 0; i < 100; ++i) {
            sound.Play();
            auto playing = Playing();
            // Exactly one source may be live here, or playing[0] could belong to an earlier round.
            ASSERT_EQ(playing.size(), 1u);
            volumes.insert(playing[0]->Volume());
            pitches.insert(playing[0]->Pitch());
            Frames(2);  // the instant clip ends; its controller returns
        }
        EXPECT_GE(*volumes.begin(), c.volumeLow);
        EXPECT_LE(*volumes.rbegin(), c.volumeHigh);
        EXPECT_GE(*pitches.begin(), c.pitchLow);
        EXPECT_LE(*pitches.rbegin(), c.pitchHigh);
        // Taken from the volume range but applied to pitch as well, so a case must randomize both
        // or neither.
        bool randomized = c.volumeLow != c.volumeHigh;
        // A fixed value gives one distinct entry in 100 plays; a drawn one gives nearly 100, so 50
        // separates them clearly.
        EXPECT_EQ(volumes.size() > 50, randomized);
        EXPECT_EQ(pitches.size() > 50, randomized);
        // One controller served all the plays, in the second case too.
        EXPECT_EQ(AudioManager::Instance().PooledCount(), 1u);
    }
}

TEST_F(AudioManagerTest, ClipsArePickedUniformlyAmongAll) {
    const AudioData& step = Asset("audio/step", R"({"type": "AudioData",
        "clips": ["@audio/clips/a", "@audio/clips/b", "@audio/clips/c"]})");
    std::map<std::string, int> picks;
    for (int i = 0; i < 300; ++i) {
        step.Play();
        // The name has to be read before the frames run, while the source is still playing; at(0)
        // throws if nothing is.
        picks[Playing().at(0)->Clip()->Name()]++;
        Frames(2);
    }
    // A clip that was never picked would be missing from the map, and the loop below would not
    // notice.
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [name, count] : picks) {
        // Each clip is expected 100 times in 300, with a standard deviation of about 8. The bounds
        // lie nearly five deviations away, so chance alone hardly ever fails this.
        EXPECT_GT(count, 60) << name;
        EXPECT_LT(count, 140) << name;
    }
}

TEST_F(AudioManagerTest, MixerChannelAndLoopReachTheSource) {
    // The group file is written first because loading the sound follows its MixerChannel
    // reference.
    Testing::WriteText(dir / "assets/audio/mixer/music.json",
                       R"({"type": "AudioMixerGroup", "volume": 0.5})");
    const AudioData& theme = Asset("audio/theme", R"({"type": "AudioData",
        "clips": ["@audio/clips/long"], "Volume": 0.6, "MixerChannel": "@audio/mixer/music",
        "Looped": true})");
    theme.Play();
    auto playing = Playing();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->MixerGroup(), theme.MixerChannel());
    EXPECT_TRUE(playing[0]->Loop());
    // 0.6 from the sound times 0.5 from its group.
    EXPECT_FLOAT_EQ(playing[0]->EffectiveVolume(), 0.3f);
}

TEST_F(AudioManagerTest, AnAssetWithoutClipsFailsAndItsControllerComesBack) {
    const AudioData& empty = Asset("audio/empty", R"({"type": "AudioData", "clips": []})");
    // An empty clip list loads without complaint and fails only when played. By then a controller
    // has been taken, and it must come back on the next frame or each failed play would cost one.
    EXPECT_THROW(empty.Play(), std::out_of_range);
    EXPECT_EQ(AudioManager::Instance().InUseCount(), 1u);
    Frames(1);
    EXPECT_EQ(AudioManager::Instance().InUseCount(), 0u);
    EXPECT_EQ(AudioManager::Instance().PooledCount(), 1u);
}

TEST_F(AudioManagerTest, SoundsPlayOnAcrossSceneLoads) {
    // The loader stands for real scene content: it makes a single object named after the scene.
    runtime.SetSceneLoader([](const std::string& name, Runtime& rt) { rt.CreateObject(name); });
    const AudioData& music = Asset("audio/music", R"({"type": "AudioData",
        "clips": ["@audio/clips/long"], "Looped": true})");
    music.Play();
    AudioManager* manager = &AudioManager::Instance();
    runtime.LoadScene("GameScene");
    Frames(2);
    EXPECT_EQ(runtime.ActiveScene().Name(), "GameScene");
    // The manager and its sounds live in the persistent scene, so changing the active scene leaves
    // both in place.
    EXPECT_EQ(&AudioManager::Instance(), manager);
    EXPECT_EQ(Playing().size(), 1u);
    music.Stop();
    Frames(1);
    EXPECT_EQ(manager->PooledCount(), 1u);
}

TEST_F(AudioManagerTest, AManagerIsMadeOnFirstUseAndAgainAfterItIsDestroyed) {
    AudioManager& first = AudioManager::Instance();
    SceneObject& object = first.GetSceneObject();
    EXPECT_EQ(object.Name(), "AudioManager");
    EXPECT_EQ(object.GetScene(), &runtime.PersistentScene());
    ASSERT_NE(object.Find("AudioControllerPrefab"), nullptr);
    EXPECT_NE(object.Find("AudioControllerPrefab")->GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(&AudioManager::Instance(), &first);

    // The object is gone once the frame has run, and the reference first must not be used after
    // that.
    runtime.Destroy(object);
    Frames(1);
    AudioManager& second = AudioManager::Instance();
    EXPECT_EQ(second.GetSceneObject().Name(), "AudioManager");
    // The empty counts show a new manager. Comparing addresses would prove nothing, since the
    // memory may be reused.
    EXPECT_EQ(second.PooledCount() + second.InUseCount(), 0u);
}

TEST_F(AudioManagerTest, MusicRepeatsCyclicallyOverTheStages) {
    // The tracks must exist before the config that refers to them is loaded.
    for (const char* track : {"one", "two", "three"}) {
        Asset(std::string("audio/music/") + track,
              R"({"type": "AudioData", "clips": ["@audio/clips/long"], "Looped": true})");
    }
    const auto& config = Asset<MusicConfigData>("audio/music_config", R"({"type": "MusicConfigData",
        "musicList": ["@audio/music/one", "@audio/music/two", "@audio/music/three"]})");
    // 7 % 3 = 1, the second track. The config points at the database's own object, so the
    // addresses match.
    EXPECT_EQ(config.GetMusic(7), &db->Load<AudioData>("audio/music/two"));
    for (int stage = 0; stage < 9; ++stage) {
        EXPECT_EQ(config.GetMusic(stage), config.MusicList()[stage % 3]);
    }
    // In C++ -1 % 3 is -1, so a negative stage does not wrap round to a track and has to be
    // refused.
    EXPECT_THROW(config.GetMusic(-1), std::out_of_range);
    const auto& none =
        Asset<MusicConfigData>("audio/no_music", R"({"type": "MusicConfigData", "musicList": []})");
    // With no tracks there is nothing to take the remainder by, so even stage 0 must throw.
    EXPECT_THROW(none.GetMusic(0), std::out_of_range);
}

// Checks, when the device is asked to vibrate, that the sound is already playing.
class OrderCheckingHaptics : public HapticsDriver {
public:
    const char* Name() const override { return "order check"; }
    void Play(HapticPreset preset, const HapticPattern&) override {
        played.push_back(preset);
        // Recorded inside the call, because a check made after Play returns could not tell which
        // came first.
        soundWasPlaying.push_back(AudioManager::Instance().InUseCount() > 0);
    }
    std::vector<HapticPreset> played;
    std::vector<bool> soundWasPlaying;
};

TEST_F(AudioManagerTest, FeedbackSoundsPlayTheirClipThenTheirHapticPreset) {
    auto driver = std::make_unique<OrderCheckingHaptics>();
    // The reference is taken before the driver is moved away; Haptics owns it from then on.
    OrderCheckingHaptics& haptics = *driver;
    Haptics::Instance().SetDriver(std::move(driver));
    const auto& hit = Asset<AudioFeedbackData>("audio/hero_hit", R"({"type": "AudioFeedbackData",
        "clips": ["@audio/clips/short"], "presetType": "HeavyImpact"})");
    const auto& quiet = Asset<AudioFeedbackData>("audio/quiet",
                                                 R"({"type": "AudioFeedbackData",
        "clips": ["@audio/clips/short"]})");
    // Played first, with nothing else in use, so a count above zero at the haptic call can only
    // come from its own clip.
    hit.Play();
    quiet.Play();  // no preset authored: felt as nothing
    // One entry for two sounds: the quiet one never reached the driver.
    EXPECT_EQ(haptics.played, std::vector<HapticPreset>{HapticPreset::HeavyImpact});
    EXPECT_EQ(haptics.soundWasPlaying, std::vector<bool>{true});
    EXPECT_EQ(Playing().size(), 2u);

    Testing::WriteText(dir / "assets/audio/bad.json",
                       R"({"type": "AudioFeedbackData", "presetType": "Rumble"})");
    try {
        db->Load<AudioFeedbackData>("audio/bad");
        ADD_FAILURE();
    } catch (const AssetError& e) {
        // An unknown enum name is an error when the asset loads, not a silent fallback to no
        // haptics.
        EXPECT_STREQ(e.what(),
                     "assets/audio/bad.json: presetType: unknown value \"Rumble\" of HapticPreset");
    }
}

// A stand-in for the UI's button.
class TestButton : public Component, public IClickable {
public:
    Event<>& OnClick() override { return onClick; }
    Event<> onClick;
};

TEST_F(AudioManagerTest, AudioButtonsPlayTheirSoundOnEveryClick) {
    const AudioData& click =
        Asset("audio/click", R"({"type": "AudioData", "clips": ["@audio/clips/short"]})");
    // The class has to be registered before the template that names it is loaded.
    ClassRegistry::Register<TestButton>();
    Testing::WriteText(dir / "assets/templates/button.json", R"({"name": "Button",
        "components": [{"type": "TestButton"},
                       {"type": "AudioButton", "clickAudioData": "@audio/click"}]})");
    SceneObject& made = runtime.Instantiate(db->LoadTemplate("templates/button"));
    // The copy refers to the same sound asset as the template.
    EXPECT_EQ(made.GetComponent<AudioButton>()->ClickAudioData(), &click);
    made.GetComponent<TestButton>()->onClick.Raise();
    made.GetComponent<TestButton>()->onClick.Raise();
    // Both clicks fall in the same frame, so the sounds overlap and neither replaces the other.
    EXPECT_EQ(Playing().size(), 2u);

    // The capture must exist before the button is added, since the warning is expected at once,
    // without a frame.
    LogCapture log;
    runtime.CreateObject("Plain").AddComponent<AudioButton>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioButton on Plain has no button to listen to"));
}

}  // namespace

namespace {

// A sound picks its clip and pitch, but the game's own draws (loot, spawns) come out the same
// whether it played or not: a muted game replays like a loud one.
TEST_F(AudioManagerTest, PlayingASoundLeavesTheGamesRandomSequenceAlone) {
    // Three clips and a pitch range give every Play something to draw, so a draw from the game's
    // generator would show up.
    const AudioData& shot = Asset("audio/varied", R"({"type": "AudioData",
        "clips": ["@audio/clips/a", "@audio/clips/b", "@audio/clips/c"],
        "RandomizePitch": true, "Pitch": 0.8, "MaxPitch": 1.2})");
    runtime.Rng().Seed(9);
    std::vector<uint32_t> quiet = {runtime.Rng().NextUInt(), runtime.Rng().NextUInt()};
    runtime.Rng().Seed(9);
    // One sound plays before the first number and one between the two; a single draw taken from
    // this generator would shift the sequence away from quiet.
    shot.Play();
    std::vector<uint32_t> loud = {runtime.Rng().NextUInt()};
    shot.Play();
    loud.push_back(runtime.Rng().NextUInt());
    EXPECT_EQ(loud, quiet);
}

}  // namespace
