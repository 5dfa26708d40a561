#include "tests/composition/demo/DemoScoreBoard.h"

#include "engine/core/Log.h"

namespace Demo {

void DemoScoreBoard::OnReady() {
    Engine::Log::Info("DemoScoreBoard: injected _clock, ready");
}

}  // namespace Demo
