#include "src/bot/BotSight.h"

#include <algorithm>
#include <cmath>

namespace Rollshot::Bot {

float FloorBox::Distance(Engine::Vec2 p) const {
    float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
    float dy = std::max({min.y - p.y, 0.0f, p.y - max.y});
    return std::sqrt(dx * dx + dy * dy);
}

float FreeDistance(const Sight& sight, Engine::Vec2 from, Engine::Vec2 direction, float limit) {
    // The hero is a circle: walls grow by its radius and the path is a ray (slab test).
    float best = limit;
    float r = sight.heroRadius + 0.05f;
    for (const FloorBox& wall : sight.walls) {
        Engine::Vec2 lo{wall.min.x - r, wall.min.y - r};
        Engine::Vec2 hi{wall.max.x + r, wall.max.y + r};
        if (from.x > lo.x && from.x < hi.x && from.y > lo.y && from.y < hi.y) {
            // Already touching it: moving along it or out of it is free, into it is not.
            Engine::Vec2 centre = (wall.min + wall.max) * 0.5f;
            Engine::Vec2 out = from - centre;
            Engine::Vec2 half = (wall.max - wall.min) * 0.5f;
            bool alongX = std::abs(out.x) - half.x > std::abs(out.y) - half.y;
            float away = alongX ? direction.x * (out.x >= 0 ? 1.0f : -1.0f)
                                : direction.y * (out.y >= 0 ? 1.0f : -1.0f);
            if (away < -0.2f) {
                return 0;
            }
            continue;
        }
        float tEnter = 0;
        float tExit = best;
        bool miss = false;
        for (int axis = 0; axis < 2 && !miss; ++axis) {
            float o = axis == 0 ? from.x : from.y;
            float d = axis == 0 ? direction.x : direction.y;
            float a = axis == 0 ? lo.x : lo.y;
            float b = axis == 0 ? hi.x : hi.y;
            if (std::abs(d) < 1e-6f) {
                // Sliding along its edge is no collision.
                miss = o <= a + 1e-4f || o >= b - 1e-4f;
                continue;
            }
            float t0 = (a - o) / d;
            float t1 = (b - o) / d;
            if (t0 > t1) {
                std::swap(t0, t1);
            }
            tEnter = std::max(tEnter, t0);
            tExit = std::min(tExit, t1);
            miss = tEnter > tExit;
        }
        // A path that only grazes the box where it starts (the hero stands against it and moves
        // off) is free.
        if (!miss && tExit > 1e-4f && tEnter < best) {
            best = tEnter;
        }
    }
    return std::max(best, 0.0f);
}

bool InSight(const Sight& sight, Engine::Vec2 a, Engine::Vec2 b) {
    Engine::Vec2 d = b - a;
    for (const FloorBox& wall : sight.walls) {
        // Slab test of the segment a + d t, t in [0, 1].
        float tEnter = 0;
        float tExit = 1;
        bool miss = false;
        for (int axis = 0; axis < 2 && !miss; ++axis) {
            float o = axis == 0 ? a.x : a.y;
            float v = axis == 0 ? d.x : d.y;
            float lo = axis == 0 ? wall.min.x : wall.min.y;
            float hi = axis == 0 ? wall.max.x : wall.max.y;
            if (std::abs(v) < 1e-6f) {
                miss = o < lo || o > hi;
                continue;
            }
            float t0 = (lo - o) / v;
            float t1 = (hi - o) / v;
            if (t0 > t1) {
                std::swap(t0, t1);
            }
            tEnter = std::max(tEnter, t0);
            tExit = std::min(tExit, t1);
            miss = tEnter > tExit;
        }
        if (!miss) {
            return false;
        }
    }
    return true;
}

}  // namespace Rollshot::Bot
