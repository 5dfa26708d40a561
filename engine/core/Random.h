#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

// A seedable random source with the same sequence on every platform.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextUInt();
    // Uniform in [0, n); 0 when n <= 0.
    int Range(int n);
    // Uniform in [min, max), the way integer ranges are written in content.
    int Range(int min, int max);
    // Uniform in [a, b], both ends included.
    float Range(float a, float b);
    // Uniform in [0, 1].
    float Value();
    // A uniform point in the unit disc.
    Vec2 InsideUnitCircle();

    // The running engine's source (seeded by --seed).
    static Random& Instance();
    // The running engine's source for presentation only (sounds, shakes): never for game logic.
    static Random& Cosmetic();

private:
    uint64_t _state[2];
};

}  // namespace Engine
