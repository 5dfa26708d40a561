#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/behaviour/BehaviourTreeOwner.h"
#include "engine/core/Time.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/IUnitTarget.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/behaviours/EnemyAgentCharacter.h"
#include "src/gameplay/stage/behaviours/EnemyTurnManager.h"
#include "tests/behaviour/EnemyWorld.h"

namespace {

using namespace BehaviourTest;
using Engine::SceneObject;
using Engine::Vec3;

std::filesystem::path SourceAssets() {
    const char* env = std::getenv("ROLLSHOT_ASSETS");
    return env ? std::filesystem::path(env) : std::filesystem::path("assets");
}

Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

// A walled 24 m room with the game's own enemy templates and graphs, a navigation mesh built
// from its floor and walls, real physics, and a stand-in hero in the middle, at 60 frames a
// second.
class RoomTest : public ::testing::Test {
protected:
    RoomTest() {
        std::filesystem::copy(SourceAssets(), world.dir.Path() / "assets",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        world.Floor(24, true);
        hero = &world.Hero({0, 0, 0});
        world.Write("test/turns", R"({"name": "Turns", "components": [
            {"type": "EnemyTurnManager", "minTime": 3, "maxTime": 3}]})");
        turns = world.Spawn("test/turns").GetComponent<Rollshot::Stage::EnemyTurnManager>();
        world.Injector().Inject(turns);
    }

    // Made the way rooms make them: by the enemy manager, from the kind's data.
    SceneObject& Enemy(const std::string& kind, Vec3 at) {
        const auto& data = world.assets->Load<Rollshot::Stage::EnemyData>("data/enemies/" + kind);
        Rollshot::Stage::EnemyCreateInfo info{&data, at, hero, data.BaseHp()};
        return world.enemies->Create(info).GetSceneObject();
    }

    float DistanceToHero(const SceneObject& enemy) const {
        return Flat(enemy.GetTransform().Position() - hero->GetTransform().Position()).Magnitude();
    }

    EnemyWorld world;
    SceneObject* hero = nullptr;
    Rollshot::Stage::EnemyTurnManager* turns = nullptr;
};

TEST_F(RoomTest, TheChaserRunsAtTheHeroAndFiresOnlyWhenClose) {
    SceneObject& chaser = Enemy("charger", {8, 0, 8});
    float start = DistanceToHero(chaser);
    std::vector<float> distanceAtShot;
    size_t seen = 0;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        world.Run(1);
        std::vector<Shot> shots = world.ShotsOf(&chaser);
        for (; seen < shots.size(); ++seen) {
            distanceAtShot.push_back(DistanceToHero(chaser));
        }
    }
    EXPECT_GT(start, 11);
    EXPECT_LT(DistanceToHero(chaser), 2.5f);
    ASSERT_GE(distanceAtShot.size(), 3u);
    for (float d : distanceAtShot) {
        EXPECT_LT(d, 5.5f);  // its bursts start within 5 m
    }
    // A burst is three muzzles wide.
    std::vector<Shot> shots = world.ShotsOf(&chaser);
    EXPECT_EQ(shots.size() % 3, 0u);
}

TEST_F(RoomTest, TheWandererWalksAboutAndStopsToShootAtTheHero) {
    SceneObject& wanderer = Enemy("wanderer", {-6, 0, 5});
    std::vector<Vec3> places;
    for (int second = 0; second < 12; ++second) {
        world.RunSeconds(1);
        places.push_back(wanderer.GetTransform().Position());
    }
    float farthest = 0;
    for (const Vec3& a : places) {
        for (const Vec3& b : places) {
            farthest = std::max(farthest, Vec3::Distance(a, b));
        }
        EXPECT_LT(std::fabs(a.x), 12);
        EXPECT_LT(std::fabs(a.z), 12);
    }
    EXPECT_GT(farthest, 4);  // it went places
    std::vector<Shot> shots = world.ShotsOf(&wanderer);
    ASSERT_GE(shots.size(), 6u);
    for (const Shot& s : shots) {
        Vec3 toHero = Flat(hero->GetTransform().Position() - s.position);
        // Three muzzles 12 degrees apart, aimed after turning toward the hero.
        EXPECT_LT(AngleBetween(AngleOf(s.direction), AngleOf(toHero)), 25)
            << "a shot at " << s.time;
        EXPECT_EQ(s.team, Rollshot::Combat::TeamData::Enemy);
    }
}

TEST_F(RoomTest, TheRingShooterFiresRingsOfTwelveInBurstsOfThree) {
    SceneObject& shooter = Enemy("ring_shooter", {5, 0, -5});
    world.RunSeconds(7);
    std::vector<Shot> shots = world.ShotsOf(&shooter);
    ASSERT_GE(shots.size(), 12u * 6u);
    ASSERT_EQ(shots.size() % 12, 0u);
    std::vector<double> ringTimes;
    for (size_t ring = 0; ring < shots.size() / 12; ++ring) {
        for (size_t k = 0; k < 12; ++k) {
            const Shot& s = shots[ring * 12 + k];
            EXPECT_EQ(s.time, shots[ring * 12].time);
            EXPECT_NEAR(AngleBetween(AngleOf(s.direction), 30.0f * static_cast<float>(k)), 0, 1e-2);
        }
        ringTimes.push_back(shots[ring * 12].time - shots[0].time);
    }
    // 0.35 s apart in a burst, then 0.35 + 2.5 s to the next, to within a frame.
    double frame = 1.0 / 60.0 + 1e-9;
    EXPECT_NEAR(ringTimes[1] - ringTimes[0], 0.35, frame);
    EXPECT_NEAR(ringTimes[2] - ringTimes[1], 0.35, frame);
    EXPECT_NEAR(ringTimes[3] - ringTimes[2], 2.85, frame);
}

TEST_F(RoomTest, TheClockShooterSweepsItsShotsRoundAndPauses) {
    SceneObject& clock = Enemy("clock_shooter", {-5, 0, -5});
    world.RunSeconds(4.5);
    std::vector<Shot> shots = world.ShotsOf(&clock);
    ASSERT_GE(shots.size(), 20u);
    // 3 degrees a frame, a shot every 0.08 s (5 frames at 60 a second): 15 degrees a shot.
    int sweeps = 0;
    for (size_t i = 1; i < shots.size(); ++i) {
        double gap = shots[i].time - shots[i - 1].time;
        if (gap > 0.5) {
            ++sweeps;  // the cooldown between windows, plus up to a shot's interval at each end
            EXPECT_GT(gap, 1.6 - 0.02);
            EXPECT_LT(gap, 1.6 + 0.2);
            continue;
        }
        float step = AngleBetween(AngleOf(shots[i].direction), AngleOf(shots[i - 1].direction));
        EXPECT_NEAR(step, 15, 0.01) << "shot " << i;
    }
    EXPECT_EQ(sweeps, 1);
}

TEST_F(RoomTest, TheSniperHoldsFireUntilItsTurnThenAimsAtTheHero) {
    double began = Engine::Time::GameTime();
    SceneObject& sniper = Enemy("sniper", {9, 0, 2});  // its data asks for turns
    EXPECT_EQ(turns->QueueLength(), 1u);

    world.RunSeconds(2.9);
    EXPECT_TRUE(world.ShotsOf(&sniper).empty());
    EXPECT_FALSE(sniper.GetComponent<Rollshot::Combat::IUnitAttack>()->CanAttack());
    Vec3 before = sniper.GetTransform().Position();

    world.RunSeconds(6);
    std::vector<Shot> shots = world.ShotsOf(&sniper);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_GT(shots[0].time - began, 3.0);
    for (const Shot& s : shots) {
        Vec3 toHero = Flat(hero->GetTransform().Position() - s.position);
        EXPECT_LT(AngleBetween(AngleOf(s.direction), AngleOf(toHero)), 4) << "a shot at " << s.time;
    }
    EXPECT_GT(Vec3::Distance(before, Vec3{9, 0, 2}), 0.5f);  // it roamed while it waited
}

TEST_F(RoomTest, TheTraceShowsWhichBranchOfItsTreeRuns) {
    SceneObject& sniper = Enemy("sniper", {9, 0, 2});
    world.Run(2);
    std::string trace = sniper.GetComponent<Engine::Behaviour::BehaviourTreeOwner>()->Trace();
    // Waiting for its turn: the guard of the quiet branch holds and the walk runs.
    EXPECT_NE(trace.find("condition myTurn == false \"not yet\" Running"), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("    task Wander Running"), std::string::npos) << trace;
    EXPECT_NE(trace.find("task LookAtTarget -"), std::string::npos) << trace;
}

}  // namespace
