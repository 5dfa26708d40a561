#pragma once

// A real gameplay world for combat tests: the engine stepped headless, real physics, the
// injector with the scene's shared services bound (routine runner, damage pass, effects,
// projectiles), and content written as JSON files into a temporary assets folder.

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "src/composition/Injector.h"
#include "tests/support/TempDir.h"

namespace Rollshot::Toolbox {
class RoutineRunner;
}

namespace Rollshot::Combat {
class DamageCollisionManager;
class ProjectileManager;
}  // namespace Rollshot::Combat
namespace Rollshot::Effects {
class VfxManager;
}

namespace CombatTest {

// Makes the engine's, the composition's and the game's classes known to content (idempotent).
void RegisterEverything();

class CombatWorld {
public:
    explicit CombatWorld(double frameDelta = 1.0 / 60.0);
    ~CombatWorld();
    CombatWorld(const CombatWorld&) = delete;
    CombatWorld& operator=(const CombatWorld&) = delete;

    // Writes assets/<path>.json.
    void Write(const std::string& path, const std::string& json);
    Engine::SceneObject& Spawn(const std::string& templatePath, Engine::Vec3 position = {});
    void Frames(int n) { runtime.RunFrames(n); }

    Rollshot::Composition::Injector& Injector();

    Testing::TempDir dir;
    Engine::Runtime runtime;
    Engine::AssetDatabase* assets = nullptr;
    Rollshot::Toolbox::RoutineRunner* runner = nullptr;
    Rollshot::Combat::DamageCollisionManager* damage = nullptr;
    std::shared_ptr<Rollshot::Effects::VfxManager> vfx;
    std::shared_ptr<Rollshot::Combat::ProjectileManager> projectiles;
};

}  // namespace CombatTest
