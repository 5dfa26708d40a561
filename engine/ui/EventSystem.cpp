/*
 * Turns each change of a pointer into handler calls on the scene objects under it. Pointer() looks
 * up the record of the pointer's id and passes it to Press, Move or Release. Press chooses the
 * receivers by casting through the root canvases and climbing from the hit object, then keeps them
 * in the record as weak references. Move and Release read them back from there, so an object
 * destroyed in between simply gets no call. Handlers run inside these calls, so the order in which
 * the record's fields are set decides what a handler sees.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTree.h"

namespace Engine::UI {
namespace {

// A disabled component does not count, so a search passes over its object to the ancestors: a
// press on a disabled Button can land on a handler further up.
template <typename I>
bool HasHandler(const SceneObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return false;
    }
    for (const auto& c : object.Components()) {
        if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) {
            return true;
        }
    }
    return false;
}

// The object itself or its nearest ancestor with an active handler of kind I.
template <typename I>
SceneObject* FindHandlerObject(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->Parent()) {
        if (HasHandler<I>(*o)) {
            return o;
        }
    }
    return nullptr;
}

// Calls every active handler of kind I on `target`; a handler that throws is logged.
template <typename I, typename Call>
void Send(SceneObject* target, Call&& call) {
    if (!target) {
        return;
    }
    const auto& components = target->Components();
    // A handler may add components to the target while this runs. An index with the size read each
    // round copes with a list that grows, where iterators could dangle.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // Tested just before each call, so a component that an earlier handler disabled or
        // destroyed is skipped.
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) {
            continue;
        }
        if (auto* handler = dynamic_cast<I*>(c)) {
            // Caught per handler, so the other components still get the event and the caller goes
            // on to finish its record. Only exceptions derived from std::exception stop here.
            try {
                call(*handler);
            } catch (const std::exception& e) {
                Log::Exception(e);
            }
        }
    }
}

bool Hits(Graphic& graphic, const Affine2& toScreen, RectTransform* rect, Vec2 screenPoint) {
    if (!rect || !graphic.raycastTarget || !graphic.Enabled() || graphic.IsDestroyed()) {
        return false;
    }
    // A transform flattened to zero scale has no inverse; such a graphic covers no area and counts
    // as missed.
    auto inverse = toScreen.Inverse();
    if (!inverse) {
        return false;
    }
    // The rectangle is tested in the graphic's own space. With a scale of 2 and an offset of (100,
    // 50), the screen point (140, 90) becomes (20, 20).
    Vec2 local = inverse->Apply(screenPoint);
    if (!rect->LaidOutRect().Contains(local) || !graphic.IsRaycastLocationValid(local)) {
        return false;
    }
    // A row scrolled out of its list's window cannot be tapped.
    Rect clip;
    // The clip is in screen pixels, so it is compared with the screen point and not with `local`.
    // When ClipOf returns false no clip applies and the hit stands.
    return !RectMask2D::ClipOf(graphic.GetSceneObject(), clip) || clip.Contains(screenPoint);
}

}  // namespace

EventSystem::EventSystem() {
    Runtime& runtime = Runtime::Instance();
    if (Input* input = runtime.FindService<Input>()) {
        Connect(*input);
    }
    // An Input service made later is picked up at the next input step.
    _inputStep = runtime.InputStep.Subscribe([this, &runtime] {
        // Once an input is connected, by this step or by a direct call to Connect, the search
        // ends.
        if (!_input) {
            if (Input* input = runtime.FindService<Input>()) {
                Connect(*input);
            }
        }
    });
}

EventSystem& EventSystem::Instance() {
    return Runtime::Instance().Service<EventSystem>();
}

void EventSystem::Connect(Input& input) {
    _input = &input;
    _pointerEvents = input.OnPointer.Subscribe([this](const PointerEvent& e) { Pointer(e); });
}

// Casts without an early exit, because the last hit found is the one on top. `_canvases` is
// scratch space refilled by each cast, so a graphic's hit test must not start another cast.
Graphic* EventSystem::Raycast(Vec2 screenPosition) {
    Canvas::RootCanvases(_canvases);
    Graphic* top = nullptr;
    for (Canvas* canvas : _canvases) {
        Detail::Walk(*canvas,
                     [&](SceneObject& object, const Affine2& toScreen, RectTransform* rect) {
                         for (const auto& component : object.Components()) {
                             auto* graphic = dynamic_cast<Graphic*>(component.get());
                             if (graphic && Hits(*graphic, toScreen, rect, screenPosition)) {
                                 top = graphic;  // later in draw order lies on top
                             }
                         }
                     });
    }
    return top;
}

void EventSystem::RaycastAll(Vec2 screenPosition, std::vector<Graphic*>& out) {
    out.clear();
    Canvas::RootCanvases(_canvases);
    for (Canvas* canvas : _canvases) {
        Detail::Walk(*canvas,
                     [&](SceneObject& object, const Affine2& toScreen, RectTransform* rect) {
                         for (const auto& component : object.Components()) {
                             auto* graphic = dynamic_cast<Graphic*>(component.get());
                             if (graphic && Hits(*graphic, toScreen, rect, screenPosition)) {
                                 out.push_back(graphic);
                             }
                         }
                     });
    }
    // Hits were gathered back to front: panel, button, label becomes label, button, panel.
    std::reverse(out.begin(), out.end());
}

// Matches only pointers that are down. Lifted records keep their old id, which must not be
// mistaken for a live press.
PointerEventData* EventSystem::Find(int pointerId) {
    for (auto& p : _pointers) {
        if (p._down && p.pointerId == pointerId) {
            return &p;
        }
    }
    return nullptr;
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
    return const_cast<EventSystem*>(this)->Find(pointerId);
}

bool EventSystem::IsPointerDown(int pointerId) const {
    return FindPointer(pointerId) != nullptr;
}

PointerEventData& EventSystem::Record(int pointerId) {
    if (PointerEventData* p = Find(pointerId)) {
        return *p;
    }
    // A lifted record still holds values of its last press; Pointer and Press reset them before
    // handlers see it.
    for (auto& p : _pointers) {
        if (!p._down) {
            p.pointerId = pointerId;
            return p;
        }
    }
    // Growing a deque at its end leaves references to its elements valid, so a handler may press
    // another pointer while Press or Move still holds its own record.
    PointerEventData& p = _pointers.emplace_back();
    p.pointerId = pointerId;
    return p;
}

bool EventSystem::Pointer(int pointerId, Vec2 screenPosition, PointerPhase phase, bool canceled) {
    if (phase == PointerPhase::Down) {
        PointerEventData& data = Record(pointerId);
        if (data._down) {
            // Down again without an up: the old press ends without a click.
            data.canceled = true;
            // Runs before the new position is stored, so the old press ends where the pointer was
            // last seen.
            Release(data);
        }
        data.position = screenPosition;
        data.pressPosition = screenPosition;
        data.delta = {0, 0};
        data.canceled = false;
        data._used = false;
        Press(data);
        // A raycast target without handlers still takes the press, so a plain panel blocks what
        // lies behind it.
        return data._hit.Exists() || data._used;
    }
    PointerEventData* data = Find(pointerId);
    if (!data) {
        return false;  // hovering, or a release of a press never seen
    }
    // Needs the old position, so it comes before the overwrite: from (100, 200) to (104, 197)
    // gives (4, -3).
    data->delta = screenPosition - data->position;
    data->position = screenPosition;
    data->canceled = phase == PointerPhase::Up && canceled;
    data->_used = false;
    // Read before the dispatch, since Release clears both targets and would make every release
    // look untaken.
    bool held = data->_press.Exists() || data->_drag.Exists();
    if (phase == PointerPhase::Move) {
        Move(*data);
    } else {
        Release(*data);
    }
    return held || data->_used;
}

void EventSystem::Press(PointerEventData& data) {
    // Set before any handler runs, so IsPointerDown is already true inside them and Record cannot
    // hand this record to another pointer.
    data._down = true;
    data._eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data._press.Reset();
    data._drag.Reset();
    Graphic* graphic = Raycast(data.position);
    SceneObject* hit = graphic ? &graphic->GetSceneObject() : nullptr;
    data._hit.Reset(hit);
    // The record stays down without targets, so later moves and the release reach nobody and
    // Pointer returns false for them.
    if (!hit) {
        return;
    }
    SceneObject* down = FindHandlerObject<IPointerDownHandler>(hit);
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Stored after the send, so PressTarget() is still null inside OnPointerDown.
    data._press.Reset(down ? down : FindHandlerObject<IPointerClickHandler>(hit));
    SceneObject* drag = FindHandlerObject<IDragHandler>(hit);
    data._drag.Reset(drag);
    Send<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Move(PointerEventData& data) {
    SceneObject* drag = data.DragTarget();
    if (drag && !data.dragging) {
        float threshold = pixelDragThreshold;
        // Measured from the press, so slow movement adds up. With a threshold of 10, an offset of
        // (6, 8) gives 100 >= 100 and starts the drag; (6, 7) gives 85 and does not.
        bool start = !data.useDragThreshold ||
                     (data.position - data.pressPosition).SqrMagnitude() >= threshold * threshold;
        if (start) {
            Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
            SceneObject* press = data.PressTarget();
            // When one object takes both press and drag, the press is kept, and a release over it
            // can still click.
            if (press && press != drag) {
                // The drag belongs to another object (a list under a button): no click.
                Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                data._eligibleForClick = false;
                data._press.Reset();
            }
        }
    }
    // The move that begins a drag also sends OnDrag. The target is read again because OnBeginDrag
    // may have destroyed it.
    if (data.dragging) {
        Send<IDragHandler>(data.DragTarget(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

// Sends up, then click, then end of drag, and clears the record last so that handlers can still
// read its targets. A canceled release skips only the click.
void EventSystem::Release(PointerEventData& data) {
    Send<IPointerUpHandler>(data.PressTarget(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Cast after the up handlers, so anything they hid or moved counts in the choice of the click.
    Graphic* graphic = Raycast(data.position);
    SceneObject* hit = graphic ? &graphic->GetSceneObject() : nullptr;
    data._hit.Reset(hit);
    SceneObject* press = data.PressTarget();
    // Both ends climb to the click handler: pressing a button's label and releasing over its icon
    // still clicks the button. A null `hit` finds no handler and never equals `press`.
    if (!data.canceled && data._eligibleForClick && press &&
        FindHandlerObject<IPointerClickHandler>(hit) == press) {
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        Send<IEndDragHandler>(data.DragTarget(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data._down = false;
    data.dragging = false;
    data._eligibleForClick = false;
    data._press.Reset();
    data._drag.Reset();
}

void EventSystem::CancelAll() {
    for (auto& p : _pointers) {
        if (p._down) {
            p.canceled = true;
            p._used = false;
            Release(p);
        }
    }
}

}  // namespace Engine::UI
