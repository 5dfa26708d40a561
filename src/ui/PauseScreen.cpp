#include "src/ui/PauseScreen.h"

#include "engine/ui/Button.h"

namespace Rollshot::UI {

void PauseScreen::DeclareFields(Engine::FieldTable<PauseScreen>& f) {
    f.Field("resumeButton", &PauseScreen::resumeButton);
    f.Field("quitButton", &PauseScreen::quitButton);
}

void PauseScreen::OnCreated() {
    if (resumeButton) {
        _resume = resumeButton->onClick.Subscribe([this] { Close(); });
    }
    if (quitButton) {
        _quit = quitButton->onClick.Subscribe([this] { OnQuit.Raise(); });
    }
}

void RoomCompleteScreen::DeclareFields(Engine::FieldTable<RoomCompleteScreen>& f) {
    f.Field("continueButton", &RoomCompleteScreen::continueButton);
}

void RoomCompleteScreen::OnCreated() {
    if (continueButton) {
        _continue = continueButton->onClick.Subscribe([this] { OnContinue.Raise(); });
    }
}

}  // namespace Rollshot::UI
