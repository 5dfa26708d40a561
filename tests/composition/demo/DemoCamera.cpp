#include "tests/composition/demo/DemoCamera.h"

#include "engine/core/Log.h"
#include "src/composition/InjectionContainer.h"

namespace Demo {

void DemoCamera::Start() {
    auto& injector = Rollshot::Composition::InjectionContainer::Instance().Injector();
    if (injector.Get<DemoCamera>("MainCamera") == this) {
        Engine::Log::Info("DemoCamera: bound as MainCamera");
    }
}

void DemoCamera::OnUnbind() {
    Engine::Log::Info("DemoCamera: unbound");
}

}  // namespace Demo
