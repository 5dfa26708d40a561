#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "src/ui/UIScreen.h"

namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI
namespace Rollshot::Stage {
class TutorialData;
}

namespace Rollshot::UI {

// One tutorial prompt. The game is paused behind it, so the close button comes back after real
// seconds, not game ones.
class TutorialScreen : public UIScreen<const Rollshot::Stage::TutorialData*> {
public:
    static void DeclareFields(Engine::FieldTable<TutorialScreen>& f);

    Engine::UI::Button* CloseButton() const { return closeButton; }
    Engine::UI::Text* TitleText() const { return titleText; }
    Engine::UI::Text* DescriptionText() const { return descriptionText; }
    Engine::UI::Image* DescriptionImage() const { return descriptionImage; }

protected:
    void OnCreated() override;
    void OnOpened() override;

private:
    Engine::Routine EnableCloseLater();

    Engine::UI::Button* closeButton = nullptr;
    Engine::UI::Text* titleText = nullptr;
    Engine::UI::Text* descriptionText = nullptr;
    Engine::UI::Image* descriptionImage = nullptr;
    float delayBeforeCloseEnabled = 1.5f;

    Engine::Subscription _close;
    Engine::RoutineHandle _enableClose;
};

}  // namespace Rollshot::UI
