#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Engine::UI {

// One pointer as the event system sees it, handed to the handlers of each of its events.
class PointerEventData {
public:
    int pointerId = 0;
    Vec2 position;       // screen pixels, origin lower-left
    Vec2 delta;          // since the pointer's previous event
    Vec2 pressPosition;  // where it went down
    // An up that is not a release (the window lost focus, the pointer was taken away).
    bool canceled = false;
    bool dragging = false;
    // Off: every move after the press is a drag, however small. A handler may turn it off in
    // OnInitializePotentialDrag.
    bool useDragThreshold = true;

    // The raycast target under the pointer at its press and at its release, the object that
    // took the press, the object that takes the drag (each null when none or gone).
    SceneObject* Hit() const { return _hit.Get(); }
    SceneObject* PressTarget() const { return _press.Get(); }
    SceneObject* DragTarget() const { return _drag.Get(); }

    // Marks the event as taken by its handler.
    void Use() { _used = true; }
    bool Used() const { return _used; }

private:
    friend class EventSystem;
    Weak<SceneObject> _hit;
    Weak<SceneObject> _press;
    Weak<SceneObject> _drag;
    bool _used = false;
    bool _down = false;
    bool _eligibleForClick = false;
};

// Handlers are components (or interfaces of components) on the hit object or on its nearest
// ancestor that has an active and enabled one.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Pressed and released over the same object, without a drag that moved to another one.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Told at the press that a drag may follow.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace Engine::UI
