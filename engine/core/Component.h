#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class SceneObject;
class Transform;
class Collider;
class Runtime;

// Behaviour attached to a scene object. The engine calls the virtual callbacks:
// OnCreate when the object is first active (all objects of an instantiated template or loaded
// scene first, then their OnEnable); OnEnable/OnDisable when the component becomes active and
// enabled or stops being so; Start before the first Update; Update once per frame; LateUpdate
// after every Update; FixedUpdate before each physics step; OnTriggerEnter/Exit after a physics
// step; OnDestroy at the end of the frame in which it was destroyed. An exception from a
// callback is logged and the frame goes on.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& GetSceneObject() const { return *_object; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Runs the routine at once up to its first wait. It stops for good when this component is
    // disabled or destroyed, or with StopRoutine.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions mark the component as having none, so that the engine stops calling it.
    virtual void Update() { _idle |= IdleUpdate; }
    virtual void LateUpdate() { _idle |= IdleLateUpdate; }
    virtual void FixedUpdate() { _idle |= IdleFixedUpdate; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Runtime;
    friend class SceneGraph;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;        // OnCreate ran
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _registered = false;  // in the engine's per-frame lists
    static constexpr std::uint8_t IdleUpdate = 1, IdleLateUpdate = 2, IdleFixedUpdate = 4;
    std::uint8_t _idle = 0;  // the per-frame callbacks its class turned out not to have
};

}  // namespace Engine

#include "engine/core/SceneObject.h"
