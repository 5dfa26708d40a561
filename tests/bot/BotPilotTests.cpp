#include <gtest/gtest.h>

#include "src/bot/BotPilot.h"

namespace {

using Engine::Vec2;
using Rollshot::Bot::BotPilot;
using Rollshot::Bot::FloorBox;
using Rollshot::Bot::FreeDistance;
using Rollshot::Bot::Intent;
using Rollshot::Bot::Sight;
using Rollshot::Bot::Threat;

// A hero in the middle of an open 18 by 18 room, able to roll.
Sight OpenRoom() {
    Sight s;
    s.hero = {0, 0};
    s.canRoll = true;
    s.walls = {
        {{-10, -10}, {10, -9}}, {{-10, 9}, {10, 10}}, {{-10, -9}, {-9, 9}}, {{9, -9}, {10, 9}}};
    return s;
}

TEST(BotPilotTest, RollsAcrossAShotAboutToLandAndOnlyThen) {
    struct Case {
        const char* what;
        Threat shot;
        bool canRoll;
        bool protectedNow;
        bool rolls;
    };
    const Case cases[] = {
        {"a shot from the left, 0.15 s away", {{-2.5f, 0}, {15, 0}}, true, false, true},
        {"the same shot with no roll to hand", {{-2.5f, 0}, {15, 0}}, false, false, false},
        {"the same shot while hits pass through", {{-2.5f, 0}, {15, 0}}, true, true, false},
        {"a shot flying away", {{-2.5f, 0}, {-15, 0}}, true, false, false},
        {"a shot that misses by two metres", {{-2.5f, 2}, {15, 0}}, true, false, false},
        {"a shot still a second away", {{-15, 0}, {15, 0}}, true, false, false},
    };
    for (const Case& c : cases) {
        Sight s = OpenRoom();
        s.threats = {c.shot};
        s.canRoll = c.canRoll;
        s.protectedNow = c.protectedNow;
        BotPilot pilot;
        Intent intent = pilot.Decide(s);
        EXPECT_EQ(intent.kind == Intent::Kind::Roll, c.rolls) << c.what;
        if (intent.kind == Intent::Kind::Roll) {
            // Out of the shot's line, not along it.
            EXPECT_GT(std::abs(intent.direction.y), 0.7f) << c.what;
        }
    }
}

TEST(BotPilotTest, RollsAwayFromWallsAndOutOfCoverSpots) {
    // A wall just above the hero: the roll goes down, across the shot.
    Sight s = OpenRoom();
    s.walls.push_back({{-10, 1}, {10, 2}});
    s.threats = {{{-2.5f, 0}, {15, 0}}};
    BotPilot pilot;
    Intent intent = pilot.Decide(s);
    ASSERT_EQ(intent.kind, Intent::Kind::Roll);
    EXPECT_LT(intent.direction.y, -0.7f);

    // A cover spot below: no roll would land there either, so the roll goes up.
    Sight covered = OpenRoom();
    covered.covers = {{{-6, -6}, {6, -1}}};
    covered.threats = {{{-2.5f, 0}, {15, 0}}};
    BotPilot pilot2;
    intent = pilot2.Decide(covered);
    ASSERT_EQ(intent.kind, Intent::Kind::Roll);
    EXPECT_GT(intent.direction.y, 0.7f);
}

TEST(BotPilotTest, WalksOutOfAShotsPathNearEnemiesAndToPickUps) {
    // A slower shot from the left, a second out: walking out of its line is enough.
    Sight s = OpenRoom();
    s.enemies = {{-7, 0}};
    s.hasTarget = true;
    s.threats = {{{-6, 0}, {6, 0}}};
    BotPilot pilot;
    Intent intent = pilot.Decide(s);
    ASSERT_EQ(intent.kind, Intent::Kind::Walk);
    EXPECT_GT(std::abs(intent.direction.y), 0.5f);

    // An enemy out of reach: the hero closes in.
    Sight far = OpenRoom();
    far.attackRange = 6;
    far.enemies = {{8, 0}};
    BotPilot pilot2;
    intent = pilot2.Decide(far);
    ASSERT_EQ(intent.kind, Intent::Kind::Walk);
    EXPECT_GT(intent.direction.x, 0.7f);

    // The room is empty but for a coin.
    Sight coin = OpenRoom();
    coin.pickUps = {{0, -6}};
    BotPilot pilot3;
    intent = pilot3.Decide(coin);
    ASSERT_EQ(intent.kind, Intent::Kind::Walk);
    EXPECT_LT(intent.direction.y, -0.7f);

    // An enemy behind a long wall, out of the aim's sight: the way goes round the wall's end.
    Sight hidden = OpenRoom();
    hidden.walls.push_back({{-8, 2}, {3, 2.6f}});
    hidden.enemies = {{0, 5}};
    BotPilot pilot5;
    intent = pilot5.Decide(hidden);
    ASSERT_EQ(intent.kind, Intent::Kind::Walk);
    EXPECT_GT(intent.direction.x, 0.5f);

    // A stage room where the enemy stands just behind a wall's end and the way round is a
    // gap between two walls: the hero keeps going (it once stood still there for good).
    Sight gap;
    gap.heroRadius = 0.35f;
    gap.walls = {{{-11.25f, 10.75f}, {11.25f, 11.25f}},
                 {{-11.25f, -11.25f}, {11.25f, -10.75f}},
                 {{10.75f, -11.25f}, {11.25f, 11.25f}},
                 {{-11.25f, -11.25f}, {-10.75f, 11.25f}},
                 {{-3.3f, -4.5f}, {-2.7f, 0.5f}},
                 {{2.7f, -0.5f}, {3.3f, 4.5f}},
                 {{-2, 5.7f}, {2, 6.3f}}};
    gap.enemies = {{3.8f, 3.8f}};
    gap.pickUps = {{-2, 6.9f}, {6, 6}};
    gap.hero = {0.57f, 3.86f};
    BotPilot pilot6;
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(pilot6.Decide(gap).kind, Intent::Kind::Walk) << frame;
    }

    // Nothing to do: stand.
    BotPilot pilot4;
    EXPECT_EQ(pilot4.Decide(OpenRoom()).kind, Intent::Kind::Stand);
}

TEST(BotPilotTest, FreeDistanceStopsAtTheWallGrownByTheHerosRadius) {
    Sight s = OpenRoom();
    s.heroRadius = 0.5f;
    EXPECT_NEAR(FreeDistance(s, {0, 0}, {1, 0}, 100), 9 - 0.55f, 1e-4);
    EXPECT_NEAR(FreeDistance(s, {0, 0}, {1, 0}, 3), 3, 1e-4);
    // Touching a wall: moving into it is not free, moving away is.
    EXPECT_EQ(FreeDistance(s, {8.6f, 0}, {1, 0}, 3), 0);
    EXPECT_NEAR(FreeDistance(s, {8.6f, 0}, {-1, 0}, 3), 3, 1e-4);
    // Exactly on the grown wall's edge (where the wall stops the hero): along it and away are
    // free, into it is not.
    EXPECT_NEAR(FreeDistance(s, {8.45f, 0}, {-1, 0}, 3), 3, 1e-4);
    EXPECT_NEAR(FreeDistance(s, {8.45f, 0}, {0, 1}, 3), 3, 1e-4);
    EXPECT_EQ(FreeDistance(s, {8.45f, 0}, {1, 0}, 3), 0);
}

}  // namespace
