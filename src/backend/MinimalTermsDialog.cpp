/*
 * Instantiates the terms template as an object that outlives scene loads and waits for its accept
 * button. A press destroys the dialog, drops the button subscription and then reports true, the
 * one result this view can give. The shown object is held weakly, so one destroyed elsewhere reads
 * as null.
 */
#include "src/backend/MinimalTermsDialog.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"

namespace Rollshot::Backend {

MinimalTermsDialog::~MinimalTermsDialog() {
    _onAccept = {};
}

void MinimalTermsDialog::Present(int version, std::function<void(bool accepted)> onDismissed) {
    Engine::Runtime& runtime = Engine::Runtime::Instance();
    auto* assets = runtime.FindService<Engine::AssetDatabase>();
    Engine::SceneObject* original = assets ? assets->FindResource(TemplateName) : nullptr;
    if (!original) {
        Engine::Log::Error("Terms of service: no resource template \"{}\" to show them with",
                           TemplateName);
        return;
    }
    // A second call replaces the dialog still on screen, so two never stack.
    if (Engine::SceneObject* old = _shown.Get()) {
        runtime.Destroy(*old);
    }
    Engine::SceneObject& dialog = runtime.Instantiate(*original);
    runtime.DontDestroyOnLoad(dialog);
    _shown.Reset(&dialog);
    Engine::SceneObject* accept = dialog.Find(AcceptButton);
    auto* button = accept ? accept->GetComponent<Engine::UI::Button>() : nullptr;
    if (!button) {
        Engine::Log::Error("Terms of service: the template \"{}\" has no button at \"{}\"",
                           TemplateName, AcceptButton);
        return;
    }
    Engine::Log::Info("Terms of service (version {}) shown", version);
    _onAccept = button->onClick.Subscribe([this, onDismissed = std::move(onDismissed)] {
        if (Engine::SceneObject* shown = _shown.Get()) {
            Engine::Runtime::Instance().Destroy(*shown);
        }
        _shown.Reset();
        // Copied to the stack first, since dropping the subscription may destroy this lambda with
        // its captures; nothing after that may touch a member or capture.
        auto done = onDismissed;
        _onAccept = {};
        done(true);
    });
}

}  // namespace Rollshot::Backend
