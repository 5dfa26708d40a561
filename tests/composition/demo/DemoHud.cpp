#include "tests/composition/demo/DemoHud.h"

#include "engine/core/Log.h"
#include "src/toolbox/CoroutineUtils.h"

namespace Demo {

void DemoHud::OnCreate() {
    Engine::Log::Info("DemoHud: created");
}

void DemoHud::OnReady() {
    Engine::Log::Info("DemoHud: injected _scoreBoard, _camera (MainCamera), _runner; ready");
    _update = _runner->OnUpdate.Subscribe([this] { ++_frames; });
    Rollshot::Toolbox::CoroutineUtils::WaitForRealSeconds(*this, 1, [this] {
        _scoreBoard->Add(_frames);
        Engine::Log::Info("DemoHud: one second of real time passed ({} frames)", _frames);
    });
}

}  // namespace Demo
