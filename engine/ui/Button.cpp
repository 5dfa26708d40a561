/*
 * Turns pointer events into a button's pressed state, click event and tint. Down and up set the
 * pressed flag, a click raises onClick, and RefreshTint derives the colour from the flag and
 * `interactable`.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Graphic.h"

namespace Engine::UI {

void Button::DeclareFields(FieldTable<Button>& f) {
    f.Field("interactable", &Button::interactable);
    f.Field("targetGraphic", &Button::targetGraphic);
    f.Field("normalColor", &Button::normalColor);
    f.Field("pressedColor", &Button::pressedColor);
    f.Field("disabledColor", &Button::disabledColor);
}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && !IsDestroyed();
}

void Button::OnPointerDown(PointerEventData& /*eventData*/) {
    _pressed = IsInteractable();
    RefreshTint();
}

void Button::OnPointerUp(PointerEventData& /*eventData*/) {
    _pressed = false;
    RefreshTint();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (!IsInteractable()) {
        return;
    }
    eventData.Use();
    onClick.Raise();
}

void Button::OnEnable() {
    RefreshTint();
}

void Button::OnDisable() {
    // Otherwise a press cut short by disabling would still show when the button is enabled again.
    _pressed = false;
    RefreshTint();
}

void Button::LateUpdate() {
    RefreshTint();  // `interactable` may have changed
}

void Button::RefreshTint() {
    if (!targetGraphic) {
        return;
    }
    // Checked first, so a button made non-interactable during a press shows the disabled colour.
    if (!interactable) {
        targetGraphic->SetTint(disabledColor);
    } else if (_pressed) {
        targetGraphic->SetTint(pressedColor);
    } else {
        targetGraphic->SetTint(normalColor);
    }
}

}  // namespace Engine::UI
