#include "src/home/HeroPreviewController.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Rollshot::Home {

namespace {
void SetActive(Engine::SceneObject* object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}
}  // namespace

void HeroPreviewController::DeclareFields(Engine::FieldTable<HeroPreviewController>& f) {
    f.Field("previewButton", &HeroPreviewController::previewButton);
    f.Field("heroNameText", &HeroPreviewController::heroNameText);
    f.Field("levelText", &HeroPreviewController::levelText);
    f.Field("icon", &HeroPreviewController::icon);
    f.Field("focusGroup", &HeroPreviewController::focusGroup);
    f.Field("unFocusGroup", &HeroPreviewController::unFocusGroup);
    f.Field("lockedFocusGroup", &HeroPreviewController::lockedFocusGroup);
    f.Field("lockedUnfocusGroup", &HeroPreviewController::lockedUnfocusGroup);
    f.Field("selectedIcon", &HeroPreviewController::selectedIcon);
    f.Field("unlockedGroup", &HeroPreviewController::unlockedGroup);
    f.Field("lockedGroup", &HeroPreviewController::lockedGroup);
    f.Field("upgradeBadge", &HeroPreviewController::upgradeBadge);
}

void HeroPreviewController::OnCreate() {
    if (previewButton) {
        _click = previewButton->onClick.Subscribe([this] { OnClicked.Raise(); });
    }
}

void HeroPreviewController::SetName(const std::string& value) {
    if (heroNameText) {
        heroNameText->text = value;
    }
}

void HeroPreviewController::SetLevel(int value) {
    if (levelText) {
        levelText->SetFormatted(value);
    }
}

void HeroPreviewController::SetIcon(const std::string& sprite) {
    if (icon) {
        icon->SetSprite(sprite);
    }
}

void HeroPreviewController::SetSelected(bool value) {
    SetActive(selectedIcon, value);
}

void HeroPreviewController::ResetState() {
    SetActive(focusGroup, false);
    SetActive(unFocusGroup, false);
    SetActive(lockedFocusGroup, false);
    SetActive(lockedUnfocusGroup, false);
}

void HeroPreviewController::SetFocusState(FocusState focusState) {
    ResetState();
    switch (focusState) {
        case FocusState::Focused:
            SetActive(focusGroup, true);
            return;
        case FocusState::Unfocused:
            SetActive(unFocusGroup, true);
            return;
        case FocusState::LockedFocused:
            SetActive(lockedFocusGroup, true);
            return;
        case FocusState::LockedUnfocused:
            SetActive(lockedUnfocusGroup, true);
            return;
    }
    throw std::out_of_range("focusState");
}

void HeroPreviewController::SetUnlocked(bool value) {
    SetActive(unlockedGroup, value);
    SetActive(lockedGroup, !value);
}

void HeroPreviewController::SetUpgradeBadgeVisible(bool value) {
    SetActive(upgradeBadge, value);
}

}  // namespace Rollshot::Home
