#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"

// The worst room the game has to run, the same in every benchmark that measures it: four walls
// around a 30 × 30 m floor, the hero in the middle, 30 enemies on a ring, and 600 projectiles —
// half leaving enemies toward the hero, half leaving the hero toward an enemy. A projectile that
// hits an opponent or outlives its lifetime is launched again from its side's next origin.
namespace Bench::WorstRoom {

constexpr float FrameTime = 1.0f / 60.0f;
constexpr int WarmFrames = 60;

constexpr float FloorSize = 30.0f;
constexpr Engine::Vec3 WallSize{30.0f, 2.0f, 1.0f};
constexpr int EnemyCount = 30;
constexpr float RingRadius = 10.0f;
constexpr float UnitRadius = 0.5f;
constexpr float UnitHeight = 2.0f;
constexpr float UnitCentreHeight = 1.0f;

constexpr int ProjectileCount = 600;
// Slots below this number are the enemies' shots, the rest the hero's.
constexpr int EnemyShotCount = ProjectileCount / 2;
constexpr float ShotRadius = 0.2f;
constexpr float EnemyShotSpeed = 8.0f;
constexpr float HeroShotSpeed = 12.0f;
constexpr float EnemyShotSpread = 0.5f;  // radians either side of the line to the hero
constexpr float VelocityDamping = 0.1f;  // of the velocity, per second
constexpr float Lifetime = 3.0f;
// The warm-up launches the first shots a few per frame, so that their ages spread out.
constexpr int LaunchesPerWarmFrame = ProjectileCount / WarmFrames;

// Wall centres: north, south, east, west (the east and west walls are turned a quarter round).
inline Engine::Vec3 WallCentre(int i) {
    float d = FloorSize * 0.5f + WallSize.z * 0.5f;
    switch (i) {
        case 0:
            return {0, WallSize.y * 0.5f, d};
        case 1:
            return {0, WallSize.y * 0.5f, -d};
        case 2:
            return {d, WallSize.y * 0.5f, 0};
        default:
            return {-d, WallSize.y * 0.5f, 0};
    }
}
inline bool WallTurned(int i) {
    return i >= 2;
}

// Where enemy `i` stands (its feet; its capsule's centre is UnitCentreHeight higher).
inline Engine::Vec3 EnemyPosition(int i) {
    float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(EnemyCount);
    return {RingRadius * std::cos(a), 0.0f, RingRadius * std::sin(a)};
}
inline Engine::Vec3 HeroPosition() {
    return Engine::Vec3::Zero();
}

struct Launch {
    Engine::Vec3 origin;
    Engine::Vec3 direction;  // length 1, horizontal
    float speed = 0;
    bool enemySide = false;
};

// The `count`-th launch of a slot: deterministic, so every benchmark of the room flies the same
// shots.
inline Launch NextLaunch(int slot, std::uint32_t count) {
    Launch launch;
    std::uint32_t n = static_cast<std::uint32_t>(slot) * 7u + count * 13u;
    int enemy = static_cast<int>(n % EnemyCount);
    Engine::Vec3 up{0, UnitCentreHeight, 0};
    Engine::Vec3 enemyCentre = EnemyPosition(enemy) + up;
    Engine::Vec3 heroCentre = HeroPosition() + up;
    if (slot < EnemyShotCount) {
        Engine::Vec3 toHero = (heroCentre - enemyCentre).Normalized();
        float golden = static_cast<float>(n) * 0.6180339887f;
        float turn = EnemyShotSpread * (2.0f * (golden - std::floor(golden)) - 1.0f);
        float c = std::cos(turn), s = std::sin(turn);
        launch.origin = enemyCentre;
        launch.direction = {toHero.x * c + toHero.z * s, 0.0f, -toHero.x * s + toHero.z * c};
        launch.speed = EnemyShotSpeed;
        launch.enemySide = true;
    } else {
        launch.origin = heroCentre;
        launch.direction = (enemyCentre - heroCentre).Normalized();
        launch.speed = HeroShotSpeed;
    }
    return launch;
}

}  // namespace Bench::WorstRoom
