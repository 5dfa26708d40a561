#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "bench/support/Content.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "src/app/GameTypes.h"
#include "src/composition/Startup.h"
#include "src/gameplay/combat/HeroAimController.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/gameplay/stage/RoomTestDriver.h"

namespace {

using namespace Engine;
// The room test scene on a copy of the game's content, with the rooms loaded by the benchmark
// and the waves held back (its enemies are placed by hand).
class StageRun {
public:
    StageRun() : _runtime(std::make_unique<FixedStepPlatform>(1.0 / 60.0)) {
        _dir = std::filesystem::temp_directory_path() /
               ("rollshot-stage-bench-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::remove_all(_dir);
        std::filesystem::copy(Bench::SourceAssets(), _dir,
                              std::filesystem::copy_options::recursive);
        // The sandbox's own project context: the routine runner, without saves or the backend.
        std::ofstream(_dir / "resources" / "ProjectContext.json")
            << R"({"name": "ProjectContext", "components": [{"type": "SandboxProjectContext"}]})";
        Bench::WriteQuietRoomScene(_dir, "StageBench");

        Log::SetConsoleLevel(LogLevel::Error);
        Rollshot::App::RegisterGameTypes();
        Rollshot::Composition::Startup::Install(_runtime);
        AssetDatabase& assets = AssetDatabase::Install(_runtime, _dir);
        Physics::Instance().SetCollisionMatrix(
            CollisionMatrix::Load(_dir / "physics.json", "physics.json"));
        _runtime.LoadSceneNow("StageBench");
        SceneObject* stage = _runtime.ActiveScene().FindRoot("Stage");
        rooms = stage->GetComponent<Rollshot::Stage::RoomManager>();
        enemies = stage->GetComponent<Rollshot::Stage::EnemyManager>();
        hero = stage->GetComponent<Rollshot::Stage::RoomTestDriver>()->HeroController();
        hero->AimController()->SetEnabled(false);
        hero->WeaponController()->SetShootEnabled(false);
        chaser = &assets.Load<Rollshot::Stage::EnemyData>("data/enemies/chaser");
    }
    ~StageRun() { std::filesystem::remove_all(_dir); }
    StageRun(const StageRun&) = delete;
    StageRun& operator=(const StageRun&) = delete;

    Runtime& Engine() { return _runtime; }

    Rollshot::Stage::RoomManager* rooms = nullptr;
    Rollshot::Stage::EnemyManager* enemies = nullptr;
    Rollshot::Combat::HeroController* hero = nullptr;
    const Rollshot::Stage::EnemyData* chaser = nullptr;

private:
    std::filesystem::path _dir;
    Runtime _runtime;
};

// Loading a room: the old one destroyed, the new template instanced, the navigation mesh built
// from it and the hero placed; then the frame that removes the old room. The two test rooms
// take turns.
void BM_RoomLoad(benchmark::State& state) {
    StageRun run;
    run.rooms->LoadRoom(0);
    run.Engine().Frame();
    int room = 1;
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            run.rooms->LoadRoom(room);
            run.Engine().Frame();
            room = 1 - room;
        }
    }
}
BENCHMARK(BM_RoomLoad)->Unit(benchmark::kMillisecond);

// One frame of the pillar room with 30 chasers walking on the mesh after the hero, who runs in
// a circle so that they never arrive. Nothing is drawn.
void BM_RoomFrameWith30WalkingEnemies(benchmark::State& state) {
    StageRun run;
    run.rooms->LoadRoom(1);
    run.Engine().Frame();
    run.hero->Stop();  // invulnerable: the run stays the same however long it lasts
    for (int i = 0; i < 30; ++i) {
        float a = static_cast<float>(i) * 2.39996f;
        float r = 4.0f + 3.5f * static_cast<float>(i % 3) / 2.0f;
        Rollshot::Stage::EnemyCreateInfo info;
        info.EnemyData = run.chaser;
        info.Origin = {r * std::cos(a), 0, r * std::sin(a)};
        info.Target = &run.hero->GetSceneObject();
        info.Hp = 1e9f;
        run.enemies->Create(info);
    }
    Rigidbody* body = run.hero->Body();
    int frame = 0;
    auto step = [&] {
        float t = static_cast<float>(frame++) / 60.0f;
        body->SetPosition({6.0f * std::cos(t * 0.7f), 0.0f, 6.0f * std::sin(t * 0.7f)});
        run.Engine().Frame();
    };
    for (int i = 0; i < 900; ++i) {
        step();
    }
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            step();
        }
    }
    state.counters["enemies"] = run.enemies->EnemyCount();
    float speed = 0;
    for (const auto* enemy : run.enemies->ActiveEnemies()) {
        speed += enemy->GetComponent<Rigidbody>()->Velocity().Magnitude();
    }
    state.counters["meanSpeed"] = speed / 30.0f;
}
BENCHMARK(BM_RoomFrameWith30WalkingEnemies)->Unit(benchmark::kMillisecond);

}  // namespace
