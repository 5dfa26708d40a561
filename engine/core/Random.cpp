/*
 * Expands one 64-bit seed into the two state words of a xorshift128+ generator and derives
 * integers, floats and disc points from its 32-bit outputs, so results depend on the seed and the
 * order of calls. The shared accessors return the running engine's generators, or function-local
 * static ones while no engine is current.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix advances seed through its reference, so the second call yields a different word.
    _state[0] = SplitMix(seed);
    _state[1] = SplitMix(seed);
}

uint32_t Random::NextUInt() {
    // xorshift128+
    uint64_t s1 = _state[0];
    const uint64_t s0 = _state[1];
    _state[0] = s0;
    s1 ^= s1 << 23;
    _state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<uint32_t>((_state[1] + s0) >> 32);
}

int Random::Range(int n) {
    if (n <= 0) {
        return 0;
    }
    // Rejection keeps the distribution uniform for every n.
    uint32_t limit = UINT32_MAX - UINT32_MAX % static_cast<uint32_t>(n);
    uint32_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(r % static_cast<uint32_t>(n));
}

int Random::Range(int min, int max) {
    return max <= min ? min : min + Range(max - min);
}

float Random::Value() {
    return static_cast<float>(NextUInt()) / static_cast<float>(UINT32_MAX);
}

float Random::Range(float a, float b) {
    float v = a + (b - a) * Value();
    // Rounding in the sum can land just past an end, and std::clamp needs its bounds ordered,
    // hence the swap when a > b.
    return a <= b ? std::clamp(v, a, b) : std::clamp(v, b, a);
}

Vec2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::Pi);
    // Area grows with the square of the radius; without the root, points would crowd the centre.
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Random& Random::Instance() {
    if (Runtime* engine = Runtime::CurrentOrNull()) {
        return engine->Rng();
    }
    static Random fallback;
    return fallback;
}

Random& Random::Cosmetic() {
    if (Runtime* engine = Runtime::CurrentOrNull()) {
        return engine->CosmeticRng();
    }
    static Random fallback(2);
    return fallback;
}

}  // namespace Engine
