/*
 * Sets up a crowded room on a temporary copy of the game's content and steps it frame by frame.
 * The constructor prepares the files, starts the game on them and places the enemies; Frame then
 * refills the projectiles, moves the hero and runs the engine, in that order. Placement, aim and
 * the hero's path come from counters and not from a clock or random numbers. Warm should run
 * before measuring, since the first frame has to create all the projectiles at once.
 */
#include "bench/stage/BusyRoomRun.h"
#include "bench/support/Content.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "src/app/GameTypes.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/Startup.h"
#include "src/gameplay/combat/HeroAimController.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/sandbox/GameplayTypes.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/gameplay/stage/RoomTestDriver.h"
#include "src/gameplay/stage/StageTypes.h"
#include "src/gameplay/stage/views/EnemyViewController.h"
#include "src/gameplay/stage/views/HeroViewController.h"
#include "src/gameplay/stage/views/WeaponViewController.h"
#include "src/input/InputTypes.h"
#include "src/toolbox/RoutineRunner.h"

namespace Bench {
namespace {

using namespace Engine;
}  // namespace

BusyRoomRun::BusyRoomRun(std::unique_ptr<Platform> platform) : _runtime(std::move(platform)) {
    // The object's address keeps runs that are alive together in one process apart. A folder left
    // under the same name is removed first, because the copy fails on files that already exist.
    _dir = std::filesystem::temp_directory_path() /
           ("rollshot-busy-room-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(_dir);
    std::filesystem::copy(Bench::SourceAssets(), _dir, std::filesystem::copy_options::recursive);
    // This replaces the copied context. The temporary stream closes at the end of the statement,
    // so the file is complete before the engine starts reading.
    std::ofstream(_dir / "resources" / "ProjectContext.json")
        << R"({"name": "ProjectContext", "components": [{"type": "SandboxProjectContext"}]})";
    Bench::WriteQuietRoomScene(_dir, "BusyRoom");

    Log::SetConsoleLevel(LogLevel::Error);
    Rollshot::App::RegisterGameTypes();
    Rollshot::Composition::Startup::Install(_runtime);
    AssetDatabase& assets = AssetDatabase::Install(_runtime, _dir);
    Physics::Instance().SetCollisionMatrix(Bench::GameCollisionMatrix());
    // The name has to match the scene written above.
    _runtime.LoadSceneNow("BusyRoom");

    SceneObject* stage = _runtime.ActiveScene().FindRoot("Stage");
    auto* rooms = stage->GetComponent<Rollshot::Stage::RoomManager>();
    _enemies = stage->GetComponent<Rollshot::Stage::EnemyManager>();
    _hero = stage->GetComponent<Rollshot::Stage::RoomTestDriver>()->HeroController();
    rooms->LoadRoom(1);
    _runtime.Frame();
    _hero->Stop();  // cannot be hurt
    _projectiles = Rollshot::Composition::InjectionContainer::Instance()
                       .Injector()
                       .Get<Rollshot::Combat::ProjectileManager>();
    // Both pointers go into every shot that TopUp creates, so the templates must stay loaded as
    // long as this object lives.
    _arrow = assets.LoadTemplate("templates/projectiles/arrow")
                 .GetComponent<Rollshot::Combat::ProjectileController>();
    _orb = assets.LoadTemplate("templates/projectiles/orb")
               .GetComponent<Rollshot::Combat::ProjectileController>();
    const auto& chaser = assets.Load<Rollshot::Stage::EnemyData>("data/enemies/chaser");
    const auto& shooter = assets.Load<Rollshot::Stage::EnemyData>("data/enemies/shooter");
    for (int i = 0; i < 30; ++i) {
        // Each step turns about 137.5 degrees, so no two of the 30 enemies share a bearing. The
        // radius cycles through 3, 5 and 7: enemy 4, for example, has 4 % 3 = 1 and stands at 5,
        // and being even it is a chaser.
        float a = static_cast<float>(i) * 2.39996f;
        float r = 3.0f + 4.0f * static_cast<float>(i % 3) / 2.0f;
        Rollshot::Stage::EnemyCreateInfo info;
        info.EnemyData = i % 2 ? &shooter : &chaser;
        info.Origin = {r * std::cos(a), 0, r * std::sin(a)};
        info.Target = &_hero->GetSceneObject();
        info.Hp = 1e9f;
        _enemies->Create(info);
    }
}

// This body runs before the members are destroyed, so the runtime is still alive when its files
// go; its teardown must not depend on them.
BusyRoomRun::~BusyRoomRun() {
    std::filesystem::remove_all(_dir);
}

void BusyRoomRun::TopUp() {
    // The first call launches all 600, later ones only replace shots that have ended. The loop
    // ends only because Create adds to the active list.
    while (_projectiles->ActiveProjectiles().size() < 600) {
        // Shots from a ring inward and outward, both sides, so that many hit someone.
        float a = static_cast<float>(_launched) * 2.39996f;
        bool enemy = _launched % 2 == 0;
        Rollshot::Combat::ProjectileInfo info;
        info.Prefab = enemy ? _orb : _arrow;
        info.Origin = {7.0f * std::cos(a), 1.0f, 7.0f * std::sin(a)};
        // The factor 1.3 turns the aim away from the centre by about 41 degrees more with each
        // shot. Shot 0 starts at x = 7 and flies straight through the middle; shot 4 is about 165
        // degrees off and flies almost directly outward.
        info.Direction = {-std::cos(a * 1.3f), 0.0f, -std::sin(a * 1.3f)};
        info.AttackPower = 1;
        info.TeamData =
            enemy ? Rollshot::Combat::TeamData::Enemy : Rollshot::Combat::TeamData::Player;
        _projectiles->Create(info);
        ++_launched;
    }
}

void BusyRoomRun::Frame() {
    TopUp();
    // Time is counted in frames of 1/60 s, whatever the platform's clock says, so frame n always
    // puts the hero in the same place. At 0.7 radians per second a full circle takes about 539
    // frames.
    float t = static_cast<float>(_frame++) / 60.0f;
    _hero->Body()->SetPosition({5.0f * std::cos(t * 0.7f), 0.0f, 5.0f * std::sin(t * 0.7f)});
    _runtime.Frame();
}

void BusyRoomRun::SetViewsEnabled(bool enabled) {
    // Units may lack some of these components, so null is skipped.
    auto set = [enabled](Engine::Component* c) {
        if (c) {
            c->SetEnabled(enabled);
        }
    };
    // Only enemies active now are switched; any created later keep their own setting.
    for (Rollshot::Stage::EnemyController* enemy : _enemies->ActiveEnemies()) {
        set(enemy->GetComponent<Rollshot::Stage::EnemyViewController>());
        set(enemy->GetComponentInChildren<Engine::Animator>());
        set(enemy->GetComponentInChildren<Rollshot::Stage::WeaponViewController>());
    }
    set(_hero->GetComponent<Rollshot::Stage::HeroViewController>());
    set(_hero->GetComponentInChildren<Engine::Animator>());
    set(_hero->GetComponentInChildren<Rollshot::Stage::WeaponViewController>());
}

void BusyRoomRun::Warm(int frames) {
    for (int i = 0; i < frames; ++i) {
        Frame();
    }
}

// Read after a frame, this can be below 600, because shots that ended are replaced only when the
// next Frame begins.
size_t BusyRoomRun::InFlight() const {
    return _projectiles->ActiveProjectiles().size();
}

int BusyRoomRun::EnemyCount() const {
    return _enemies->EnemyCount();
}

}  // namespace Bench
