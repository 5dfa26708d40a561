#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/CameraState.h"

namespace Engine {

class CameraNoise;

// A camera pose the brain of the real camera can take on. The enabled virtual camera with the
// highest priority is live (the most recently enabled among equals); the brain blends to it.
//
// With `follow` set, the camera sits at the target's position plus `followOffset` (world axes),
// reaching it in about `followDamping` seconds (0: at once). With `lookAt` set, it turns to face
// the target; otherwise it keeps its own rotation. The pose is written to its own transform; a
// CameraNoise on the same object shakes the output without moving the transform.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Transform* follow = nullptr;
    Transform* lookAt = nullptr;
    Vec3 followOffset{0, 10, -10};
    float followDamping = 0.0f;
    float fieldOfView = 60.0f;

    static void DeclareFields(FieldTable<VirtualCamera>& f);

    int Priority() const { return priority; }
    void SetPriority(int p) { priority = p; }
    Transform* Follow() const { return follow; }
    void SetFollow(Transform* target) { follow = target; }
    Transform* LookAt() const { return lookAt; }
    void SetLookAt(Transform* target) { lookAt = target; }
    // Makes this camera the most recent among those of its priority.
    void Prioritize();

    // The output after the last update, noise included.
    const CameraState& State() const { return _state; }
    // Moves the camera on by dt seconds (the brain calls it for the live camera). `snap` skips
    // the damping (the first update after going live).
    void UpdateState(float dt, bool snap);
    CameraNoise* Noise() const;

    uint64_t ActivationStamp() const { return _stamp; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // A target is followed only while it exists: the pointer is checked against a weak handle
    // taken when it was first seen.
    struct Guard {
        Transform* seen = nullptr;
        Weak<SceneObject> object;
    };
    static Transform* Alive(Transform*& target, Guard& guard);

    CameraState _state;
    Guard _followGuard;
    Guard _lookAtGuard;
    uint64_t _stamp = 0;
};

}  // namespace Engine
