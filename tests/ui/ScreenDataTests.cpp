#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "src/gameplay/stage/IRequirement.h"
#include "src/ui/RandomTextData.h"

namespace {

using Rollshot::Stage::IRequirement;
using Rollshot::UI::RandomTextData;

// Counts how often a draw repeats the previous one over many draws of two variations.
int Repeats(RandomTextData& data, int draws) {
    std::string last = data.GetRandomText();
    int repeats = 0;
    for (int i = 0; i < draws; ++i) {
        std::string next = data.GetRandomText();
        repeats += next == last ? 1 : 0;
        last = next;
    }
    return repeats;
}

TEST(RandomTextDataTest, RedrawsMakeARepeatAsRareAsThatManyDrawsHittingIt) {
    Engine::Runtime runtime;
    Engine::Random::Instance().Seed(7);
    RandomTextData data;
    data.variations = {"NICE!", "GREAT!"};
    // Three redraws: a repeat needs four draws in a row on the last text, 1 in 16.
    int repeats = Repeats(data, 16000);
    EXPECT_GT(repeats, 700);
    EXPECT_LT(repeats, 1300);
    // No redraws: one in two.
    data.maxIterations = 0;
    repeats = Repeats(data, 16000);
    EXPECT_GT(repeats, 7400);
    EXPECT_LT(repeats, 8600);
}

TEST(RandomTextDataTest, ANegativeLimitRepeatsTheLastTextAndStillDrawsAFirstOne) {
    Engine::Runtime runtime;
    RandomTextData data;
    data.variations = {"A", "B", "C"};
    data.maxIterations = -1;
    std::string first = data.GetRandomText();
    EXPECT_FALSE(first.empty());
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(data.GetRandomText(), first);
    }
    RandomTextData empty;
    EXPECT_EQ(empty.GetRandomText(), "");
}

struct Requirement : IRequirement {
    int StageIndex() const override { return 1; }
    int RoomIndex() const override { return 2; }
};

TEST(RequirementTest, AppliesFromItsRoomOfItsStageOnAndInEveryLaterStage) {
    Requirement r;
    struct Case {
        int stage;
        int room;
        bool met;
    };
    for (Case c : {Case{0, 0, false}, Case{0, 5, false}, Case{1, 1, false}, Case{1, 2, true},
                   Case{1, 4, true}, Case{2, 0, true}}) {
        EXPECT_EQ(IRequirement::IsMet(r, c.stage, c.room), c.met) << c.stage << "/" << c.room;
    }
}

}  // namespace
