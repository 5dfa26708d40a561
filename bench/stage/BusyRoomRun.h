#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"

namespace Rollshot::Combat {
class HeroController;
class ProjectileController;
class ProjectileManager;
}  // namespace Rollshot::Combat
namespace Rollshot::Stage {
class EnemyManager;
}

namespace Bench {

// The worst room the game asks for: the pillar room of the room test scene with 30 enemies (half
// chasers, half shooters, with their views), 600 projectiles of both sides kept in flight and the
// sparks, flashes and shakes of their hits. The hero runs a circle and cannot be hurt; the
// enemies cannot die, so the run stays the same however long it lasts. Headless or drawn,
// depending on the platform.
class BusyRoomRun {
public:
    explicit BusyRoomRun(std::unique_ptr<Engine::Platform> platform);
    ~BusyRoomRun();
    BusyRoomRun(const BusyRoomRun&) = delete;
    BusyRoomRun& operator=(const BusyRoomRun&) = delete;

    // Switches the units' views (and their animators) on or off, to tell their cost apart.
    void SetViewsEnabled(bool enabled);
    void Warm(int frames = 600);
    void Frame();
    size_t InFlight() const;
    int EnemyCount() const;
    Engine::Runtime& Runtime() { return _runtime; }

private:
    void TopUp();

    std::filesystem::path _dir;
    Engine::Runtime _runtime;
    Rollshot::Combat::HeroController* _hero = nullptr;
    Rollshot::Combat::ProjectileManager* _projectiles = nullptr;
    Rollshot::Stage::EnemyManager* _enemies = nullptr;
    Rollshot::Combat::ProjectileController* _arrow = nullptr;
    Rollshot::Combat::ProjectileController* _orb = nullptr;
    int _launched = 0;
    int _frame = 0;
};

}  // namespace Bench
