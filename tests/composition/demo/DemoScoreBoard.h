#pragma once

#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"
#include "tests/composition/demo/DemoClock.h"

namespace Demo {

// A scene-level service made by the scene context; it needs the project's clock.
class DemoScoreBoard : public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareInjections(Rollshot::Composition::InjectionTable<DemoScoreBoard>& t) {
        t.Field(&DemoScoreBoard::_clock);
    }

    void OnReady() override;
    int Score() const { return _score; }
    void Add(int points) { _score += points; }

private:
    DemoClock* _clock = nullptr;
    int _score = 0;
};

}  // namespace Demo
