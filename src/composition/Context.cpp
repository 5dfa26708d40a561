#include "src/composition/Context.h"

#include "src/composition/ProjectInitializer.h"

namespace Teskor::ContextManagement {

void Context::OnCreate() {
    ProjectInitializer::Instance().Initialize([this] { OnSetup(); });
}

void Context::Start() {
    OnPostSetup();
}

void Context::OnDestroy() {
    ProjectInitializer::Instance().NotifyContextDestroyed(GetSceneObject());
    OnContextDestroy();
}

}  // namespace Teskor::ContextManagement
