#pragma once

// A real gameplay scene for the stage tests: the game's content copied into a temporary folder
// with a few rooms and an enemy of the tests' own beside it, the room test scene rebuilt from
// the authored one with the tests' settings, run headless at 64 frames a second (so that the
// content's quarter seconds are whole frames) on real physics and navigation.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "tests/support/TempDir.h"

namespace Rollshot::Combat {
class HeroController;
class HeroInfo;
}  // namespace Rollshot::Combat
namespace Rollshot::Effects {
class VfxManager;
}
namespace Rollshot::Stage {
class EnemyController;
class EnemyManager;
class GameInfo;
class PickUpManager;
class RoomManager;
class RoomTestDriver;
}  // namespace Rollshot::Stage

namespace StageTest {

inline constexpr double FrameDelta = 1.0 / 64.0;

struct StageSettings {
    nlohmann::json roomManager = nlohmann::json::object();  // fields that replace the scene's
    nlohmann::json lootItems;                               // null: the scene's table
    nlohmann::json screens = nlohmann::json::object();      // RoomTestScreens fields to replace
    nlohmann::json ultimate = nlohmann::json::object();     // UltimateManager fields to replace
    int stageIndex = 0;
    // The authored scene plays its own stage; the tests' settings drive the rooms themselves.
    bool ownStage = true;
};

class StageWorld {
public:
    // On `platform` when given (it should run FrameDelta frames, as the content expects).
    explicit StageWorld(std::unique_ptr<Engine::Platform> platform = nullptr);
    ~StageWorld();
    StageWorld(const StageWorld&) = delete;
    StageWorld& operator=(const StageWorld&) = delete;

    // Writes assets/<path>.json.
    void Write(const std::string& path, const std::string& json);
    // Builds and loads the scene; the hero exists afterwards, disarmed unless `armed`.
    void Start(const StageSettings& settings, bool armed = false);

    void Frames(int n) { runtime.RunFrames(n); }
    void Seconds(double seconds);
    // Frames until `done` holds (tested after every frame); false when `maxSeconds` pass first.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    static double Now();
    // Deals `damage` to the enemy as a hit from nobody.
    static void Hit(Rollshot::Stage::EnemyController& enemy, float damage);

    Testing::TempDir dir;
    Engine::Runtime runtime;
    Rollshot::Stage::RoomManager* rooms = nullptr;
    Rollshot::Stage::EnemyManager* enemies = nullptr;
    Rollshot::Stage::PickUpManager* pickUps = nullptr;
    Rollshot::Stage::RoomTestDriver* driver = nullptr;
    Rollshot::Stage::GameInfo* gameInfo = nullptr;
    Rollshot::Combat::HeroController* hero = nullptr;
    Rollshot::Combat::HeroInfo* heroInfo = nullptr;
    Rollshot::Effects::VfxManager* vfx = nullptr;
};

}  // namespace StageTest
