/*
 * Keeps a number within a range and translates it both ways: into anchors for the fill and the
 * handle, and from a pointer position back into a value. Presses and drags go through
 * SetFromPointer to SetNormalizedValue and on to Set, the one place that stores the value and
 * raises the event. UpdateVisuals also runs each frame, so a `value` written directly shows up,
 * but without an event.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {
namespace {
float& AxisOf(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

void Slider::DeclareFields(FieldTable<Slider>& f) {
    f.Field("fillRect", &Slider::fillRect);
    f.Field("handleRect", &Slider::handleRect);
    f.Field("direction", &Slider::direction);
    f.Field("minValue", &Slider::minValue);
    f.Field("maxValue", &Slider::maxValue);
    f.Field("wholeNumbers", &Slider::wholeNumbers);
    f.Field("value", &Slider::value);
    f.Field("interactable", &Slider::interactable);
}

// The ends are sorted first, so a minValue above maxValue still gives a valid range to clamp to.
float Slider::Clamped(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::Value() const {
    // Clamped again on reading, because `value` and the range are public and may have been changed
    // without Set.
    return Clamped(value);
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    // An unchanged value ends here, which also stops a listener that sets the same value again
    // from looping.
    if (v == value) {
        return;
    }
    value = v;
    // Comes before the event, so listeners find the fill and handle already moved.
    UpdateVisuals();
    if (notify) {
        onValueChanged.Raise(v);
    }
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // An empty range has no meaningful fraction, so it counts as the start.
    if (Mathf::Approximately(minValue, maxValue)) {
        return 0.0f;
    }
    return Mathf::InverseLerp(minValue, maxValue, Value());
}

void Slider::SetNormalizedValue(float n) {
    // With a range of 10 to 20, 0.25 becomes 12.5, which wholeNumbers then rounds to 13.
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(n)));
}

void Slider::UpdateVisuals() {
    int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                               : 1;
    bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // At 0.3 the fill's anchors span 0 to 0.3, or 0.7 to 1 when reversed. Only anchors are
    // written, so any sizeDelta on the parts is kept as padding or handle size.
    float n = NormalizedValue();
    if (fillRect) {
        Vec2 min{0, 0}, max{1, 1};
        if (reverse) {
            AxisOf(min, axis) = 1 - n;
        } else {
            AxisOf(max, axis) = n;
        }
        fillRect->anchorMin = min;
        fillRect->anchorMax = max;
    }
    if (handleRect) {
        Vec2 min{0, 0}, max{1, 1};
        // Equal anchors along the axis pin the handle to a point; across it the handle stretches
        // with its parent.
        AxisOf(min, axis) = AxisOf(max, axis) = reverse ? 1 - n : n;
        handleRect->anchorMin = min;
        handleRect->anchorMax = max;
    }
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    if (!interactable) {
        return;
    }
    RectTransform* area = nullptr;
    // The parts are anchored in their parents, so the pointer is measured there too: the fill's
    // parent first, then the handle's, then the slider's own rectangle.
    for (RectTransform* part : {fillRect, handleRect}) {
        if (!area && part && part->GetSceneObject().Parent()) {
            area = part->GetSceneObject().Parent()->GetComponent<RectTransform>();
        }
    }
    if (!area) {
        area = GetComponent<RectTransform>();
    }
    if (!area) {
        return;
    }
    Canvas* canvas = area->RootCanvas();
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *area, eventData.position, canvas ? canvas->EventCamera() : nullptr, local)) {
        return;
    }
    int axis =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                               : 1;
    Rect rect = area->GetRect();
    float length = AxisOf(rect.Size(), axis);
    if (!(length > 0)) {
        return;
    }
    // The pivot is the origin, so Min() is usually negative: a centred area 200 long starts at
    // -100, and a pointer at 50 gives 0.75. Pointers beyond the ends are clamped by
    // SetNormalizedValue.
    float t = (AxisOf(local, axis) - AxisOf(rect.Min(), axis)) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) {
        t = 1 - t;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    SetFromPointer(eventData);
    // The event is used even when the slider is not interactable.
    eventData.Use();
}

void Slider::OnDrag(PointerEventData& eventData) {
    SetFromPointer(eventData);
    eventData.Use();
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Without the threshold the handle follows the pointer from its first movement.
    eventData.useDragThreshold = false;
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::LateUpdate() {
    UpdateVisuals();  // `value` may have been set directly
}

}  // namespace Engine::UI
