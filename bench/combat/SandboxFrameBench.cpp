#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "src/composition/InjectContext.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/Startup.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/sandbox/GameplayTypes.h"
#include "src/gameplay/sandbox/SandboxManager.h"
#include "src/input/InputTypes.h"
#include "src/toolbox/RoutineRunner.h"

namespace {

using namespace Engine;

// The run-long routine runner, as the game's project context provides it.
class BenchProjectContext : public Teskor::Injection::InjectContext {
protected:
    void OnInjectStart() override {
        SceneObject& object = GetSceneObject().CreateChild("RoutineRunner");
        InjectAndBind<Harvel::Runtime::Utils::RoutineRunner>(
            &object.AddComponent<Harvel::Runtime::Utils::RoutineRunner>());
    }
};

std::filesystem::path SourceAssets() {
    if (const char* env = std::getenv("ROLLSHOT_ASSETS")) {
        return env;
    }
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// The game's content copied next to a project context of its own, removed afterwards.
class ContentCopy {
public:
    ContentCopy() {
        _dir = std::filesystem::temp_directory_path() /
               ("rollshot-bench-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(_dir);
        std::filesystem::copy(SourceAssets(), _dir, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(_dir / "resources");
        std::ofstream(_dir / "resources" / "ProjectContext.json")
            << R"({"name": "ProjectContext", "components": [{"type": "BenchProjectContext"}]})";
    }
    ~ContentCopy() { std::filesystem::remove_all(_dir); }
    const std::filesystem::path& Path() const { return _dir; }

private:
    std::filesystem::path _dir;
};

// One frame of the sandbox with 600 projectiles of both sides in flight: as shots hit the walls
// and stop, new ones are launched from around the arena so that 600 stay up.
void BM_SandboxFrameWith600Projectiles(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    ContentCopy content;
    RegisterPhysicsComponents();
    Render::RegisterTypes();
    UI::RegisterTypes();
    Teskor::Inputs::RegisterTypes();
    Teskor::ContextManagement::Startup::RegisterTypes();
    Teskor::Injection::RegisterInjectable<BenchProjectContext>();
    Gameplay::RegisterTypes();

    Runtime runtime(std::make_unique<FixedStepPlatform>(1.0 / 60.0));
    Teskor::ContextManagement::Startup::Install(runtime);
    AssetDatabase& assets = AssetDatabase::Install(runtime, content.Path());
    runtime.LoadSceneNow("Sandbox");
    auto* manager =
        runtime.ActiveScene().FindRoot("Sandbox")->GetComponent<Gameplay::SandboxManager>();
    Gameplay::HeroController* hero = manager->HeroController();
    hero->Stop();  // protected: the run stays the same however long it lasts
    auto* projectiles = Teskor::Injection::InjectionContainer::Instance()
                            .Injector()
                            .Get<Gameplay::ProjectileManager>();

    Gameplay::ProjectileController* arrow = assets.LoadTemplate("templates/projectiles/arrow")
                                                .GetComponent<Gameplay::ProjectileController>();
    Gameplay::ProjectileController* orb = assets.LoadTemplate("templates/projectiles/orb")
                                              .GetComponent<Gameplay::ProjectileController>();
    int launched = 0;
    auto topUp = [&] {
        while (projectiles->ActiveProjectiles().size() < 600) {
            // A steady pattern: origins on a ring around the centre, directions spread out.
            float a = static_cast<float>(launched) * 2.39996f;
            Gameplay::ProjectileInfo info;
            bool enemy = launched % 2 == 0;
            info.Prefab = enemy ? orb : arrow;
            info.Origin = {4.0f * std::cos(a), 1.0f, 4.0f * std::sin(a)};
            info.Direction = {std::cos(a * 1.7f), 0.0f, std::sin(a * 1.7f)};
            info.AttackPower = 1;
            info.TeamData = enemy ? Gameplay::TeamData::Enemy : Gameplay::TeamData::Player;
            projectiles->Create(info);
            ++launched;
        }
    };
    // Warm: the pools of shots and effects, the contact records and the physics have grown to
    // what the run needs.
    for (int i = 0; i < 900; ++i) {
        topUp();
        runtime.Frame();
    }
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            topUp();
            runtime.Frame();
        }
    }
    state.counters["projectiles"] = static_cast<double>(projectiles->ActiveProjectiles().size());
    state.counters["launched"] = static_cast<double>(launched);
}
BENCHMARK(BM_SandboxFrameWith600Projectiles)->Unit(benchmark::kMillisecond);

}  // namespace
