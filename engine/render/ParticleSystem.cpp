/*
 * Emits particles and moves them step by step. LateUpdate passes a time delta to Simulate, which
 * first ages and moves the living particles, then spends the delta on the start delay and on
 * emission cycles. EmitBetween turns a slice of a cycle into counts, and EmitOne draws the start
 * values of one particle. Play resets the emission state and Stop ends emission, while living
 * particles run on unless cleared. Random draws share one generator, which EnsureSeeded must
 * prepare first.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

namespace Engine {
namespace {

// Keeps a cycle longer than zero, so that the loop in Simulate makes progress when the duration is
// 0.
constexpr float MinimumDuration = 0.05f;
constexpr float Gravity = 9.81f;

// Calls f on every particle system of `object` and, with `recurse`, of its active descendants,
// until f returns true. Returns whether one did.
template <typename F>
bool Visit(const SceneObject& object, bool recurse, F&& f) {
    for (const auto& c : object.Components()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(c.get()); system && !c->IsDestroyed()) {
            if (f(*system)) {
                return true;
            }
        }
    }
    if (recurse) {
        for (const auto& child : object.Children()) {
            // An inactive child hides its whole subtree. The object the visit starts from is not
            // tested for being active.
            if (child->ActiveSelf() && !child->IsDestroyed() && Visit(*child, true, f)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void ParticleBurst::DeclareFields(FieldTable<ParticleBurst>& f) {
    f.Field("time", &ParticleBurst::time);
    f.Field("count", &ParticleBurst::count);
    f.Field("cycles", &ParticleBurst::cycles);
    f.Field("interval", &ParticleBurst::interval);
}

void ParticleSystem::DeclareFields(FieldTable<ParticleSystem>& f) {
    f.Field("duration", &ParticleSystem::duration);
    f.Field("looping", &ParticleSystem::looping);
    f.Field("playOnAwake", &ParticleSystem::playOnAwake);
    f.Field("startDelay", &ParticleSystem::startDelay);
    f.Field("startLifetime", &ParticleSystem::startLifetime);
    f.Field("startSpeed", &ParticleSystem::startSpeed);
    f.Field("startSize", &ParticleSystem::startSize);
    f.Field("startRotation", &ParticleSystem::startRotation);
    f.Field("startColor", &ParticleSystem::startColor);
    f.Field("endColor", &ParticleSystem::endColor);
    f.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    f.Field("gravityModifier", &ParticleSystem::gravityModifier);
    f.Field("drag", &ParticleSystem::drag);
    f.Field("simulationSpace", &ParticleSystem::simulationSpace);
    f.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    f.Field("maxParticles", &ParticleSystem::maxParticles);
    f.Field("randomSeed", &ParticleSystem::randomSeed);
    f.Field("rateOverTime", &ParticleSystem::rateOverTime);
    f.Field("bursts", &ParticleSystem::bursts);
    f.Field("shape", &ParticleSystem::shape);
    f.Field("shapeRadius", &ParticleSystem::shapeRadius);
    f.Field("shapeAngle", &ParticleSystem::shapeAngle);
    f.Field("renderMode", &ParticleSystem::renderMode);
}

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    Visit(GetSceneObject(), withChildren, [&](ParticleSystem& s) {
        f(s);
        return false;
    });
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) {
        // A system that already emits is left alone, so a repeated Play does not restart its
        // cycle.
        if (s._emitting) {
            return;
        }
        s.EnsureSeeded();
        s._emitting = true;
        s._time = 0;
        s._delay = std::max(s.startDelay.Pick(s._random), 0.0f);
        s._emitCarry = 0;
        s._burstsFired.assign(s.bursts.size(), 0);
        // The clamp stops a negative limit from turning into a huge size. Above 1024 the vector
        // grows as needed.
        s._particles.reserve(static_cast<size_t>(std::clamp(s.maxParticles, 0, 1024)));
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) {
        s._emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
            s._particles.clear();
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s._particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // Only systems that run can be alive: a disabled one is stopped and cleared.
    return Visit(GetSceneObject(), withChildren, [](const ParticleSystem& s) {
        return s.IsActiveAndEnabled() && (s._emitting || !s._particles.empty());
    });
}

void ParticleSystem::Emit(int count) {
    // Emit may be called without Play, so the generator may still be unseeded here.
    EnsureSeeded();
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

void ParticleSystem::EnsureSeeded() {
    if (!_seeded) {
        // A randomSeed of 0 asks the RenderWorld for a seed. Seeding is skipped once done, so a
        // second Play continues the random sequence and does not repeat it.
        _random.Seed(randomSeed != 0 ? randomSeed : RenderWorld::Instance().NextSeed());
        _seeded = true;
    }
}

Vec3 ParticleSystem::RandomUnitVector() {
    // An even z with an even angle covers the sphere evenly, without crowding at the poles. For z
    // = 0.6 the circle's radius is 0.8. The max guards the root against rounding below zero.
    float z = _random.Range(-1.0f, 1.0f);
    float a = _random.Range(0.0f, 2.0f * Mathf::Pi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

void ParticleSystem::EmitOne() {
    // At the limit the new particle is dropped, not queued for later.
    if (static_cast<int>(_particles.size()) >= maxParticles) {
        return;
    }
    float lifetime = startLifetime.Pick(_random);
    // Written as a negation so that NaN is rejected too.
    if (!(lifetime > 0.0f)) {
        return;  // a particle that never lives is not emitted
    }
    Vec3 position, direction;
    switch (shape) {
        case ParticleShape::Point:
            direction = RandomUnitVector();
            break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            direction = RandomUnitVector();
            if (shape == ParticleShape::Hemisphere) {
                direction.z = std::fabs(direction.z);
            }
            // The cube root spreads the particles evenly through the volume; without it they would
            // crowd at the center. A draw of 0.125 lands at half the radius.
            position = direction * (shapeRadius * std::cbrt(_random.Value()));
            break;
        case ParticleShape::Cone: {
            Vec2 d = _random.InsideUnitCircle();
            // The clamp keeps the tangent finite near 90 degrees. Directions tilt with distance
            // from the axis: straight ahead at the center, by the full angle at the rim.
            float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            position = {d.x * shapeRadius, d.y * shapeRadius, 0};
            direction = Vec3(d.x * spread, d.y * spread, 1.0f).Normalized();
            break;
        }
        case ParticleShape::Circle: {
            Vec2 d = _random.InsideUnitCircle();
            position = {d.x * shapeRadius, 0, d.y * shapeRadius};
            direction = Vec3(d.x, 0, d.y).Normalized();
            // A point at the very center has no outward direction, so it gets a fixed one.
            if (direction.IsApproximatelyZero()) {
                direction = Vec3::Forward();
            }
            break;
        }
    }
    Particle p;
    p.velocity = direction * startSpeed.Pick(_random);
    p.position = position;
    p.lifetime = lifetime;
    p.startSize = startSize.Pick(_random);
    p.rotation = startRotation.Pick(_random);
    // World particles are placed once, here, and no longer follow the object. The velocity is only
    // rotated, so the object's scale does not change the speed.
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(position);
        p.velocity = t.Rotation() * p.velocity;
    }
    _particles.push_back(p);
}

void ParticleSystem::EmitBetween(float from, float to) {
    // The fraction of a particle is carried over. At 10 per second and steps of 0.016 the carry
    // grows by 0.16; the seventh step reaches 1.12, emits one and keeps 0.12.
    _emitCarry += std::max(rateOverTime, 0.0f) * (to - from);
    if (_emitCarry >= 1.0f) {
        auto n = static_cast<int>(_emitCarry);
        _emitCarry -= static_cast<float>(n);
        Emit(n);
    }
    // The list may have changed since Play. Resizing keeps the counts at existing positions and
    // starts added ones at 0.
    if (_burstsFired.size() != bursts.size()) {
        _burstsFired.resize(bursts.size(), 0);
    }
    for (size_t i = 0; i < bursts.size(); ++i) {
        const ParticleBurst& burst = bursts[i];
        int cycles = std::max(burst.cycles, 1);
        // A long slice can fire several repeats: with time 0, interval 0.1, 3 cycles and an end at
        // 0.25, those at 0, 0.1 and 0.2 fire together. The fired count, not the slice's start,
        // prevents repeats.
        while (_burstsFired[i] < cycles) {
            float at =
                burst.time + static_cast<float>(_burstsFired[i]) * std::max(burst.interval, 0.0f);
            // The end is exclusive: a burst exactly on it waits for the next slice.
            if (at >= to) {
                break;
            }
            ++_burstsFired[i];
            Emit(burst.count);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0.0f)) {
        return;
    }
    // Existing particles first, so that new ones start where they are emitted.
    Vec3 gravity = Vec3::Down() * (Gravity * gravityModifier);
    if (simulationSpace == ParticleSimulationSpace::Local) {
        // Gravity is turned into the object's space, so that local particles still fall down in
        // the world when the object is tilted.
        gravity = GetTransform().Rotation().Inverse() * gravity;
    }
    // The floor at 0 stops strong drag in a long step from reversing the motion. Drag 2 over 0.1
    // seconds keeps 0.8 of the velocity.
    float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle takes the freed slot, and the index stays so that it is updated in
            // this step too. Removal is cheap but does not preserve order.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!_emitting) {
        return;
    }
    float remaining = dt;
    if (_delay > 0.0f) {
        // Time left after the delay is emitted in the same step: a delay of 0.3 in a step of 0.5
        // leaves 0.2.
        float used = std::min(_delay, remaining);
        _delay -= used;
        remaining -= used;
    }
    float cycle = std::max(duration, MinimumDuration);
    // One step may cross cycle ends: at 0.9 of a 1 second loop, a step of 0.3 splits into 0.1 and
    // 0.2. The guard bounds the work for a huge delta, and time beyond it is dropped.
    for (int guard = 0; remaining > 0.0f && _emitting && guard < 10000; ++guard) {
        // The outer max covers a duration lowered below the current time: the slice is then empty
        // and the cycle ends.
        float step = std::max(0.0f, std::min(remaining, cycle - _time));
        EmitBetween(_time, _time + step);
        _time += step;
        remaining -= step;
        // Frame deltas add up with rounding: a hair short of the end is the end.
        if (_time >= cycle - 1e-5f) {
            if (looping) {
                _time = 0;
                // Without this reset the bursts would fire in the first cycle only. The emission
                // carry is kept, so the rate stays even across the wrap.
                std::fill(_burstsFired.begin(), _burstsFired.end(), 0);
            } else {
                _time = cycle;
                _emitting = false;
            }
        }
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World
               ? p.position
               : GetTransform().TransformPoint(p.position);
}

float ParticleSystem::Size(const Particle& p) const {
    // An empty curve leaves the start size unchanged.
    float scale = sizeOverLifetime.Empty() ? 1.0f : sizeOverLifetime.Evaluate(p.NormalizedAge());
    return p.startSize * scale;
}

Color ParticleSystem::ParticleColor(const Particle& p) const {
    return endColor ? Color::Lerp(startColor, *endColor, p.NormalizedAge()) : startColor;
}

void ParticleSystem::OnEnable() {
    RenderWorld::Instance().Add(*this);
    if (playOnAwake) {
        // Children are left out because their systems start themselves when enabled.
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    RenderWorld::Instance().Remove(*this);
    // Clearing here means that a system enabled again starts with no old particles, and that Play
    // is not ignored as already emitting.
    _emitting = false;
    _particles.clear();
}

void ParticleSystem::LateUpdate() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

}  // namespace Engine
