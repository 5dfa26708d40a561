/*
 * Measures a frame of the game's heads-up display with the real composition, content and scene,
 * driven by hand-raised events instead of play. The content is copied to a temporary folder, where
 * the project context and the scene are replaced by quiet ones, and a headless runtime loads the
 * scene from there. Hero and enemy values then change on every step, so the screens have something
 * to update each frame. The runtime lives in an inner block and is gone before the folder is
 * deleted.
 */
#include <benchmark/benchmark.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/Content.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "src/app/GameTypes.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/Startup.h"
#include "src/gameplay/combat/HeroAimController.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/IUnitHp.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/effects/WorldTargetPin.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/gameplay/stage/RoomTestDriver.h"
#include "src/ui/EnemyHealthScreen.h"
#include "src/ui/HealthSliderBar.h"
#include "src/ui/RoomTestScreens.h"

namespace {

using namespace Engine;
// Health that the benchmark moves by hand, for the enemy bars.
class BenchUnit : public Rollshot::Combat::IUnitHp {
public:
    Event<>& OnHpChanged() override { return _onHpChanged; }
    float Hp() const override { return hp; }
    float MaxHp() const override { return 10; }
    void ApplyDamage(const std::any&) override {}
    bool CanGetHit() const override { return true; }

    float hp = 10;

private:
    Event<> _onHpChanged;
};

// The room test scene's screens over an empty room: every frame the hero loses and regains a
// point of health (hearts and the vignette), fires (bullets), and ten enemy bars pinned over the
// hero move; the frame runs and the draw list is collected.
void BM_HudFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "rollshot-hud-bench";
    // Clears what an interrupted run may have left: without an overwrite option, copying onto
    // existing files is an error.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(Bench::SourceAssets(), dir, std::filesystem::copy_options::recursive);
    // The sandbox's own project context: the routine runner, without saves or the backend.
    std::ofstream(dir / "resources" / "ProjectContext.json")
        << R"({"name": "ProjectContext", "components": [{"type": "SandboxProjectContext"}]})";
    // Written into the copy, after it is made, so the source content stays untouched.
    Bench::WriteQuietRoomScene(dir, "HudBench");
    {
        // Each frame advances the game by the same 1/60 s however long it really took, so the work
        // per frame does not depend on the machine's speed.
        Runtime runtime(std::make_unique<FixedStepPlatform>(1.0 / 60.0));
        Log::SetConsoleLevel(LogLevel::Error);
        // The class names in the scene file are looked up while it loads, so the types are
        // registered before LoadSceneNow; the services and the asset database have to be in place
        // by then too.
        Rollshot::App::RegisterGameTypes();
        Rollshot::Composition::Startup::Install(runtime);
        AssetDatabase::Install(runtime, dir);
        Physics::Instance().SetCollisionMatrix(
            CollisionMatrix::Load(dir / "physics.json", "physics.json"));
        runtime.LoadSceneNow("HudBench");

        SceneObject* stage = runtime.ActiveScene().FindRoot("Stage");
        auto* hero = stage->GetComponent<Rollshot::Stage::RoomTestDriver>()->HeroController();
        // With aiming and shooting off, the attacks come from the step below, one per frame.
        hero->AimController()->SetEnabled(false);
        hero->WeaponController()->SetShootEnabled(false);
        stage->GetComponent<Rollshot::Stage::RoomManager>()->LoadRoom(0);
        auto& injector = Rollshot::Composition::InjectionContainer::Instance().Injector();
        auto& heroInfo = *injector.Get<Rollshot::Combat::HeroInfo>();
        auto* screens = runtime.ActiveScene()
                            .FindRoot("Screens")
                            ->GetComponent<Rollshot::UI::RoomTestScreens>();
        auto& enemyScreen = screens->Frame().Get<Rollshot::UI::EnemyHealthScreen>();
        runtime.RunFrames(3);

        // Ten bars as the enemy screen makes them, pinned over the hero.
        SceneObject& barTemplate = *enemyScreen.GetSceneObject().Find("Bar");
        // Given its full size up front, since each bar is initialized with a reference to its unit
        // and moving the units would break that.
        std::vector<BenchUnit> units(10);
        for (BenchUnit& unit : units) {
            SceneObject& bar = runtime.Instantiate(barTemplate, &enemyScreen.GetTransform());
            bar.SetActive(true);
            bar.GetComponent<Rollshot::UI::HealthSliderBar>()->Initialize(unit);
            auto* pin = bar.GetComponent<Rollshot::Effects::WorldTargetPin>();
            // The bars bypass the enemy screen's own code, so the pin's canvas and target are set
            // by hand.
            pin->SetCanvas(enemyScreen.GetComponentInParent<UI::Canvas>());
            pin->SetTarget(&hero->GetTransform());
        }
        UI::UiDrawList& list = UI::UiDrawList::Instance();
        int frame = 0;
        auto step = [&] {
            ++frame;
            // The loss and the gain cancel out, so the hero's health is the same after any number
            // of steps and the run can go on without end.
            heroInfo.ChangeHp(-1);
            hero->OnDamaged.Raise();
            heroInfo.ChangeHp(1);
            hero->OnRevived.Raise();
            hero->WeaponController()->OnAttack.Raise();
            for (size_t i = 0; i < units.size(); ++i) {
                // Spreads the bars and moves every one each frame: in frame 1 unit 0 gets 1.5 and
                // unit 9 gets (1 + 9) % 10 + 0.5 = 0.5. Values stay between 0.5 and 9.5, so no bar
                // is ever empty or at the maximum of 10.
                units[i].hp = static_cast<float>((frame + static_cast<int>(i)) % 10) + 0.5f;
                units[i].OnHpChanged().Raise();
            }
            runtime.Frame();
            list.Collect();
        };
        // Half a second of game time at 60 frames per second, run before counting so that buffers
        // and pools can reach their working size.
        for (int i = 0; i < 30; ++i) {
            step();
        }
        {
            Bench::AllocationScope allocations(state);
            for (auto _ : state) {
                step();
                benchmark::DoNotOptimize(list.Items().size());
            }
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HudFrame);

}  // namespace
