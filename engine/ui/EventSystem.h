#pragma once

#include <deque>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"

namespace Engine::UI {

class Canvas;
class Graphic;

// Routes pointers to the user interface. A press goes to the top-most raycast target under the
// pointer, among the enabled root canvases: the nearest object from it upwards with an active
// pointer-down handler takes the press (or, without one, the nearest click handler), and the
// nearest drag handler takes the drag. The pointer keeps both until it is released, wherever it
// moves. Moving past the drag threshold begins the drag (a drag that goes to another object
// than the press ends the press without a click). The release goes to the press target, and a
// click follows when it is released over the same click handler.
//
// The input step feeds it from the engine's Input service when there is one; tests and other
// sources call Pointer() directly. Handlers that throw are logged and the event goes on.
class EventSystem {
public:
    EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The running engine's.
    static EventSystem& Instance();

    // Movement (in screen pixels) after which a press turns into a drag.
    float pixelDragThreshold = 10.0f;

    // One change of a pointer. True when the user interface took it: a press on a raycast
    // target, a pointer held by one, or a handler that used the event.
    bool Pointer(int pointerId, Vec2 screenPosition, PointerPhase phase, bool canceled = false);
    bool Pointer(const PointerEvent& event) {
        return Pointer(event.pointerId, event.position, event.phase, event.canceled);
    }
    // Lifts every pointer that is down as canceled (no clicks).
    void CancelAll();

    // The top-most raycast target under a screen point, or null.
    Graphic* Raycast(Vec2 screenPosition);
    // Every raycast target under the point, top-most first.
    void RaycastAll(Vec2 screenPosition, std::vector<Graphic*>& out);
    bool IsPointerOverUi(Vec2 screenPosition) { return Raycast(screenPosition) != nullptr; }

    bool IsPointerDown(int pointerId) const;
    // The state of a pointer that is down, or null.
    const PointerEventData* FindPointer(int pointerId) const;

    // Takes pointer events from `input` from now on (done by itself at the input step when the
    // engine has an Input service).
    void Connect(Input& input);

private:
    PointerEventData& Record(int pointerId);
    PointerEventData* Find(int pointerId);
    void Press(PointerEventData& data);
    void Move(PointerEventData& data);
    void Release(PointerEventData& data);

    std::deque<PointerEventData> _pointers;  // never shrinks: records are reused
    std::vector<Canvas*> _canvases;
    Input* _input = nullptr;
    Subscription _inputStep;
    Subscription _pointerEvents;
};

}  // namespace Engine::UI
