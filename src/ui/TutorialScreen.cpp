/*
 * Fills the prompt from the TutorialData passed to Open and holds back the close button for a set
 * delay. OnOpened writes the texts and picture, hides the button and starts EnableCloseLater,
 * which shows it again; a click then closes the screen through its animation.
 */
#include "src/ui/TutorialScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/gameplay/stage/TutorialData.h"

namespace Rollshot::UI {

void TutorialScreen::DeclareFields(Engine::FieldTable<TutorialScreen>& f) {
    f.Field("closeButton", &TutorialScreen::closeButton);
    f.Field("titleText", &TutorialScreen::titleText);
    f.Field("descriptionText", &TutorialScreen::descriptionText);
    f.Field("descriptionImage", &TutorialScreen::descriptionImage);
    f.Field("delayBeforeCloseEnabled", &TutorialScreen::delayBeforeCloseEnabled);
}

void TutorialScreen::OnCreated() {
    if (closeButton) {
        _close = closeButton->onClick.Subscribe([this] { CloseAnimated(); });
    }
}

void TutorialScreen::OnOpened() {
    const Rollshot::Stage::TutorialData* prompt = Parameters();
    // A null prompt leaves the previous content in place, but the button delay still runs.
    if (prompt) {
        if (titleText) {
            titleText->SetText(prompt->Title());
        }
        if (descriptionText) {
            descriptionText->SetText(prompt->Description());
        }
        if (descriptionImage) {
            descriptionImage->SetSprite(prompt->DescriptionSprite());
        }
    }
    if (closeButton) {
        closeButton->GetSceneObject().SetActive(false);
    }
    // A wait left from an earlier open could show the button too soon. With a 1.5 second delay,
    // opening at 0 and again at 1 should show it at 2.5, not at 1.5.
    StopRoutine(_enableClose);
    _enableClose = StartRoutine(EnableCloseLater());
}

Engine::Routine TutorialScreen::EnableCloseLater() {
    co_await Engine::WaitForRealSeconds{delayBeforeCloseEnabled};
    if (closeButton) {
        closeButton->GetSceneObject().SetActive(true);
    }
}

}  // namespace Rollshot::UI
