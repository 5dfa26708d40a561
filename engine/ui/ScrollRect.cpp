/*
 * Works out the clip rectangle of nested masks, and scrolls content by changing its
 * anchoredPosition. OnBeginDrag records where finger and content started, and OnDrag places the
 * content from those two points while estimating a velocity. After release, Step takes that
 * velocity over to glide, called each frame from LateUpdate. The _dragging flag decides which of
 * the two moves the content, and both use Overshoot to find the way back from beyond an end.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

// Walks from the object to the root and intersects the screen bounds of the enabled masks it
// meets. When it finds none, `clip` keeps whatever the caller had in it.
bool RectMask2D::ClipOf(SceneObject& object, Rect& clip) {
    bool found = false;
    for (SceneObject* o = &object; o; o = o->Parent()) {
        RectMask2D* mask = o->GetComponent<RectMask2D>();
        RectTransform* rect = o->GetComponent<RectTransform>();
        if (mask && rect && mask->Enabled()) {
            Rect r = rect->ScreenBounds();
            if (!found) {
                clip = r;
                found = true;
            } else {  // nested masks: what both let through
                Vec2 lo{std::max(clip.xMin(), r.xMin()), std::max(clip.yMin(), r.yMin())};
                Vec2 hi{std::min(clip.xMax(), r.xMax()), std::min(clip.yMax(), r.yMax())};
                // Masks that do not overlap must give an empty rectangle, not a negative one:
                // spans 0 to 10 and 20 to 30 give lo 20 and hi 10, and the max turns that into 20
                // to 20.
                clip = Rect::MinMax(lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
            }
        }
    }
    return found;
}

void ScrollRect::DeclareFields(FieldTable<ScrollRect>& f) {
    f.Field("content", &ScrollRect::content);
    f.Field("viewport", &ScrollRect::viewport);
    f.Field("horizontal", &ScrollRect::horizontal);
    f.Field("vertical", &ScrollRect::vertical);
    f.Field("movementType", &ScrollRect::movementType);
    f.Field("elasticity", &ScrollRect::elasticity);
    f.Field("inertia", &ScrollRect::inertia);
    f.Field("decelerationRate", &ScrollRect::decelerationRate);
}

RectTransform* ScrollRect::Viewport() {
    return viewport ? viewport : GetComponent<RectTransform>();
}

// Measured in the viewport's space and not the content's, because the content moves during the
// drag and would shift its own reference point.
bool ScrollRect::LocalPoint(const PointerEventData& e, Vec2& out) {
    RectTransform* view = Viewport();
    return view && RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position,
                                                                            nullptr, out);
}

// The result is signed: it is the move that, added to the content's anchoredPosition, brings it
// back to the end it left. With a viewport from 0 to 100 and content from -120 to 80, the far edge
// falls 20 short and the result is 20. A locked axis gives 0.
Vec2 ScrollRect::Overshoot() {
    RectTransform* view = Viewport();
    if (!content || !view) {
        return {0, 0};
    }
    // The content's rectangle in the viewport's space.
    Rect v = view->GetRect();
    // GetRect() lays out first and so updates the Transforms. Both calls have to come before the
    // positions are read below, or an anchoredPosition just written by OnDrag or Step would be
    // measured at its old place.
    Rect c = content->GetRect();
    Vec3 offset3 = content->GetTransform().Position() - view->GetTransform().Position();
    // Dividing by the viewport's scale turns the distance between the pivots into viewport units;
    // a zero scale gives 0 instead of a division by zero.
    Vec3 s = view->GetTransform().LossyScale();
    Vec2 offset{s.x != 0 ? offset3.x / s.x : 0, s.y != 0 ? offset3.y / s.y : 0};
    Rect inView{c.x + offset.x, c.y + offset.y, c.width, c.height};
    auto axis = [](float viewMin, float viewMax, float min, float max) {
        float size = max - min, span = viewMax - viewMin;
        if (size <= span) {
            return viewMax - max;  // shorter than the window: it sits at the top or left edge
        }
        if (min > viewMin) {
            return viewMin - min;
        }
        if (max < viewMax) {
            return viewMax - max;
        }
        return 0.0f;
    };
    float dx = horizontal ? axis(v.xMin(), v.xMax(), inView.xMin(), inView.xMax()) : 0.0f;
    // Vertically, a short list sits at the top.
    float dy = 0;
    if (vertical) {
        float size = inView.height, span = v.height;
        if (size <= span) {
            dy = v.yMax() - inView.yMax();
        } else if (inView.yMax() < v.yMax()) {
            dy = v.yMax() - inView.yMax();
        } else if (inView.yMin() > v.yMin()) {
            dy = v.yMin() - inView.yMin();
        }
    }
    return {dx, dy};
}

// Drops the glide while the drag is still only potential, so OnDrag starts blending its velocity
// from zero.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
    _velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    // From where the finger went down, so that the content keeps under it past the threshold.
    RectTransform* view = Viewport();
    // Failing here leaves _dragging false, so the OnDrag calls that follow do nothing.
    if (!content || !view ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.pressPosition,
                                                                  nullptr, _pointerStart)) {
        return;
    }
    _dragging = true;
    _contentStart = content->anchoredPosition;
    _previous = _contentStart;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    Vec2 local;
    if (!_dragging || !content || !LocalPoint(eventData, local)) {
        return;
    }
    Vec2 delta = local - _pointerStart;
    // Always placed from the start of the drag, not from the last position, so the corrections
    // below never add up from one event to the next.
    Vec2 position = _contentStart + Vec2{horizontal ? delta.x : 0, vertical ? delta.y : 0};
    content->anchoredPosition = position;
    if (movementType != MovementType::Unrestricted) {
        Vec2 over = Overshoot();
        if (movementType == MovementType::Clamped) {
            content->anchoredPosition = content->anchoredPosition + over;
        } else {
            // Past an end the finger pulls with less and less effect.
            Rect v = Viewport()->GetRect();
            // Maps a pull of any length to less than the viewport's size: in a viewport of 100,
            // pulling 100 past the end shows 1 - 1 / 1.55 of 100, about 35. The content is first
            // put back at its end, then let out by this much.
            auto rubber = [](float over, float size) {
                return (1 - 1 / (std::fabs(over) * 0.55f / std::max(size, 1.0f) + 1)) * size *
                       (over < 0 ? -1.0f : 1.0f);
            };
            content->anchoredPosition = content->anchoredPosition + over;
            content->anchoredPosition.x -= rubber(over.x, v.width);
            content->anchoredPosition.y -= rubber(over.y, v.height);
        }
    }
    float dt = Time::UnscaledDeltaTime();
    if (dt > 0) {
        Vec2 now = content->anchoredPosition;
        Vec2 v = (now - _previous) / dt;
        // Smooths the speed over several events: at 60 frames a second the newest sample weighs
        // one sixth, and from 0.1 seconds upward it replaces the old value. With a zero dt,
        // _previous is kept and the movement counts in the next sample.
        _velocity = Vec2::Lerp(_velocity, v, std::min(dt * 10, 1.0f));
        _previous = now;
    }
    onValueChanged.Raise(content->anchoredPosition);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
    // The velocity is left as it is, for Step to glide on with.
    _dragging = false;
}

void ScrollRect::Step(float dt) {
    if (!content || _dragging || dt <= 0) {
        return;
    }
    Vec2 before = content->anchoredPosition;
    Vec2 over = movementType == MovementType::Unrestricted ? Vec2{0, 0} : Overshoot();
    Vec2 position = before;
    for (int axis = 0; axis < 2; ++axis) {
        float& p = axis == 0 ? position.x : position.y;
        float& v = axis == 0 ? _velocity.x : _velocity.y;
        float o = axis == 0 ? over.x : over.y;
        if (movementType == MovementType::Elastic && o != 0) {
            // Spring back: most of the way within `elasticity` seconds.
            float k = 1 - std::exp(-dt * 4.6f / std::max(elasticity, 1e-3f));
            p += o * k;
            v = 0;
        } else if (inertia) {
            // Raising the rate to dt makes the loss per second the same at any frame rate. The
            // decay alone would never reach zero, so speeds below one unit per second are cut off.
            v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < 1) {
                v = 0;
            }
            p += v * dt;
        } else {
            v = 0;
        }
    }
    content->anchoredPosition = position;
    if (movementType == MovementType::Clamped) {
        // Overshoot() now measures the position just written, so a glide past the end is undone
        // within the same step.
        content->anchoredPosition = content->anchoredPosition + Overshoot();
    }
    // Content at rest raises no event.
    if (!(content->anchoredPosition == before)) {
        onValueChanged.Raise(content->anchoredPosition);
    }
}

void ScrollRect::LateUpdate() {
    Step(Time::UnscaledDeltaTime());
}

}  // namespace Engine::UI
