/*
 * Checks a single AudioSource against the null driver: how long it sounds, when it stops and which
 * volume reaches the driver. The fixture creates a runtime with one object named Speaker, and
 * tests give its source a clip, play it and count frames of 1/60 s, so durations turn into exact
 * frame numbers. Changes to volumes and destroyed objects reach the driver only when a frame runs,
 * so those tests advance one before looking.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace Engine;

namespace {

// Headless frames of 1/60 s; the null driver keeps the time of every sound.
class AudioSourceTest : public ::testing::Test {
protected:
    // Members are initialised in this order: the object needs the runtime and the source needs the
    // object, so they cannot be rearranged.
    Runtime runtime;
    AudioSystem& audio = AudioSystem::Instance();
    SceneObject& object = runtime.CreateObject("Speaker");
    AudioSource& source = object.AddComponent<AudioSource>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime.Frame();
        }
    }
    // Frames until the source stops (at most `limit`).
    int FramesUntilSilent(int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            runtime.Frame();
            if (!source.IsPlaying()) {
                return i;
            }
        }
        return -1;
    }
    // Casting to a reference throws if some other driver is installed, instead of giving a null
    // pointer.
    NullAudioDriver& Driver() { return dynamic_cast<NullAudioDriver&>(audio.Driver()); }
};

TEST_F(AudioSourceTest, PlaysForItsLengthDividedByItsPitch) {
    struct Case {
        float length;
        float pitch;
        int frames;  // at 60 frames a second
    };
    // Frames are length / pitch * 60: 0.5 s at pitch 2 takes 15, and 1 s at pitch 1.5 takes 40.
    for (auto [length, pitch, frames] : {Case{0.5f, 1.0f, 30}, Case{0.5f, 2.0f, 15},
                                         Case{0.25f, 0.5f, 30}, Case{1.0f, 1.5f, 40}}) {
        SCOPED_TRACE(testing::Message() << length << " s at pitch " << pitch);
        AudioClip clip = AudioClip::Silence("tone", length, 1, 24000);  // whole frames
        source.SetClip(&clip);
        source.SetPitch(pitch);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_EQ(FramesUntilSilent(), frames);
    }
}

TEST_F(AudioSourceTest, SoundsFollowRealTimeWhateverTheTimeScale) {
    AudioClip clip = AudioClip::Silence("music", 0.5f);
    source.SetClip(&clip);
    // A scale of 0 stops game time, yet the clip must still end after its 30 real frames.
    Time::SetTimeScale(0);  // the pause screen
    source.Play();
    EXPECT_EQ(FramesUntilSilent(), 30);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsFromTheBeginning) {
    AudioClip clip = AudioClip::Silence("shot", 0.5f);
    source.SetClip(&clip);
    source.Play();
    Frames(20);
    EXPECT_NEAR(source.Time(), 20.0f / 60.0f, 1e-4f);
    source.Play();
    EXPECT_EQ(source.Time(), 0.0f);
    // The full 30 frames again, not the 10 that were left of the first play.
    EXPECT_EQ(FramesUntilSilent(), 30);
}

TEST_F(AudioSourceTest, LoopsPlayUntilStoppedOrDisabled) {
    AudioClip clip = AudioClip::Silence("engine", 0.1f);
    source.SetClip(&clip);
    source.SetLoop(true);
    source.Play();
    // 100 frames are over 16 passes of the 6-frame clip.
    Frames(100);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    object.SetActive(false);  // disabling stops the sound, as it would on a device
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    // Enabling the object again does not resume the sound; it takes a new Play.
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipOrWhileInactiveWarnsAndStaysSilent) {
    LogCapture log;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio source Speaker has no clip to play"));

    AudioClip clip = AudioClip::Silence("tone", 0.5f);
    // With a clip set, the inactive object is the only reason left to refuse.
    source.SetClip(&clip);
    object.SetActive(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot play a disabled audio source (Speaker)"));
}

TEST_F(AudioSourceTest, MixerGroupsScaleTheVolumeAndChangesReachPlayingSounds) {
    AudioMixerGroup master("Master", nullptr, 0.5f);
    AudioMixerGroup music("Music", &master, 0.8f);
    AudioClip clip = AudioClip::Silence("theme", 2.0f);
    source.SetClip(&clip);
    source.SetVolume(0.5f);
    source.SetMixerGroup(&music);
    source.Play();
    // Volumes multiply up the chain of groups: 0.5 source * 0.8 music * 0.5 master = 0.2.
    EXPECT_FLOAT_EQ(source.EffectiveVolume(), 0.2f);
    EXPECT_FLOAT_EQ(Driver().Params(1).gain, 0.2f);

    master.SetVolume(1.0f);  // a settings slider while the music plays
    // The new group volume is passed to the driver during the frame: 0.5 * 0.8 * 1.0 = 0.4.
    Frames(1);
    EXPECT_FLOAT_EQ(Driver().Params(1).gain, 0.4f);
    master.SetMuted(true);
    Frames(1);
    EXPECT_EQ(Driver().Params(1).gain, 0.0f);
    // Values above the range are clamped to 1, not refused.
    source.SetVolume(3.0f);  // volumes are 0..1
    EXPECT_EQ(source.Volume(), 1.0f);
}

TEST_F(AudioSourceTest, SoundsAreHeldWhileTheApplicationIsInTheBackground) {
    AudioClip clip = AudioClip::Silence("theme", 0.5f);
    source.SetClip(&clip);
    source.Play();
    Frames(10);
    runtime.NotifyPause(true);
    Frames(100);
    // A held sound still counts as playing, although its time stands still.
    EXPECT_TRUE(source.IsPlaying());
    runtime.NotifyPause(false);
    // 10 of its 30 frames had passed before the pause, and the 100 in the background do not count.
    EXPECT_EQ(FramesUntilSilent(), 20);
}

TEST_F(AudioSourceTest, DestroyedSourcesGiveTheirVoiceBack) {
    AudioClip clip = AudioClip::Silence("tone", 0.5f);
    source.SetClip(&clip);
    source.Play();
    EXPECT_EQ(Driver().VoiceCount(), 1);
    EXPECT_EQ(audio.ActiveSourceCount(), 1);
    runtime.Destroy(object);
    // Both the driver's voice and the system's entry are released once the destruction has gone
    // through.
    Frames(1);
    EXPECT_EQ(Driver().VoiceCount(), 0);
    EXPECT_EQ(audio.ActiveSourceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectIsCreated) {
    AudioClip clip = AudioClip::Silence("ambience", 1.0f);
    auto tmpl = SceneObject::CreateTemplate("Ambience");
    auto& authored = tmpl->AddComponent<AudioSource>();
    authored.SetClip(&clip);
    authored.SetPlayOnAwake(true);
    authored.SetLoop(true);
    SceneObject& copy = runtime.Instantiate(*tmpl);
    AudioSource* made = copy.GetComponent<AudioSource>();
    ASSERT_NE(made, nullptr);
    // No frame has run yet: instantiating alone starts the sound.
    EXPECT_TRUE(made->IsPlaying());
    EXPECT_TRUE(made->Loop());
    EXPECT_FALSE(authored.IsPlaying());  // the template itself never plays
}

}  // namespace
