#include <gtest/gtest.h>

#include "engine/audio/Haptics.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

class HapticsTest : public ::testing::Test {
protected:
    Runtime runtime;
    Haptics& haptics = Haptics::Instance();
    RecordingHapticsDriver& Recorded() {
        return dynamic_cast<RecordingHapticsDriver&>(haptics.Driver());
    }
};

TEST_F(HapticsTest, PresetsArePlayedThroughTheDriverWithTheirPatterns) {
    haptics.Play(HapticPreset::HeavyImpact);
    haptics.Play(HapticPreset::Success);
    haptics.Play(HapticPreset::None);  // still
    ASSERT_EQ(Recorded().Presets(),
              (std::vector<HapticPreset>{HapticPreset::HeavyImpact, HapticPreset::Success}));
    EXPECT_EQ(Recorded().Played()[0].pattern, DefaultHapticPattern(HapticPreset::HeavyImpact));
    EXPECT_EQ(Recorded().Played()[1].pattern.count, 2);
}

TEST_F(HapticsTest, EveryPresetButNoneHasAPatternThatEnds) {
    for (const auto& [name, preset] : EnumNames<HapticPreset>::values) {
        SCOPED_TRACE(std::string(name));
        const HapticPattern& pattern = haptics.Pattern(preset);
        if (preset == HapticPreset::None) {
            EXPECT_EQ(pattern.count, 0);
            continue;
        }
        ASSERT_GT(pattern.count, 0);
        EXPECT_GT(pattern.Duration(), 0.0f);
        EXPECT_LT(pattern.Duration(), 0.5f);
        for (int i = 0; i < pattern.count; ++i) {
            EXPECT_GT(pattern.pulses[i].intensity, 0.0f);
            EXPECT_LE(pattern.pulses[i].intensity, 1.0f);
        }
    }
}

TEST_F(HapticsTest, SwitchedOffOrInTheBackgroundNothingVibrates) {
    haptics.SetEnabled(false);
    haptics.Play(HapticPreset::Failure);
    EXPECT_TRUE(Recorded().Played().empty());
    EXPECT_EQ(Recorded().StopCount(), 1);  // what played was cut
    haptics.SetEnabled(true);
    haptics.Play(HapticPreset::Failure);
    EXPECT_EQ(Recorded().Played().size(), 1u);
    runtime.NotifyPause(true);
    EXPECT_EQ(Recorded().StopCount(), 2);
}

TEST_F(HapticsTest, TheGameMayReplaceAPattern) {
    HapticPattern buzz;
    buzz.pulses[0] = {0.0f, 0.2f, 0.3f};
    buzz.count = 1;
    haptics.SetPattern(HapticPreset::Selection, buzz);
    haptics.Play(HapticPreset::Selection);
    EXPECT_EQ(Recorded().Played().back().pattern, buzz);
}

}  // namespace
