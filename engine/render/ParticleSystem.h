#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/FloatRange.h"
#include "engine/render/Material.h"

namespace Engine {

// Where new particles start and which way they fly, in the system's own axes.
// Point: at the origin, in any direction. Sphere: inside the sphere, outwards. Hemisphere: the
// forward (+Z) half of it. Cone: from a disc of `shapeRadius` on the XY plane, along +Z, spread
// out by `shapeAngle` degrees at the rim. Circle: inside a disc on the ground plane (XZ),
// outwards along the ground.
enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Circle };
// Local: particles move with the system's transform. World: they stay where they were emitted.
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
    int cycles = 1;  // how many times it repeats in a cycle
    float interval = 0.01f;

    static void DeclareFields(FieldTable<ParticleBurst>& f);
};

struct Particle {
    Vec3 position;  // in the simulation space
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float rotation = 0;  // degrees about the view axis

    float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

// Emits, moves and ages particles, simulated once a frame after the updates (so it runs the same
// headless as with a window). A system is alive while it is emitting or any of its particles
// lives; Play, Stop, Clear and IsAlive include the systems on child objects unless told not to.
//
// A cycle lasts `duration` seconds: continuous emission at `rateOverTime` particles a second plus
// the bursts at their times. A looping system starts a new cycle at the end of each; one that
// does not loop stops emitting after one cycle and dies with its last particle.
class ParticleSystem : public Component {
public:
    // Main settings.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startDelay = 0.0f;
    FloatRange startLifetime = 5.0f;
    FloatRange startSpeed = 5.0f;
    FloatRange startSize = 1.0f;
    FloatRange startRotation = 0.0f;
    Color startColor = Color::White();
    // When set, the colour moves from startColor to this over each particle's life.
    std::optional<Color> endColor;
    // Multiplies the size over the particle's life (time 0..1); empty: constant.
    Curve sizeOverLifetime;
    float gravityModifier = 0.0f;
    // Velocity lost per second, as a fraction (0: none).
    float drag = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    // 0: a seed of its own.
    uint32_t randomSeed = 0;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;
    // Drawing: camera-facing soft discs; Additive glows, Transparent blends by alpha.
    RenderMode renderMode = RenderMode::Additive;

    static void DeclareFields(FieldTable<ParticleSystem>& f);

    // Starts emitting from the beginning of a cycle; a system already emitting goes on as it is.
    void Play(bool withChildren = true);
    // Stops emitting; the particles live on unless told to clear them.
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every particle at once (emission goes on).
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool IsAlive(bool withChildren = true) const;
    bool IsEmitting() const { return _emitting; }
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    std::span<const Particle> Particles() const { return _particles; }
    // Seconds into the current cycle.
    float Time() const { return _time; }

    Vec3 WorldPosition(const Particle& p) const;
    float Size(const Particle& p) const;
    Color ParticleColor(const Particle& p) const;

    // Advances the simulation by dt seconds (LateUpdate does it with the frame's delta).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    template <typename F>
    void ForEach(bool withChildren, F&& f);
    void EmitBetween(float from, float to);
    void EmitOne();
    void EnsureSeeded();
    Vec3 RandomUnitVector();

    std::vector<Particle> _particles;
    std::vector<int> _burstsFired;
    Random _random;
    bool _seeded = false;
    bool _emitting = false;
    float _time = 0;
    float _delay = 0;
    float _emitCarry = 0;
};

}  // namespace Engine

template <>
struct Engine::EnumNames<Engine::ParticleShape> {
    static constexpr std::array<std::pair<std::string_view, Engine::ParticleShape>, 5> values{{
        {"Point", Engine::ParticleShape::Point},
        {"Sphere", Engine::ParticleShape::Sphere},
        {"Hemisphere", Engine::ParticleShape::Hemisphere},
        {"Cone", Engine::ParticleShape::Cone},
        {"Circle", Engine::ParticleShape::Circle},
    }};
};
template <>
struct Engine::EnumNames<Engine::ParticleSimulationSpace> {
    static constexpr std::array<std::pair<std::string_view, Engine::ParticleSimulationSpace>, 2>
        values{{
            {"Local", Engine::ParticleSimulationSpace::Local},
            {"World", Engine::ParticleSimulationSpace::World},
        }};
};
