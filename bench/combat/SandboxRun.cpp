#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/combat/SandboxRun.h"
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

namespace Bench {
namespace {

using namespace Engine;

// The run-long routine runner, as the game's project context provides it.
class BenchProjectContext : public Rollshot::Composition::InjectContext {
protected:
    void OnInjectStart() override {
        SceneObject& object = GetSceneObject().CreateChild("RoutineRunner");
        InjectAndBind<Rollshot::Toolbox::RoutineRunner>(
            &object.AddComponent<Rollshot::Toolbox::RoutineRunner>());
    }
};

std::filesystem::path SourceAssets() {
    if (const char* env = std::getenv("ROLLSHOT_ASSETS")) {
        return env;
    }
    return ROLLSHOT_BENCH_ASSETS_DIR;
}

}  // namespace

void RegisterGameTypes() {
    RegisterPhysicsComponents();
    Render::RegisterTypes();
    UI::RegisterTypes();
    Rollshot::Input::RegisterTypes();
    Rollshot::Composition::Startup::RegisterTypes();
    Rollshot::Composition::RegisterInjectable<BenchProjectContext>();
    Rollshot::Sandbox::RegisterTypes();
}

ContentCopy::ContentCopy() {
    _dir = std::filesystem::temp_directory_path() /
           ("rollshot-bench-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(_dir);
    std::filesystem::copy(SourceAssets(), _dir, std::filesystem::copy_options::recursive);
    // The benchmarks' own scenes and templates, beside the game's.
    std::filesystem::copy(ROLLSHOT_BENCH_CONTENT_DIR, _dir,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(_dir / "resources");
    std::ofstream(_dir / "resources" / "ProjectContext.json")
        << R"({"name": "ProjectContext", "components": [{"type": "BenchProjectContext"}]})";
}

ContentCopy::~ContentCopy() {
    std::filesystem::remove_all(_dir);
}

SandboxRun::SandboxRun(std::unique_ptr<Platform> platform) : _runtime(std::move(platform)) {
    Log::SetConsoleLevel(LogLevel::Error);
    RegisterGameTypes();
    Rollshot::Composition::Startup::Install(_runtime);
    AssetDatabase& assets = AssetDatabase::Install(_runtime, _content.Path());
    _runtime.LoadSceneNow("Sandbox");
    auto* manager = _runtime.ActiveScene()
                        .FindRoot("Sandbox")
                        ->GetComponent<Rollshot::Sandbox::SandboxManager>();
    manager->HeroController()->Stop();
    _projectiles = Rollshot::Composition::InjectionContainer::Instance()
                       .Injector()
                       .Get<Rollshot::Combat::ProjectileManager>();
    _arrow = assets.LoadTemplate("templates/projectiles/arrow")
                 .GetComponent<Rollshot::Combat::ProjectileController>();
    _orb = assets.LoadTemplate("templates/projectiles/orb")
               .GetComponent<Rollshot::Combat::ProjectileController>();
}

void SandboxRun::TopUp() {
    while (_projectiles->ActiveProjectiles().size() < 600) {
        // A steady pattern: origins on a ring around the centre, directions spread out.
        float a = static_cast<float>(_launched) * 2.39996f;
        Rollshot::Combat::ProjectileInfo info;
        bool enemy = _launched % 2 == 0;
        info.Prefab = enemy ? _orb : _arrow;
        info.Origin = {4.0f * std::cos(a), 1.0f, 4.0f * std::sin(a)};
        info.Direction = {std::cos(a * 1.7f), 0.0f, std::sin(a * 1.7f)};
        info.AttackPower = 1;
        info.TeamData =
            enemy ? Rollshot::Combat::TeamData::Enemy : Rollshot::Combat::TeamData::Player;
        _projectiles->Create(info);
        ++_launched;
    }
}

void SandboxRun::Warm(int frames) {
    for (int i = 0; i < frames; ++i) {
        Frame();
    }
}

size_t SandboxRun::InFlight() const {
    return _projectiles->ActiveProjectiles().size();
}

}  // namespace Bench
