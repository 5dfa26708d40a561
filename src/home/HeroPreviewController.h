#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Engine {
class SceneObject;
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Rollshot::Home {

// One hero's tile in the selector; the level label's authored text is its format.
class HeroPreviewController : public Engine::Component {
public:
    // 1 for a hero other than the focused one, plus 2 for a locked hero.
    enum class FocusState { Focused = 0, Unfocused = 1, LockedFocused = 2, LockedUnfocused = 3 };

    Engine::Event<> OnClicked;

    Engine::UI::Button* previewButton = nullptr;
    Engine::UI::Text* heroNameText = nullptr;
    Engine::UI::Text* levelText = nullptr;
    Engine::UI::Image* icon = nullptr;
    Engine::SceneObject* focusGroup = nullptr;
    Engine::SceneObject* unFocusGroup = nullptr;
    Engine::SceneObject* lockedFocusGroup = nullptr;
    Engine::SceneObject* lockedUnfocusGroup = nullptr;
    Engine::SceneObject* selectedIcon = nullptr;
    Engine::SceneObject* unlockedGroup = nullptr;
    Engine::SceneObject* lockedGroup = nullptr;
    Engine::SceneObject* upgradeBadge = nullptr;

    static void DeclareFields(Engine::FieldTable<HeroPreviewController>& f);

    void OnCreate() override;

    void SetName(const std::string& value);
    void SetLevel(int value);
    void SetIcon(const std::string& sprite);
    void SetSelected(bool value);
    // Throws std::out_of_range naming "focusState" for a value outside the four.
    void SetFocusState(FocusState focusState);
    void SetUnlocked(bool value);
    void SetUpgradeBadgeVisible(bool value);

private:
    void ResetState();

    Engine::Subscription _click;
};

}  // namespace Rollshot::Home
