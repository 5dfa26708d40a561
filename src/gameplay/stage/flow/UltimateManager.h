#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"

namespace Rollshot::Combat {
class HeroController;
class UltimateController;
}  // namespace Rollshot::Combat
namespace Rollshot::Toolbox {
class RoutineRunner;
}
namespace Rollshot::UI {
class UIFrame;
}

namespace Rollshot::Stage {

// The slow motion a perfect roll earns: the game slows down to `minTimeScale` under a praise
// message, holds there for `delayBeforeUltimate` real seconds, returns to normal speed and
// releases the hero's ultimate. Each perfect roll runs its own sequence on the routine runner.
//
// The time scale is shared with the pause and game-over handling: a sequence puts it back to 1
// only while it still holds the value the sequences left there, so a pause or a game over that
// stopped time meanwhile keeps it stopped. The heads-up display it closed comes back when the last
// running sequence ends, unless the hero died or the run ended meanwhile; a dead hero releases
// nothing.
class UltimateManager : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<UltimateManager>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<UltimateManager>& t);

    void OnReady() override;
    void OnDestroy() override;

    float DelayBeforeUltimate() const { return delayBeforeUltimate; }
    float TimeSlowDownSpeed() const { return timeSlowDownSpeed; }
    float MinTimeScale() const { return minTimeScale; }
    Rollshot::Combat::UltimateController* UltimateController() const { return _ultimateController; }
    // Sequences started and not finished.
    int RunningSequences() const { return _running; }

private:
    Engine::Routine Run();
    void SetTimeScale(float scale);
    // Whether the time scale is still what the sequences last set.
    bool OwnsTimeScale() const;
    template <typename T>
    bool IsOpen() const;

    Rollshot::Combat::HeroController* _heroController = nullptr;
    Rollshot::UI::UIFrame* _uiFrame = nullptr;
    Rollshot::Toolbox::RoutineRunner* _routineRunner = nullptr;

    float delayBeforeUltimate = 1;
    float timeSlowDownSpeed = 3;
    float minTimeScale = 0.1f;

    Rollshot::Combat::UltimateController* _ultimateController = nullptr;
    const std::vector<std::string> _praiseMessages{"Ultimate!"};

    Engine::Subscription _perfectRoll;
    std::vector<Engine::RoutineHandle> _sequences;
    int _running = 0;
    std::optional<float> _timeScale;
    // The heads-up display was open when the first running sequence began, and it closed it.
    bool _statusClosed = false;
};

}  // namespace Rollshot::Stage
