#include <benchmark/benchmark.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/AllocationCounter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTypes.h"
#include "src/composition/InjectContext.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/Startup.h"
#include "src/gameplay/combat/HeroAimController.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/IUnitHp.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/effects/WorldTargetPin.h"
#include "src/gameplay/sandbox/GameplayTypes.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/gameplay/stage/RoomTestDriver.h"
#include "src/gameplay/stage/StageTypes.h"
#include "src/input/InputTypes.h"
#include "src/toolbox/RoutineRunner.h"
#include "src/ui/EnemyHealthScreen.h"
#include "src/ui/HealthSliderBar.h"
#include "src/ui/RegisterTypes.h"
#include "src/ui/RoomTestScreens.h"

namespace {

using namespace Engine;
using Json = nlohmann::json;

class HudBenchProjectContext : public Rollshot::Composition::InjectContext {
protected:
    void OnInjectStart() override {
        SceneObject& object = GetSceneObject().CreateChild("RoutineRunner");
        InjectAndBind<Rollshot::Toolbox::RoutineRunner>(
            &object.AddComponent<Rollshot::Toolbox::RoutineRunner>());
    }
};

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

std::filesystem::path SourceAssets() {
    if (const char* env = std::getenv("ROLLSHOT_ASSETS")) {
        return env;
    }
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// The room test scene's screens over an empty room: every frame the hero loses and regains a
// point of health (hearts and the vignette), fires (bullets), and ten enemy bars pinned over the
// hero move; the frame runs and the draw list is collected.
void BM_HudFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "rollshot-hud-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::copy(SourceAssets(), dir, std::filesystem::copy_options::recursive);
    std::ofstream(dir / "resources" / "ProjectContext.json")
        << R"({"name": "ProjectContext", "components": [{"type": "HudBenchProjectContext"}]})";
    Json scene = Json::parse(std::ifstream(dir / "scenes" / "RoomTest.json"));
    for (Json& object : scene["objects"]) {
        if (object.value("name", "") != "Stage") {
            continue;
        }
        for (Json& component : object["components"]) {
            if (component["type"] == "RoomManager") {
                component["spawnDelay"] = 1e9;
            } else if (component["type"] == "RoomTestDriver") {
                component["playRooms"] = false;
            }
        }
    }
    std::ofstream(dir / "scenes" / "HudBench.json") << scene.dump();
    {
        Runtime runtime(std::make_unique<FixedStepPlatform>(1.0 / 60.0));
        Log::SetConsoleLevel(LogLevel::Error);
        RegisterPhysicsComponents();
        Render::RegisterTypes();
        UI::RegisterTypes();
        Rollshot::Input::RegisterTypes();
        Rollshot::Composition::Startup::RegisterTypes();
        Rollshot::Composition::RegisterInjectable<HudBenchProjectContext>();
        Rollshot::Sandbox::RegisterTypes();
        Rollshot::Stage::RegisterStageTypes();
        Rollshot::UI::RegisterTypes();
        Rollshot::Composition::Startup::Install(runtime);
        AssetDatabase::Install(runtime, dir);
        Physics::Instance().SetCollisionMatrix(CollisionMatrix::FromJson(
            Json::parse(std::ifstream(dir / "physics.json")), "physics.json"));
        runtime.LoadSceneNow("HudBench");

        SceneObject* stage = runtime.ActiveScene().FindRoot("Stage");
        auto* hero = stage->GetComponent<Rollshot::Stage::RoomTestDriver>()->HeroController();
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
        std::vector<BenchUnit> units(10);
        for (BenchUnit& unit : units) {
            SceneObject& bar = runtime.Instantiate(barTemplate, &enemyScreen.GetTransform());
            bar.SetActive(true);
            bar.GetComponent<Rollshot::UI::HealthSliderBar>()->Initialize(unit);
            auto* pin = bar.GetComponent<Rollshot::Effects::WorldTargetPin>();
            pin->SetCanvas(enemyScreen.GetComponentInParent<UI::Canvas>());
            pin->SetTarget(&hero->GetTransform());
        }
        UI::UiDrawList& list = UI::UiDrawList::Instance();
        int frame = 0;
        auto step = [&] {
            ++frame;
            heroInfo.ChangeHp(-1);
            hero->OnDamaged.Raise();
            heroInfo.ChangeHp(1);
            hero->OnRevived.Raise();
            hero->WeaponController()->OnAttack.Raise();
            for (size_t i = 0; i < units.size(); ++i) {
                units[i].hp = static_cast<float>((frame + static_cast<int>(i)) % 10) + 0.5f;
                units[i].OnHpChanged().Raise();
            }
            runtime.Frame();
            list.Collect();
        };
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
