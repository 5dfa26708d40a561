#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"
#include "src/toolbox/RoutineRunner.h"
#include "tests/composition/demo/DemoCamera.h"
#include "tests/composition/demo/DemoScoreBoard.h"

namespace Demo {

// A scene component injected by an AutoInjector; its dependencies come from the project context,
// the scene context and an AutoBinder, in whatever order the scene's objects are created.
class DemoHud : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareInjections(Rollshot::Composition::InjectionTable<DemoHud>& t) {
        t.Field(&DemoHud::_scoreBoard);
        t.Field(&DemoHud::_camera, "MainCamera");
        t.Field(&DemoHud::_runner);
    }

    void OnCreate() override;
    void OnReady() override;

private:
    DemoScoreBoard* _scoreBoard = nullptr;
    DemoCamera* _camera = nullptr;
    Rollshot::Toolbox::RoutineRunner* _runner = nullptr;
    Engine::Subscription _update;
    int _frames = 0;
};

}  // namespace Demo
