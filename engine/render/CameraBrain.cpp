/*
 * Chooses a live virtual camera each LateUpdate, advances it, and writes its pose, or a blend
 * toward it, to this object's transform and Camera. The last written state is kept in _output,
 * which also serves as the starting point of the next blend. With no live camera the transform is
 * left alone.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/VirtualCamera.h"

namespace Engine {

void CameraBrain::DeclareFields(FieldTable<CameraBrain>& f) {
    f.Field("blendTime", &CameraBrain::blendTime);
    f.Field("blendStyle", &CameraBrain::blendStyle);
    f.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

VirtualCamera* CameraBrain::HighestPriority() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : RenderWorld::Instance().VirtualCameras()) {
        if (v->IsDestroyed()) {
            continue;
        }
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->ActivationStamp() > best->ActivationStamp())) {
            best = v;
        }
    }
    return best;
}

float CameraBrain::Ease(float t) const {
    t = Mathf::Clamp01(t);
    switch (blendStyle) {
        case CameraBlendStyle::Cut:
            return 1.0f;
        case CameraBlendStyle::Linear:
            return t;
        case CameraBlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

void CameraBrain::LateUpdate() {
    ManualUpdate(ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* live = HighestPriority();
    VirtualCamera* previous = _active.Get();
    // The second test also counts as a change the case where the raw pointer matches but Get()
    // yields null.
    bool changed = live != _active.Raw() || (live && !previous);
    if (changed) {
        _active.Reset(live);
        if (live) {
            bool cut = !_hasOutput || blendTime <= 0.0f || blendStyle == CameraBlendStyle::Cut;
            _blending = !cut;
            // Starting from the last output rather than the previous camera's pose lets a change
            // in mid-blend go on without a jump.
            _blendFrom = _output;
            _blendElapsed = 0.0f;
            _blendDuration = blendTime;
            // The new camera gets its update here with a zero step, so the regular one below is
            // skipped for this frame.
            live->UpdateState(0.0f, true);
        }
        // Handlers run before the transform moves, and also when the live camera has become null.
        CameraActivated.RaiseSafe(live, previous);
    }
    if (!live) {
        return;  // the camera stays where it is
    }
    if (!changed) {
        live->UpdateState(dt, false);
    }
    CameraState target = live->State();
    if (_blending) {
        _blendElapsed += dt;
        // With a duration of 2 and 0.5 elapsed, t is 0.25, which EaseInOut turns into 0.15625. The
        // end of the blend is judged by the uneased t.
        float t = _blendDuration > 0 ? _blendElapsed / _blendDuration : 1.0f;
        _output = CameraState::Lerp(_blendFrom, target, Ease(t));
        if (t >= 1.0f) {
            _blending = false;
        }
    } else {
        _output = target;
    }
    _hasOutput = true;
    GetTransform().SetPositionAndRotation(_output.position, _output.rotation);
    if (Camera* camera = GetComponent<Camera>()) {
        camera->fieldOfView = _output.fieldOfView;
    }
}

}  // namespace Engine
