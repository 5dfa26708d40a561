#include "src/ui/MessageItemController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Rollshot::UI {

void MessageItemController::DeclareFields(Engine::FieldTable<MessageItemController>& f) {
    f.Field("messageText", &MessageItemController::messageText);
    f.Field("displayTime", &MessageItemController::displayTime);
}

void MessageItemController::OnEnable() {
    if (displayTime > 0) {
        StartRoutine(DisableLater());
    }
}

Engine::Routine MessageItemController::DisableLater() {
    co_await Engine::WaitForRealSeconds{displayTime};
    GetSceneObject().SetActive(false);
}

void MessageItemController::SetText(const std::string& value) {
    if (messageText) {
        messageText->SetText(value);
    }
}

void MessageItemController::OnDisable() {
    OnComplete.Raise();
    OnComplete.Clear();
}

}  // namespace Rollshot::UI
