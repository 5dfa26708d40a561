#include <gtest/gtest.h>

#include "engine/audio/Haptics.h"
#include "engine/core/Runtime.h"
#include "engine/platform/sdl/audio/SdlHapticsDriver.h"

using namespace Engine;

namespace {

// A machine without controllers or a vibrator: patterns play into nothing, frame after frame.
TEST(SdlHapticsDriverTest, WithoutADevicePatternsPlayIntoNothing) {
    Runtime runtime;
    auto driver = std::make_unique<SdlHapticsDriver>();
    SdlHapticsDriver& sdl = *driver;
    Haptics::Instance().SetDriver(std::move(driver));
    if (sdl.HasDevice()) {
        GTEST_SKIP() << "this machine can vibrate";
    }
    Haptics::Instance().Play(HapticPreset::Failure);
    runtime.RunFrames(30);
    Haptics::Instance().Stop();
    EXPECT_FALSE(sdl.HasDevice());
}

}  // namespace
