/*
 * Runs the authored sandbox scene headless and checks the hero, the dummies and the shooter
 * together, from wiring to combat and input. The fixture copies the assets to a temporary folder,
 * replaces the project context, installs the game and loads the scene, then keeps pointers to the
 * objects the tests watch. The tests advance the runtime by frames and read the results from the
 * hero, the dummies and the captured log. One group drives the hero by joystick or keys, the other
 * leaves it standing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "src/app/GameTypes.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/Startup.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/sandbox/SandboxDummy.h"
#include "src/gameplay/sandbox/SandboxManager.h"
#include "src/input/SingleJoystick.h"
#include "tests/support/Content.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Engine;
using Rollshot::Combat::HeroController;
using Rollshot::Sandbox::SandboxDummy;

// The authored sandbox, copied with the game's content into a temporary folder, run headless at
// 60 frames a second.
class SandboxTest : public ::testing::Test {
protected:
    // The order matters: the context file is replaced before the asset database is installed on
    // the copy, and the types, asset database and collision matrix are in place before the scene
    // that uses them loads.
    SandboxTest() {
        std::filesystem::copy(Testing::SourceAssets(), dir.Path() / "assets",
                              std::filesystem::copy_options::recursive);
        // The sandbox's own project context: the routine runner, without saves or the backend.
        std::ofstream(dir.Path() / "assets" / "resources" / "ProjectContext.json")
            << R"({"name": "ProjectContext", "components": [{"type": "SandboxProjectContext"}]})";

        Rollshot::App::RegisterGameTypes();
        Rollshot::Composition::Startup::Install(runtime);
        AssetDatabase::Install(runtime, dir.Path() / "assets");
        Physics::Instance().SetCollisionMatrix(
            CollisionMatrix::Load(dir.Path() / "assets" / "physics.json", "assets/physics.json"));
        runtime.LoadSceneNow("Sandbox");

        // The lookups are dereferenced without a check, so the scene must have roots with these
        // exact names and components.
        manager = runtime.ActiveScene()
                      .FindRoot("Sandbox")
                      ->GetComponent<Rollshot::Sandbox::SandboxManager>();
        hero = manager->HeroController();
        for (const char* name : {"DummyNorth", "DummyEast", "DummySouth"}) {
            dummies.push_back(runtime.ActiveScene().FindRoot(name)->GetComponent<SandboxDummy>());
        }
        // Kept out of the dummies list, because the hero is not expected to kill it and
        // AllDummiesDead would then stay false.
        shooter = runtime.ActiveScene().FindRoot("Shooter")->GetComponent<SandboxDummy>();
    }

    bool AllDummiesDead() const {
        for (const SandboxDummy* d : dummies) {
            if (!d->IsDead()) {
                return false;
            }
        }
        return true;
    }

    // Members are destroyed in reverse order, so the folder and the log capture outlive the
    // runtime that uses them. The pointers below do not own what they point to.
    Testing::TempDir dir;
    LogCapture log;
    Runtime runtime;
    Rollshot::Sandbox::SandboxManager* manager = nullptr;
    HeroController* hero = nullptr;
    std::vector<SandboxDummy*> dummies;
    SandboxDummy* shooter = nullptr;
};

TEST_F(SandboxTest, TheSceneIsWiredThroughItsContextAndBinders) {
    ASSERT_NE(hero, nullptr);
    runtime.Frame();
    // Indexing the first message is fine here, since GoogleTest evaluates the streamed text only
    // when the check fails, which means that the list is not empty.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error)[0];
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
    EXPECT_EQ(Rollshot::Composition::InjectionContainer::Instance().Injector().PendingCount(), 0u);
    ASSERT_NE(hero->HeroInfo(), nullptr);
    EXPECT_FLOAT_EQ(hero->Hp(), 20);
    ASSERT_NE(hero->WeaponController(), nullptr);
    EXPECT_EQ(shooter->Target(), &hero->GetSceneObject());
}

TEST_F(SandboxTest, TheHeroStandingStillKillsEveryDummyAndEnemyShotsHurtItOnlyWhenOpen) {
    std::vector<double> hits;
    bool hitWhileProtected = false;
    // Records the game time of each hit from the first frame on, and remembers if even one arrived
    // while the hero was invincible.
    Subscription damaged = hero->OnDamaged.Subscribe([&] {
        hits.push_back(Time::GameTime());
        hitWhileProtected = hitWhileProtected || hero->IsInvincible();
    });
    const Vec3 start = hero->GetTransform().Position();

    int frames = 0;
    // The limit of 1800 frames, or 30 s, turns a hero that cannot win into a failed check instead
    // of an endless loop.
    while (!AllDummiesDead() && frames < 60 * 30) {
        runtime.Frame();
        ++frames;
    }
    EXPECT_TRUE(AllDummiesDead()) << "after " << frames << " frames";
    EXPECT_FALSE(shooter->IsDead()) << "out of the hero's range";
    EXPECT_LT(Vec3::Distance(hero->GetTransform().Position(), start), 0.05f);

    // Let the shooter work on the hero for a while: its shots land, at most one per cooldown.
    runtime.RunFrames(60 * 8);
    // With fewer than two hits the loop below would compare nothing and pass.
    ASSERT_GE(hits.size(), 2u);
    for (size_t i = 1; i < hits.size(); ++i) {
        // The tolerance of 1e-3 absorbs rounding in the subtracted times.
        EXPECT_GE(hits[i] - hits[i - 1], hero->HitCooldownTime() - 1e-3) << i;
    }
    EXPECT_FALSE(hitWhileProtected);
    EXPECT_LT(hero->Hp(), hero->MaxHp());

    // Protected (as between rooms), its shots fly on or stop at the hero without hurting it.
    hero->Stop();
    // Taken right after the stop, so shots already in the air at that moment must not hurt the
    // hero either.
    float hp = hero->Hp();
    size_t hitCount = hits.size();
    runtime.RunFrames(60 * 6);
    EXPECT_FLOAT_EQ(hero->Hp(), hp);
    EXPECT_EQ(hits.size(), hitCount);

    // Placed again, it is open to hits.
    hero->SpawnAt(start);
    runtime.RunFrames(60 * 6);
    // The count has not changed since the stop, so anything above it was landed after the hero was
    // placed again.
    EXPECT_GT(hits.size(), hitCount);
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
}

TEST_F(SandboxTest, ARollThroughTheStickLeavesNoLastingInvincibility) {
    auto* joystick = runtime.ActiveScene()
                         .FindRoot("UI")
                         ->Find("Joystick")
                         ->GetComponent<Rollshot::Input::SingleJoystick>();
    ASSERT_NE(joystick, nullptr);
    runtime.Frame();
    // A swipe of 150 along x with no frame between its three calls. The release starts the roll at
    // once, as the next check runs before another frame.
    joystick->Press(0, {400, 300});
    joystick->Drag(0, {550, 300});
    joystick->Release(0);
    EXPECT_TRUE(hero->IsRolling());
    // One second is enough for the roll to finish, so invincibility still set afterwards would be
    // left over from it.
    runtime.RunFrames(60);
    EXPECT_FALSE(hero->IsRolling());
    EXPECT_FALSE(hero->IsInvincible());
    EXPECT_GT(hero->GetTransform().Position().x, 2.0f) << "it rolled to the right";
}

}  // namespace

namespace {

// On a desktop the keys drive the stick: holding a direction through a roll walks on after it.
TEST_F(SandboxTest, AHeldKeyWalksOnAfterARoll) {
    Input& input = Input::Instance();
    runtime.Frame();
    // Both keys go down before the same frame, so the roll starts with a direction already held. W
    // is not released in this test.
    input.KeyDown(Key::W);
    input.KeyDown(Key::Space);  // forward, and the roll key
    runtime.Frame();
    input.KeyUp(Key::Space);
    EXPECT_TRUE(hero->IsRolling());
    // Leaves the loop in the frame the roll ends, so the position read next does not include
    // walking beyond that frame. The cap of 60 keeps a roll that never ends from hanging the test.
    for (int i = 0; i < 60 && hero->IsRolling(); ++i) {
        runtime.Frame();
    }
    ASSERT_FALSE(hero->IsRolling());
    float afterRoll = hero->GetTransform().Position().z;
    runtime.RunFrames(30);
    // More than 0.5 in 30 frames means an average above 1 a second, which a standing hero would
    // not reach.
    EXPECT_GT(hero->GetTransform().Position().z, afterRoll + 0.5f)
        << "the hero walks on while W is held";
}

}  // namespace
