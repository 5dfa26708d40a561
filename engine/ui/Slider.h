#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventHandlers.h"

namespace Engine::UI {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, shown by anchoring a fill rectangle (stretched from the
// start to the value) and a handle (at the value) inside their parents. When interactable, a
// press or drag sets the value from the pointer's place along the fill's parent.
class Slider : public Component,
               public IPointerDownHandler,
               public IDragHandler,
               public IInitializePotentialDragHandler {
public:
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    bool interactable = true;

    Event<float> onValueChanged;

    static void DeclareFields(FieldTable<Slider>& f);

    float Value() const;
    // Clamped to the range (and rounded for whole numbers); raises onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void OnEnable() override;
    void LateUpdate() override;
    // Anchors the fill and the handle at the current value.
    void UpdateVisuals();

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEventData& eventData);
};

}  // namespace Engine::UI

template <>
struct Engine::EnumNames<Engine::UI::SliderDirection> {
    using D = Engine::UI::SliderDirection;
    static constexpr std::array<std::pair<std::string_view, D>, 4> values{
        {{"LeftToRight", D::LeftToRight},
         {"RightToLeft", D::RightToLeft},
         {"BottomToTop", D::BottomToTop},
         {"TopToBottom", D::TopToBottom}}};
};
