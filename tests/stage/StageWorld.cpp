#include "tests/stage/StageWorld.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "src/app/GameTypes.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/Startup.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/HeroAimController.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/PickUpManager.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/gameplay/stage/RoomTestDriver.h"
#include "tests/support/Content.h"

namespace StageTest {
namespace {

using Json = nlohmann::json;

Json ReadJson(const std::filesystem::path& file) {
    return Json::parse(std::ifstream(file));
}

Json* FindObject(Json& scene, const std::string& name) {
    for (Json& object : scene["objects"]) {
        if (object.value("name", "") == name) {
            return &object;
        }
    }
    return nullptr;
}

Json* FindComponent(Json& object, const std::string& type) {
    for (Json& component : object["components"]) {
        if (component.value("type", "") == type) {
            return &component;
        }
    }
    return nullptr;
}

// A floor with walls, a wave room and an open room, and an enemy that stands still.
const char* kStillEnemy = R"({
  "name": "Still",
  "components": [{"type": "EnemyController"}],
  "children": [
    {"name": "HitTarget", "layer": "HitTarget", "components": [
      {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.4, "height": 1.8,
       "center": [0, 0.9, 0]}]}]
})";

const char* kWaveRoom = R"({
  "name": "WaveRoom",
  "components": [{"type": "RoomController", "HeroSpawnPoint": "#HeroSpawn",
                  "waves": ["#WaveA:WaveController", "#WaveB:WaveController"]}],
  "children": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [30, 1, 30]}]},
    {"name": "HeroSpawn", "position": [0, 0, -10]},
    {"name": "Cover", "layer": "CoverSpot", "position": [8, 0, -10], "components": [
      {"type": "CoverSpotController"},
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3], "center": [0, 1, 0]}]},
    {"name": "WaveA", "components": [{"type": "WaveController", "MinimumBeforeNextWave": 0.5}],
     "children": [
      {"name": "A0", "position": [-6, 0, 8], "components": [
        {"type": "EnemySpawnPoint", "EnemyData": "@tests/still"}]},
      {"name": "Group", "children": [
        {"name": "A1", "position": [-2, 0, 8], "components": [
          {"type": "EnemySpawnPoint", "EnemyData": "@tests/still"}]},
        {"name": "A2", "position": [2, 0, 8], "components": [
          {"type": "EnemySpawnPoint", "EnemyData": "@tests/still"}]}]},
      {"name": "Off", "active": false, "position": [0, 0, 12], "components": [
        {"type": "EnemySpawnPoint", "EnemyData": "@tests/still"}]},
      {"name": "A3", "position": [6, 0, 8], "components": [
        {"type": "EnemySpawnPoint", "EnemyData": "@tests/still"}]}]},
    {"name": "WaveB", "components": [{"type": "WaveController", "MinimumBeforeNextWave": 0.5}],
     "children": [
      {"name": "B0", "position": [-4, 0, 11], "components": [
        {"type": "EnemySpawnPoint", "EnemyData": "@tests/still"}]},
      {"name": "B1", "position": [4, 0, 11], "components": [
        {"type": "EnemySpawnPoint", "EnemyData": "@tests/still"}]}]}]
})";

const char* kOpenRoom = R"({
  "name": "OpenRoom",
  "components": [{"type": "RoomController", "HeroSpawnPoint": "#HeroSpawn"}],
  "children": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "size": [12, 1, 12]}]},
    {"name": "HeroSpawn", "position": [0, 0, -4]},
    {"name": "P0", "position": [-3, 0, 4], "components": [
      {"type": "EnemySpawnPoint", "EnemyData": "@tests/still"}]},
    {"name": "P1", "position": [0, 0, 5], "components": [
      {"type": "EnemySpawnPoint", "EnemyData": "@tests/still"}]},
    {"name": "P2", "position": [3, 0, 4], "components": [
      {"type": "EnemySpawnPoint", "EnemyData": "@tests/still"}]}]
})";

}  // namespace

StageWorld::StageWorld(std::unique_ptr<Engine::Platform> platform)
    : runtime(platform ? std::move(platform)
                       : std::make_unique<Engine::FixedStepPlatform>(FrameDelta)) {
    std::filesystem::copy(Testing::SourceAssets(), dir.Path() / "assets",
                          std::filesystem::copy_options::recursive);
    // The sandbox's own project context: the routine runner, without saves or the backend.
    Write("resources/ProjectContext",
          R"({"name": "ProjectContext", "components": [{"type": "SandboxProjectContext"}]})");
    Write("tests/still_enemy", kStillEnemy);
    Write("tests/still", R"({"type": "EnemyData", "BaseHp": 10, "BaseAttackPower": 1,
                            "Prefab": "@tests/still_enemy",
                            "SpawnVfx": "@templates/vfx/enemy_spawn",
                            "DeathVfx": "@templates/vfx/enemy_death"})");
    Write("tests/wave_room", kWaveRoom);
    Write("tests/open_room", kOpenRoom);
    Write("tests/stage", R"({"type": "StageData",
                            "rooms": ["@tests/wave_room", "@tests/open_room"]})");
    Write("tests/config", R"({"type": "StageConfigData", "stages": ["@tests/stage"],
                             "enemyHealthMultiplier": {"BaseValue": 2, "Coeff": 1.5},
                             "tutorialStage": "@tests/stage"})");

    Rollshot::App::RegisterGameTypes();
    Rollshot::Composition::Startup::Install(runtime);
    Engine::AssetDatabase::Install(runtime, dir.Path() / "assets");
    // The layers and which of them meet, as the game reads them.
    Engine::Physics::Instance().SetCollisionMatrix(Engine::CollisionMatrix::Load(
        dir.Path() / "assets" / "physics.json", "assets/physics.json"));
}

StageWorld::~StageWorld() = default;

void StageWorld::Write(const std::string& path, const std::string& json) {
    std::filesystem::path file = dir.Path() / "assets" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
}

void StageWorld::Start(const StageSettings& settings, bool armed) {
    Json scene = ReadJson(dir.Path() / "assets" / "scenes" / "RoomTest.json");
    Json& stage = *FindObject(scene, "Stage");
    Json& manager = *FindComponent(stage, "RoomManager");
    for (auto& [key, value] : settings.roomManager.items()) {
        manager[key] = value;
    }
    if (!settings.lootItems.is_null()) {
        (*FindComponent(stage, "EnemyManager"))["enemyLootTable"]["items"] = settings.lootItems;
    }
    if (Json* screens = FindObject(scene, "Screens")) {
        Json& component = *FindComponent(*screens, "RoomTestScreens");
        for (auto& [key, value] : settings.screens.items()) {
            component[key] = value;
        }
    }
    if (Json* ultimate = FindObject(scene, "Ultimate")) {
        Json& component = *FindComponent(*ultimate, "UltimateManager");
        for (auto& [key, value] : settings.ultimate.items()) {
            component[key] = value;
        }
    }
    Json& play = *FindComponent(stage, "RoomTestDriver");
    play["stageIndex"] = settings.stageIndex;
    if (settings.ownStage) {
        manager["stageConfigData"] = "@tests/config";
        play["stageConfigData"] = "@tests/config";
        play["playRooms"] = false;
    }
    Write("scenes/StageTest", scene.dump(2));
    runtime.LoadSceneNow("StageTest");

    Engine::SceneObject* root = runtime.ActiveScene().FindRoot("Stage");
    rooms = root->GetComponent<Rollshot::Stage::RoomManager>();
    enemies = root->GetComponent<Rollshot::Stage::EnemyManager>();
    pickUps = root->GetComponent<Rollshot::Stage::PickUpManager>();
    driver = root->GetComponent<Rollshot::Stage::RoomTestDriver>();
    hero = driver->HeroController();
    auto& injector = Rollshot::Composition::InjectionContainer::Instance().Injector();
    gameInfo = injector.Get<Rollshot::Stage::GameInfo>();
    heroInfo = injector.Get<Rollshot::Combat::HeroInfo>();
    vfx = injector.Get<Rollshot::Effects::VfxManager>();
    if (!armed) {
        hero->AimController()->SetEnabled(false);
        hero->WeaponController()->SetShootEnabled(false);
    }
}

void StageWorld::Seconds(double seconds) {
    runtime.RunFrames(static_cast<int>(seconds / FrameDelta + 0.5));
}

bool StageWorld::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    int frames = static_cast<int>(maxSeconds / FrameDelta + 0.5);
    for (int i = 0; i < frames; ++i) {
        runtime.Frame();
        if (done()) {
            return true;
        }
    }
    return false;
}

double StageWorld::Now() {
    return Engine::Time::GameTime();
}

void StageWorld::Hit(Rollshot::Stage::EnemyController& enemy, float damage) {
    Rollshot::Combat::DamageInfo info{nullptr, damage};
    enemy.ApplyDamage(std::any(info));
}

}  // namespace StageTest
