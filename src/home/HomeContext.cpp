/*
 * Throws before binding anything when the object has no HomeManager. The manager's OnReady uses
 * the frame, so both have to be bound before it runs.
 */
#include "src/home/HomeContext.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "src/home/HomeManager.h"
#include "src/ui/UIFrame.h"

namespace Rollshot::Home {

void HomeContext::OnInjectStart() {
    auto* manager = GetSceneObject().GetComponent<HomeManager>();
    if (!manager) {
        throw std::logic_error("HomeContext: no HomeManager on " + GetSceneObject().Name());
    }
    InjectAndBind<HomeManager>(manager);
    InstantiateAndBind<Rollshot::UI::UIFrame>();
}

}  // namespace Rollshot::Home
