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

namespace Harvel::Runtime::Utils {
class RoutineRunner;
}

namespace Gameplay {
class DamageCollisionManager;
class ProjectileManager;
class VfxManager;
}  // namespace Gameplay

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

    Teskor::Injection::Injector& Injector();

    Testing::TempDir dir;
    Engine::Runtime runtime;
    Engine::AssetDatabase* assets = nullptr;
    Harvel::Runtime::Utils::RoutineRunner* runner = nullptr;
    Gameplay::DamageCollisionManager* damage = nullptr;
    std::shared_ptr<Gameplay::VfxManager> vfx;
    std::shared_ptr<Gameplay::ProjectileManager> projectiles;
};

}  // namespace CombatTest
