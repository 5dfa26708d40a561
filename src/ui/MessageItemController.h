#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Engine::UI {
class Text;
}

namespace Rollshot::UI {

// One praise message. Its authored animation ends by deactivating it; being deactivated (that,
// or the scene ending) raises OnComplete once and drops every listener, so a pooled item comes
// back with none.
class MessageItemController : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<MessageItemController>& f);

    Engine::Event<> OnComplete;

    void SetText(const std::string& value);
    Engine::UI::Text* MessageText() const { return messageText; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine DisableLater();

    Engine::UI::Text* messageText = nullptr;
    // Real seconds after which the item ends itself; 0 leaves that to its animation.
    float displayTime = 0;
};

}  // namespace Rollshot::UI
