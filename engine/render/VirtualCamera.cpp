/*
 * Computes a virtual camera's pose from its optional follow and look-at targets. OnEnable joins
 * the render world and seeds the state; UpdateState then moves the transform, turns it and derives
 * the output state, with noise applied last. Both targets pass through Alive before they are used.
 */
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

void VirtualCamera::DeclareFields(FieldTable<VirtualCamera>& f) {
    f.Field("priority", &VirtualCamera::priority);
    f.Field("follow", &VirtualCamera::follow);
    f.Field("lookAt", &VirtualCamera::lookAt);
    f.Field("followOffset", &VirtualCamera::followOffset);
    f.Field("followDamping", &VirtualCamera::followDamping);
    f.Field("fieldOfView", &VirtualCamera::fieldOfView);
}

void VirtualCamera::OnEnable() {
    // Called for the side effect: the weak handles are taken now, so a target destroyed before the
    // first update is still noticed.
    Alive(follow, _followGuard);
    Alive(lookAt, _lookAtGuard);
    auto& world = RenderWorld::Instance();
    _stamp = world.NextStamp();
    world.Add(*this);
    const Transform& t = GetTransform();
    // Gives State() a usable pose before the first update.
    _state = {t.Position(), t.Rotation(), fieldOfView};
}

void VirtualCamera::OnDisable() {
    RenderWorld::Instance().Remove(*this);
}

void VirtualCamera::Prioritize() {
    _stamp = RenderWorld::Instance().NextStamp();
}

CameraNoise* VirtualCamera::Noise() const {
    CameraNoise* noise = GetComponent<CameraNoise>();
    return noise && noise->Enabled() ? noise : nullptr;
}

Transform* VirtualCamera::Alive(Transform*& target, Guard& guard) {
    // A changed pointer is dereferenced here to take its handle, so a newly set target must still
    // exist at this point.
    if (target != guard.seen) {
        guard.seen = target;
        guard.object.Reset(target ? &target->GetSceneObject() : nullptr);
    }
    if (target && !guard.object.Get()) {
        // Destroyed: let go of it rather than keep a pointer to freed memory.
        target = nullptr;
        // `target` is a reference, so the public field itself becomes null; `seen` is cleared to
        // match.
        guard.seen = nullptr;
    }
    return target;
}

void VirtualCamera::UpdateState(float dt, bool snap) {
    Transform& t = GetTransform();
    Vec3 position = t.Position();
    if (Alive(follow, _followGuard)) {
        Vec3 goal = follow->Position() + followOffset;
        if (snap || followDamping <= 0.0f) {
            position = goal;
        } else {
            // About 99 % of the way in `followDamping` seconds, whatever the frame rate.
            float k = 1.0f - std::exp(-4.6f * dt / followDamping);
            // With damping 0.5 and dt 0.1, k is about 0.6. Two steps of 0.05 leave the same
            // remainder for a resting goal, since the exponentials multiply.
            position = position + (goal - position) * k;
        }
        t.SetPosition(position);
    }
    if (Alive(lookAt, _lookAtGuard)) {
        // Aims from the damped position, not the goal. A target at the camera's own position gives
        // no direction, so the rotation stays.
        Vec3 toTarget = lookAt->Position() - position;
        if (!toTarget.IsApproximatelyZero()) {
            t.SetRotation(Quat::LookRotation(toTarget));
        }
    }
    CameraState raw{position, t.Rotation(), fieldOfView};
    CameraNoise* noise = Noise();
    _state = noise ? noise->Apply(raw, dt) : raw;
}

}  // namespace Engine
