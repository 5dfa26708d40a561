/*
 * Builds a repeatable shake from hashed gradient noise. Apply advances a private noise time,
 * samples six channels at that time, and offsets the given pose by the first three and turns it by
 * the rest. Channel only reads the time, so repeated calls between two Apply calls agree.
 */
#include "engine/render/CameraNoise.h"

#include <cmath>

namespace Engine {
namespace {

uint32_t Hash(int32_t i, uint32_t salt) {
    uint32_t x = static_cast<uint32_t>(i) * 0x9E3779B1u ^ salt * 0x85EBCA77u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// A gradient in -1..1 at each whole time; smooth in between (Perlin noise in one dimension).
float Gradient(int32_t i, uint32_t salt) {
    // The low 24 bits are scaled: 0 gives -1, 0x7FFFFF gives 0 and 0xFFFFFF gives about 1.
    return static_cast<float>(Hash(i, salt) & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
}

float Perlin(double t, uint32_t salt) {
    double cell = std::floor(t);
    auto i = static_cast<int32_t>(static_cast<int64_t>(cell) & 0x7FFFFFFF);
    // The fraction is taken in double before narrowing, so it stays fine-grained when t is large.
    auto f = static_cast<float>(t - cell);
    float a = Gradient(i, salt) * f;
    float b = Gradient(i + 1, salt) * (f - 1.0f);
    // This fade has zero slope at both ends of a cell, which hides the joins; at f = 0.5 it is
    // 0.5.
    float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // The peak of one-dimensional gradient noise is 0.5; bring it to about 1.
    return Mathf::Clamp((a + (b - a) * fade) * 2.0f, -1.0f, 1.0f);
}

}  // namespace

void CameraNoise::DeclareFields(FieldTable<CameraNoise>& f) {
    f.Field("amplitudeGain", &CameraNoise::amplitudeGain);
    f.Field("frequencyGain", &CameraNoise::frequencyGain);
    f.Field("positionAmplitude", &CameraNoise::positionAmplitude);
    f.Field("rotationAmplitude", &CameraNoise::rotationAmplitude);
    f.Field("frequency", &CameraNoise::frequency);
    f.Field("seed", &CameraNoise::seed);
}

float CameraNoise::Channel(int channel) const {
    // Six salts per seed keep neighbouring seeds apart: seed 1 uses 6 to 11, seed 2 uses 12 to 17.
    uint32_t salt = seed * 6u + static_cast<uint32_t>(channel);
    // Two octaves, each channel shifted so they do not move in step.
    double t = _time + channel * 17.31;
    return Mathf::Clamp(Perlin(t, salt) * 0.75f + Perlin(t * 2.03, salt + 101u) * 0.25f, -1.0f,
                        1.0f);
}

CameraState CameraNoise::Apply(const CameraState& state, float dt) {
    // Time advances even at zero amplitude, so the noise has moved on when the gain is raised
    // again.
    _time += static_cast<double>(dt) * frequency * frequencyGain;
    if (amplitudeGain == 0.0f) {
        return state;
    }
    Vec3 offset{positionAmplitude.x * Channel(0), positionAmplitude.y * Channel(1),
                positionAmplitude.z * Channel(2)};
    Vec3 angles{rotationAmplitude.x * Channel(3), rotationAmplitude.y * Channel(4),
                rotationAmplitude.z * Channel(5)};
    CameraState out = state;
    // Rotating the offset applies it along the camera's own axes instead of the world's.
    out.position = state.position + state.rotation * (offset * amplitudeGain);
    out.rotation = (state.rotation * Quat::Euler(angles * amplitudeGain)).Normalized();
    return out;
}

}  // namespace Engine
