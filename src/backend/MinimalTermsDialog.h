#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "src/backend/ITermsDialogView.h"

namespace Rollshot::Backend {

// A plain terms-of-service screen: the resource template "TermsDialog", kept across scene loads,
// whose "Panel/Accept" button accepts. Closing the game is the only way to decline.
class MinimalTermsDialog final : public ITermsDialogView {
public:
    static constexpr const char* TemplateName = "TermsDialog";
    static constexpr const char* AcceptButton = "Panel/Accept";

    ~MinimalTermsDialog() override;
    void Present(int version, std::function<void(bool accepted)> onDismissed) override;

private:
    Engine::Weak<Engine::SceneObject> _shown;
    Engine::Subscription _onAccept;
};

}  // namespace Rollshot::Backend
