#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Rollshot::Bot {

// A box on the floor plane (x and z of the world), as seen from above.
struct FloorBox {
    Engine::Vec2 min;
    Engine::Vec2 max;

    bool Contains(Engine::Vec2 p, float margin = 0) const {
        return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin &&
               p.y <= max.y + margin;
    }
    // Distance from `p` to the box (0 inside).
    float Distance(Engine::Vec2 p) const;
};

// An enemy projectile on its way.
struct Threat {
    Engine::Vec2 position;
    Engine::Vec2 velocity;
    float radius = 0.2f;
};

// What the bot knows of a room in play, on the floor plane (world x, world z): a thumb on the
// stick pushes the hero along the same axes (stick right is world x, stick up is world z).
struct Sight {
    Engine::Vec2 hero;
    float heroRadius = 0.4f;
    float walkSpeed = 5;
    float rollDistance = 4;
    float rollTime = 0.45f;
    float attackRange = 8;
    bool rolling = false;
    bool canRoll = false;       // a flick now would roll
    bool protectedNow = false;  // hits pass through the hero now
    bool hasTarget = false;
    bool standing = true;  // the hero does not move (after a roll it waits for the stick)
    std::vector<Threat> threats;
    std::vector<Engine::Vec2> enemies;
    std::vector<Engine::Vec2> pickUps;
    std::vector<FloorBox> walls;
    std::vector<FloorBox> covers;  // no rolling in there
};

// How far the hero can go from `from` along `direction` (unit) before a wall, up to `limit`.
float FreeDistance(const Sight& sight, Engine::Vec2 from, Engine::Vec2 direction, float limit);
// No wall stands between `a` and `b` (the hero's aim needs a clear line to its target).
bool InSight(const Sight& sight, Engine::Vec2 a, Engine::Vec2 b);

}  // namespace Rollshot::Bot
