#include "src/gameplay/stage/flow/UltimateManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/UltimateController.h"
#include "src/toolbox/RoutineRunner.h"
#include "src/ui/HeroStatusScreen.h"
#include "src/ui/PraiseMessageScreen.h"
#include "src/ui/StageCompleteScreen.h"
#include "src/ui/UIFrame.h"

namespace Rollshot::Stage {

void UltimateManager::DeclareFields(Engine::FieldTable<UltimateManager>& f) {
    // Real seconds held at the slowest time scale before the ultimate goes off.
    f.Field("delayBeforeUltimate", &UltimateManager::delayBeforeUltimate).Min(0).Max(60);
    // Time-scale units per real second.
    f.Field("timeSlowDownSpeed", &UltimateManager::timeSlowDownSpeed).Above(0);
    f.Field("minTimeScale", &UltimateManager::minTimeScale).Min(0).Max(1);
}

void UltimateManager::DeclareInjections(Rollshot::Composition::InjectionTable<UltimateManager>& t) {
    t.Field(&UltimateManager::_heroController);
    t.Field(&UltimateManager::_uiFrame);
    t.Field(&UltimateManager::_routineRunner);
}

void UltimateManager::OnReady() {
    _ultimateController = _heroController->UltimateController();
    // On the runner, so that a sequence does not depend on this object staying active.
    _perfectRoll = _heroController->OnPerfectRoll.Subscribe([this] {
        std::erase_if(_sequences, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
        _sequences.push_back(_routineRunner->StartRoutine(Run()));
    });
}

void UltimateManager::OnDestroy() {
    _perfectRoll.Reset();
    // The runner outlives the scene: what runs on it for this scene stops here.
    for (const Engine::RoutineHandle& sequence : _sequences) {
        StopRoutine(sequence);
    }
    _sequences.clear();
    if (_running > 0 && OwnsTimeScale()) {
        SetTimeScale(1);
    }
    _running = 0;
}

Engine::Routine UltimateManager::Run() {
    using Rollshot::UI::HeroStatusScreen;
    using Rollshot::UI::PraiseMessageScreen;

    if (++_running == 1) {
        _statusClosed = false;
    }
    if (IsOpen<HeroStatusScreen>()) {
        _uiFrame->Close<HeroStatusScreen>();
        _statusClosed = true;
    }
    if (_uiFrame->IsCreated(Engine::TypeKey::Of<PraiseMessageScreen>())) {
        const int pick = Engine::Random::Cosmetic().Range(static_cast<int>(_praiseMessages.size()));
        _uiFrame->Get<PraiseMessageScreen>().Show(_praiseMessages[static_cast<size_t>(pick)]);
    }

    while (Engine::Time::TimeScale() > minTimeScale) {
        SetTimeScale(std::max(
            Engine::Time::TimeScale() - timeSlowDownSpeed * Engine::Time::UnscaledDeltaTime(),
            minTimeScale));
        co_await Engine::NextFrame{};
    }
    co_await Engine::WaitForRealSeconds{delayBeforeUltimate};

    if (_uiFrame->IsCreated(Engine::TypeKey::Of<PraiseMessageScreen>())) {
        _uiFrame->Get<PraiseMessageScreen>().Clear();
    }
    if (OwnsTimeScale()) {
        SetTimeScale(1);
    }
    const bool alive = !_heroController->IsDead();
    if (alive && _ultimateController) {
        _ultimateController->Run();
    }
    if (--_running == 0) {
        // Not over a screen that ended the run meanwhile: those closed the display for good.
        const bool runEnded =
            IsOpen<Rollshot::UI::GameOverScreen>() || IsOpen<Rollshot::UI::StageCompleteScreen>();
        if (_statusClosed && alive && !runEnded && !IsOpen<HeroStatusScreen>()) {
            _uiFrame->Open<HeroStatusScreen>();
        }
        _statusClosed = false;
    }
}

template <typename T>
bool UltimateManager::IsOpen() const {
    return _uiFrame->IsCreated(Engine::TypeKey::Of<T>()) && _uiFrame->Get<T>().IsOpened();
}

void UltimateManager::SetTimeScale(float scale) {
    Engine::Time::SetTimeScale(scale);
    _timeScale = scale;
}

bool UltimateManager::OwnsTimeScale() const {
    return _timeScale && Engine::Time::TimeScale() == *_timeScale;
}

}  // namespace Rollshot::Stage
