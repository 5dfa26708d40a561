#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/platform/sdl/audio/OpenAlAudioDriver.h"

using namespace Engine;

namespace {

// CTest runs this suite twice: with OpenAL Soft's silent "null" device (the driver opens and
// plays in real time) and with no usable device (the desktop falls back to the null driver).
// ROLLSHOT_EXPECT_AUDIO says which to expect.
std::string Expected() {
    const char* e = std::getenv("ROLLSHOT_EXPECT_AUDIO");
    return e ? e : "";
}

TEST(OpenAlDriverTest, OpensTheDeviceOrFallsBackToSilence) {
    LogCapture log;
    std::unique_ptr<AudioDriver> driver = CreateDesktopAudioDriver();
    ASSERT_NE(driver, nullptr);
    std::string name = driver->Name();
    if (!Expected().empty()) {
        EXPECT_EQ(name, Expected());
    }
    if (name == "null") {
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "No audio device could be opened; the game runs without sound"));
    }
}

class OpenAlPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        auto driver = CreateOpenAlAudioDriver();
        if (!driver) {
            GTEST_SKIP() << "no OpenAL device";
        }
        AudioSystem::Instance().SetDriver(std::move(driver));
    }
    // Real frames until `done` holds, for at most a few seconds.
    template <typename F>
    bool WaitFor(F done) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < limit) {
            runtime.Frame();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    Runtime runtime;
    AudioClip blip = AudioClip::Silence("blip", 0.05f);
    AudioClip stereo = AudioClip::Silence("stereo", 0.05f, 2, 44100);
    AudioSource& source = runtime.CreateObject("Speaker").AddComponent<AudioSource>();
};

TEST_F(OpenAlPlayback, AShortClipPlaysAndEndsOnItsOwn) {
    for (const AudioClip* clip : {&blip, &stereo}) {
        SCOPED_TRACE(clip->Name());
        source.SetClip(clip);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_TRUE(WaitFor([&] { return !source.IsPlaying(); }));
    }
}

TEST_F(OpenAlPlayback, LoopsPlayUntilStoppedAndPausingHoldsThem) {
    source.SetClip(&blip);
    source.SetLoop(true);
    source.Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    runtime.Frame();
    EXPECT_TRUE(source.IsPlaying());
    runtime.NotifyPause(true);
    EXPECT_TRUE(source.IsPlaying());  // held, not ended
    runtime.NotifyPause(false);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(OpenAlPlayback, AnEmptyClipEndsAtOnce) {
    AudioClip empty = AudioClip::Silence("empty", 0.0f);
    source.SetClip(&empty);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
