#include "src/ui/RoomTestScreens.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/composition/InjectionContainer.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/gameplay/stage/TutorialData.h"
#include "src/ui/DamageVignetteScreen.h"
#include "src/ui/EnemyHealthScreen.h"
#include "src/ui/HeroStatusScreen.h"
#include "src/ui/PauseScreen.h"
#include "src/ui/PraiseMessageScreen.h"
#include "src/ui/StageCompleteScreen.h"
#include "src/ui/TutorialScreen.h"

namespace Rollshot::UI {

void RoomTestScreens::DeclareFields(Engine::FieldTable<RoomTestScreens>& f) {
    f.Field("settings", &RoomTestScreens::settings);
    f.Field("tutorialConfigData", &RoomTestScreens::tutorialConfigData);
    f.Field("stageIndex", &RoomTestScreens::stageIndex);
    f.Field("showScreenAfterFrames", &RoomTestScreens::showScreenAfterFrames);
    f.Field("showTutorials", &RoomTestScreens::showTutorials);
}

void RoomTestScreens::DeclareInjections(Rollshot::Composition::InjectionTable<RoomTestScreens>& t) {
    t.Field(&RoomTestScreens::_roomManager);
    t.Field(&RoomTestScreens::_gameInfo);
}

void RoomTestScreens::OnReady() {
    if (_initialized || !settings) {
        return;
    }
    _initialized = true;
    auto& injector = Rollshot::Composition::InjectionContainer::Instance().Injector();
    if (!injector.Get<Rollshot::Data::CurrencyModel>()) {
        injector.Bind<Rollshot::Data::CurrencyModel>(&_wallet);
        _walletBound = true;
    }
    _frame.Initialize(*settings, nullptr);
    // What the gameplay scene's context binds: the scene's one frame, for those that show
    // screens of their own (the ultimate's praise).
    injector.Bind<UIFrame>(&_frame);
    _frameBound = true;
    _frame.Open<HeroStatusScreen>();
    _frame.Open<EnemyHealthScreen>();
    _frame.Open<DamageVignetteScreen>();
    _frame.Open<PraiseMessageScreen>();

    HeroStatusScreen& status = _frame.Get<HeroStatusScreen>();
    _subscriptions.push_back(status.OnPause.Subscribe([this] { Pause(); }));
    PauseScreen& pause = _frame.Get<PauseScreen>();
    _subscriptions.push_back(pause.OnCloseEvent.Subscribe([this](UIScreen<>&) { Resume(); }));
    // No home to go back to here: quitting resumes the room.
    _subscriptions.push_back(pause.OnQuit.Subscribe([this] { _frame.Close<PauseScreen>(); }));
    RoomCompleteScreen& roomComplete = _frame.Get<RoomCompleteScreen>();
    _subscriptions.push_back(
        roomComplete.OnContinue.Subscribe([this] { _frame.Close<RoomCompleteScreen>(); }));

    _subscriptions.push_back(_roomManager->OnRoomStart.Subscribe([this](int roomIndex) {
        _roomIndex = roomIndex;
        if (_frame.Get<RoomCompleteScreen>().IsOpened()) {
            _frame.Close<RoomCompleteScreen>();
        }
        ShowPrompts(roomIndex);
    }));
    _subscriptions.push_back(_roomManager->OnRoomComplete.Subscribe([this] {
        bool last = _roomIndex + 1 >= static_cast<int>(_gameInfo->Rooms().size());
        if (last) {
            _frame.Close<HeroStatusScreen>();
            _frame.Open<StageCompleteScreen>();
        } else {
            _frame.Open<RoomCompleteScreen>();
        }
    }));
    StageCompleteScreen& stageComplete = _frame.Get<StageCompleteScreen>();
    _subscriptions.push_back(
        stageComplete.OnContinue.Subscribe([this] { _frame.Close<StageCompleteScreen>(); }));
    GameOverScreen& gameOver = _frame.Get<GameOverScreen>();
    _subscriptions.push_back(gameOver.OnRevive.Subscribe([this] { Revive(false); }));
    // No home here either: continuing plays the room again.
    _subscriptions.push_back(gameOver.OnContinue.Subscribe([this] { Revive(true); }));
    _subscriptions.push_back(_frame.Get<TutorialScreen>().OnCloseEvent.Subscribe(
        [this](UIScreen<>&) { ShowNextPrompt(); }));

    if (const char* show = std::getenv("ROLLSHOT_SHOW_SCREEN")) {
        _showScreen = show;
    }
}

void RoomTestScreens::ShowPrompts(int roomIndex) {
    if (!tutorialConfigData || !showTutorials) {
        return;
    }
    tutorialConfigData->PromptsFor(stageIndex, roomIndex, _prompts);
    _nextPrompt = 0;
    if (!_frame.Get<TutorialScreen>().IsOpened()) {
        ShowNextPrompt();
    }
}

void RoomTestScreens::ShowNextPrompt() {
    if (_nextPrompt >= _prompts.size()) {
        Engine::Time::SetTimeScale(1);
        return;
    }
    const Rollshot::Stage::TutorialData* prompt = _prompts[_nextPrompt++];
    Engine::Time::SetTimeScale(0);
    _frame.Open<TutorialScreen, const Rollshot::Stage::TutorialData*>(prompt);
}

void RoomTestScreens::Pause() {
    Engine::Time::SetTimeScale(0);
    _frame.Open<PauseScreen>();
}

void RoomTestScreens::Resume() {
    Engine::Time::SetTimeScale(1);
}

void RoomTestScreens::WatchHero() {
    if (_heroController) {
        return;
    }
    auto& injector = Rollshot::Composition::InjectionContainer::Instance().Injector();
    _heroController = injector.Get<Rollshot::Combat::HeroController>();
    if (!_heroController) {
        return;
    }
    _subscriptions.push_back(_heroController->OnDead.Subscribe([this] {
        Engine::Time::SetTimeScale(0);
        _frame.Close<HeroStatusScreen>();
        _frame.Open<GameOverScreen>();
    }));
}

void RoomTestScreens::Revive(bool replayRoom) {
    _frame.Close<GameOverScreen>();
    Engine::Time::SetTimeScale(1);
    _heroController->Revive();
    _frame.Open<HeroStatusScreen>();
    if (replayRoom) {
        _roomManager->LoadRoom(_roomIndex);
    }
}

void RoomTestScreens::Update() {
    WatchHero();
    if (_showScreen.empty() || ++_frames != showScreenAfterFrames) {
        return;
    }
    if (!OpenByName(_showScreen)) {
        Engine::Log::Error("ROLLSHOT_SHOW_SCREEN: no screen {} in the room test", _showScreen);
    }
}

bool RoomTestScreens::OpenByName(const std::string& name) {
    if (name == "PauseScreen") {
        Pause();
    } else if (name == "RoomCompleteScreen") {
        _frame.Open<RoomCompleteScreen>();
    } else if (name == "StageCompleteScreen") {
        _frame.Open<StageCompleteScreen>();
    } else if (name == "GameOverScreen") {
        _frame.Open<GameOverScreen>();
    } else if (name == "TutorialScreen") {
        if (tutorialConfigData && !tutorialConfigData->Tutorials().empty()) {
            _prompts.assign(1, tutorialConfigData->Tutorials().front());
            _nextPrompt = 0;
            ShowNextPrompt();
        }
    } else if (name == "PraiseMessageScreen") {
        _frame.Get<PraiseMessageScreen>().Show("AWESOME!");
    } else {
        return false;
    }
    return true;
}

void RoomTestScreens::OnDestroy() {
    _subscriptions.clear();
    if (_frameBound) {
        Rollshot::Composition::InjectionContainer::Instance().Injector().Unbind<UIFrame>(&_frame);
        _frameBound = false;
    }
    if (_walletBound) {
        Rollshot::Composition::InjectionContainer::Instance()
            .Injector()
            .Unbind<Rollshot::Data::CurrencyModel>(&_wallet);
        _walletBound = false;
    }
}

}  // namespace Rollshot::UI
