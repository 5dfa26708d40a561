#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/behaviour/BehaviourSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "src/composition/InjectContext.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/Startup.h"
#include "src/gameplay/combat/IUnitTarget.h"
#include "src/gameplay/combat/IUnitTeamController.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/effects/VfxController.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/gameplay/sandbox/GameplayTypes.h"
#include "src/gameplay/stage/StageTypes.h"
#include "src/gameplay/stage/behaviours/BehaviourTypes.h"
#include "src/gameplay/stage/behaviours/EnemyTurnManager.h"
#include "src/toolbox/RoutineRunner.h"

namespace {

using namespace Engine;

class EnemyBenchProjectContext : public Rollshot::Composition::InjectContext {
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

// A walled 24 m room with a stand-in hero that cannot die and 30 enemies, six of each authored
// kind, all running their graphs and shooting; the snipers wait for their turns.
std::string RoomScene() {
    std::string objects = R"(
    {"name": "SandboxContext", "components": [{"type": "SandboxContext"}]},
    {"name": "DamageCollision", "components": [
      {"type": "DamageCollisionManager", "layerMasks": ["HitTarget", "Wall"]}]},
    {"name": "Enemies", "components": [{"type": "EnemyManager"}]},
    {"name": "Binders", "components": [
      {"type": "AutoBinder", "infos": [{"Behaviour": "#DamageCollision"},
                                       {"Behaviour": "#Enemies"}]}]},
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [24, 1, 24]}]},
    {"name": "WallN", "layer": "Wall", "position": [0, 1.5, 12], "components": [
      {"type": "BoxCollider", "size": [24, 3, 0.5]}]},
    {"name": "WallS", "layer": "Wall", "position": [0, 1.5, -12], "components": [
      {"type": "BoxCollider", "size": [24, 3, 0.5]}]},
    {"name": "WallE", "layer": "Wall", "position": [12, 1.5, 0], "components": [
      {"type": "BoxCollider", "size": [0.5, 3, 24]}]},
    {"name": "WallW", "layer": "Wall", "position": [-12, 1.5, 0], "components": [
      {"type": "BoxCollider", "size": [0.5, 3, 24]}]},
    {"name": "NavMesh", "components": [{"type": "NavMeshSurface", "buildOnEnable": true}]},
    {"name": "Turns", "components": [
      {"type": "EnemyTurnManager", "minTime": 1, "maxTime": 2},
      {"type": "AutoInjector", "injectedBehaviors": ["#Turns"]}]},
    {"name": "Hero", "components": [
      {"type": "SandboxDummy", "team": "Player", "maxHp": 1e12}],
     "children": [{"name": "HitTarget", "layer": "HitTarget", "components": [
      {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.4, "height": 1.8,
       "center": [0, 0.9, 0]}]}]})";
    const char* kinds[] = {"charger", "wanderer", "ring_shooter", "clock_shooter", "sniper"};
    for (int i = 0; i < 30; ++i) {
        float x = static_cast<float>(i % 6) * 3.5f - 8.75f;
        float z = static_cast<float>(i / 6) * 3.5f - 7.0f + (i / 6 >= 2 ? 3.5f : 0.0f);
        objects += ",\n    {\"template\": \"@templates/enemies/" + std::string(kinds[i % 5]) +
                   "\", \"position\": [" + std::to_string(x) + ", 0, " + std::to_string(z) + "]}";
    }
    return "{\"objects\": [" + objects + "\n]}";
}

class EnemyRoom {
public:
    EnemyRoom() : _runtime(std::make_unique<FixedStepPlatform>(1.0 / 60.0)) {
        _dir = std::filesystem::temp_directory_path() /
               ("rollshot-enemy-bench-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(_dir);
        std::filesystem::copy(SourceAssets(), _dir, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(_dir / "resources");
        std::ofstream(_dir / "resources" / "ProjectContext.json")
            << R"({"name": "ProjectContext", "components": [
                  {"type": "EnemyBenchProjectContext"}]})";
        std::ofstream(_dir / "scenes" / "EnemyBench.json") << RoomScene();

        // No room manager here: the enemies' agents report their missing injection (an error
        // line each) and sample the navigation mesh themselves, which costs the same.
        Log::SetConsoleLevel(LogLevel::Exception);
        RegisterPhysicsComponents();
        RegisterNavigationComponents();
        Render::RegisterTypes();
        Rollshot::Composition::Startup::RegisterTypes();
        Rollshot::Composition::RegisterInjectable<EnemyBenchProjectContext>();
        Rollshot::Sandbox::RegisterTypes();
        Rollshot::Stage::RegisterStageTypes();
        Rollshot::Stage::RegisterBehaviourTypes();
        Rollshot::Composition::Startup::Install(_runtime);
        AssetDatabase::Install(_runtime, _dir);
        _runtime.LoadSceneNow("EnemyBench");

        SceneObject* hero = _runtime.ActiveScene().FindRoot("Hero");
        auto* turns = _runtime.ActiveScene()
                          .FindRoot("Turns")
                          ->GetComponent<Rollshot::Stage::EnemyTurnManager>();
        for (const auto& root : _runtime.ActiveScene().Roots()) {
            auto* team = root->GetComponent<Rollshot::Combat::IUnitTeamController>();
            auto* target = root->GetComponent<Rollshot::Combat::IUnitTarget>();
            if (team && target && team->TeamData() == Rollshot::Combat::TeamData::Enemy) {
                target->SetTarget(hero);
                turns->OnEnemyCreated(*root, root->Name() == "Sniper");
            }
        }
    }
    ~EnemyRoom() { std::filesystem::remove_all(_dir); }

    Runtime& GetRuntime() { return _runtime; }
    // Every enemy has walked, shot, reloaded and waited its turn; the projectile and hit-effect
    // pools hold more than the room ever has at once (how many depends on where the wanderers
    // happen to stop, so the pools are filled up front rather than left to grow).
    void Warm() {
        auto* projectiles = Rollshot::Composition::InjectionContainer::Instance()
                                .Injector()
                                .Get<Rollshot::Combat::ProjectileManager>();
        AssetDatabase& assets = AssetDatabase::Instance();
        for (const char* kind : {"orb", "bolt"}) {
            auto* prefab = assets.LoadTemplate(std::string("templates/projectiles/") + kind)
                               .GetComponent<Rollshot::Combat::ProjectileController>();
            Rollshot::Combat::ProjectileInfo info;
            info.Prefab = prefab;
            info.Origin = {0, -50, 0};
            info.Direction = {1, 0, 0};
            for (int i = 0; i < 1500; ++i) {
                projectiles->Create(info);
            }
        }
        auto* vfx = Rollshot::Composition::InjectionContainer::Instance()
                        .Injector()
                        .Get<Rollshot::Effects::VfxManager>();
        auto& hit = *assets.LoadTemplate("templates/vfx/hit")
                         .GetComponent<Rollshot::Effects::VfxController>();
        for (int i = 0; i < 600; ++i) {
            vfx->Create(hit, Vec3{0, -50, 0});
        }
        _runtime.Frame();
        projectiles->ClearProjectiles();
        _runtime.RunFrames(30 * 60);
    }

private:
    std::filesystem::path _dir;
    Runtime _runtime;
};

// The trees alone: one tick of each of the 30 enemies' trees, as the frame step runs them.
void BM_EnemyTrees30(benchmark::State& state) {
    EnemyRoom room;
    room.Warm();
    auto& system = Behaviour::BehaviourSystem::Instance();
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            system.TickAll();
        }
    }
    state.counters["trees"] = static_cast<double>(system.Count());
}
BENCHMARK(BM_EnemyTrees30)->Unit(benchmark::kMicrosecond);

// A whole frame of the room: the trees, the agents walking the mesh, the pattern shooters,
// weapons, projectiles and the damage pass.
void BM_EnemyRoomFrame30(benchmark::State& state) {
    EnemyRoom room;
    room.Warm();
    Runtime& runtime = room.GetRuntime();
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            runtime.Frame();
        }
    }
}
BENCHMARK(BM_EnemyRoomFrame30)->Unit(benchmark::kMicrosecond);

}  // namespace
