/*
 * Turns a component's creation, start and destruction into the three overridable hooks, with
 * creation and destruction going through the one project initialiser.
 */
#include "src/composition/Context.h"

#include "src/composition/ProjectInitializer.h"

namespace Rollshot::Composition {

void Context::OnCreate() {
    // OnSetup goes in as a callback, so the initialiser can do its own work ahead of it.
    ProjectInitializer::Instance().Initialize([this] { OnSetup(); });
}

void Context::Start() {
    OnPostSetup();
}

void Context::OnDestroy() {
    ProjectInitializer::Instance().NotifyContextDestroyed(GetSceneObject());
    OnContextDestroy();
}

}  // namespace Rollshot::Composition
