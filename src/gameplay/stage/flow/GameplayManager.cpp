#include "src/gameplay/stage/flow/GameplayManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "src/audio/AudioData.h"
#include "src/audio/MusicConfigData.h"
#include "src/backend/IAnalyticsManager.h"
#include "src/data/CurrencyModel.h"
#include "src/data/PlayerModel.h"
#include "src/gameplay/combat/HeroConfigData.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/effects/CameraShakeManager.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/PickUpManager.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/gameplay/stage/StageConfigData.h"
#include "src/gameplay/stage/StageData.h"
#include "src/gameplay/stage/StateHash.h"
#include "src/gameplay/stage/TutorialData.h"
#include "src/gameplay/stage/flow/AnalyticsEvents.h"
#include "src/input/SingleJoystick.h"
#include "src/toolbox/CollectionPools.h"
#include "src/ui/DamageVignetteScreen.h"
#include "src/ui/EnemyHealthScreen.h"
#include "src/ui/HeroStatusScreen.h"
#include "src/ui/PauseScreen.h"
#include "src/ui/PraiseMessageScreen.h"
#include "src/ui/StageCompleteScreen.h"
#include "src/ui/TutorialScreen.h"
#include "src/ui/UIFrame.h"

namespace Rollshot::Stage {

namespace {
constexpr const char* HomeScene = "HomeScene";
}

void GameplayManager::DeclareFields(Engine::FieldTable<GameplayManager>& f) {
    f.Field("uiSettingsData", &GameplayManager::uiSettingsData);
    f.Field("cameraShakeManager", &GameplayManager::cameraShakeManager);
    f.Field("stageConfigData", &GameplayManager::stageConfigData);
    f.Field("heroConfigData", &GameplayManager::heroConfigData);
    f.Field("tutorialConfigData", &GameplayManager::tutorialConfigData);
    f.Field("rollRequirement", &GameplayManager::rollRequirement);
    f.Field("perfectRollRequirement", &GameplayManager::perfectRollRequirement);
    f.Field("gameOverDelay", &GameplayManager::gameOverDelay).Min(0);
    f.Field("musicConfigData", &GameplayManager::musicConfigData);
}

void GameplayManager::DeclareInjections(Rollshot::Composition::InjectionTable<GameplayManager>& t) {
    t.Field(&GameplayManager::_mainCamera, InjectConstant::MainCamera);
    t.Field(&GameplayManager::_deathCamera, InjectConstant::DeathCamera);
    t.Field(&GameplayManager::_playerModel);
    t.Field(&GameplayManager::_currencyModel);
    t.Field(&GameplayManager::_uiFrame);
    t.Field(&GameplayManager::_camera);
    t.Field(&GameplayManager::_singleJoystick);
    t.Field(&GameplayManager::_heroInfo);
    t.Field(&GameplayManager::_roomManager);
    t.Field(&GameplayManager::_gameInfo);
    t.Field(&GameplayManager::_projectileManager);
    t.Field(&GameplayManager::_analyticsManager);
    t.Field(&GameplayManager::_enemyManager);
    t.Field(&GameplayManager::_pickUpManager);
}

void GameplayManager::OnReady() {
    if (!uiSettingsData || !stageConfigData || !heroConfigData || !musicConfigData) {
        throw std::logic_error("GameplayManager on " + GetSceneObject().Name() +
                               ": uiSettingsData, stageConfigData, heroConfigData and "
                               "musicConfigData must be set");
    }
    if (_gameInfo->SelectedStageIndex() == -1) {
        _gameInfo->SetSelectedStageIndex(_playerModel->PlayerSave().TopStageIndex());
    }
    int stageIndex = _gameInfo->SelectedStageIndex();
    std::vector<const RoomController*>& rooms = _gameInfo->Rooms();
    if (rooms.empty()) {
        const StageData& stage = stageConfigData->GetStage(stageIndex);
        rooms.insert(rooms.end(), stage.Rooms().begin(), stage.Rooms().end());
    }

    const std::optional<std::string>& heroId = _playerModel->PlayerSave().SelectedHero();
    const Rollshot::Combat::HeroData* heroData =
        heroId ? heroConfigData->GetHero(*heroId) : nullptr;
    const Rollshot::Data::IHeroSave* heroSave = heroId ? _playerModel->GetHero(*heroId) : nullptr;
    if (!heroData || !heroSave) {
        throw std::logic_error("GameplayManager: the selected hero \"" + heroId.value_or("") +
                               "\" has no save record or no entry in " +
                               heroConfigData->AssetPath());
    }
    _heroInfo->Initialize(*heroData, heroSave->Level());

    // The hero's template binds the hero and its pick-up range: the room and pick-up managers
    // become ready here.
    _heroController = &Engine::Runtime::Instance().Instantiate(*heroData->HeroPrefab);
    Engine::Transform& heroTransform = _heroController->GetTransform();
    for (Engine::VirtualCamera* camera : {_mainCamera, _deathCamera}) {
        camera->SetFollow(&heroTransform);
        camera->SetLookAt(&heroTransform);
    }
    UseDeathCamera(false);

    _uiFrame->Initialize(*uiSettingsData, _camera);
    if (cameraShakeManager) {
        cameraShakeManager->Initialize(*_mainCamera, *this);
    }
    _heroController->Initialize(*_heroInfo, *heroData->DefaultWeapon);
    RunStateHash::Instance().SetSource([this] {
        return HashRunState(
            {_heroController, _heroInfo, _enemyManager, _projectileManager, _pickUpManager});
    });

    Subscribe();
    _uiFrame->Open<Rollshot::UI::HeroStatusScreen>();
    _uiFrame->Open<Rollshot::UI::EnemyHealthScreen>();
    _uiFrame->Open<Rollshot::UI::PraiseMessageScreen>();
    _uiFrame->Open<Rollshot::UI::DamageVignetteScreen>();

    _musicData = musicConfigData->GetMusic(stageIndex);
    if (_musicData) {
        _musicData->Play();
    }
    _analyticsManager->SendEvent(
        AnalyticsEvents::StageStarted::Key,
        Rollshot::Backend::EventParamPairs{
            {AnalyticsEvents::StageStarted::Parameters::StageNumber, stageIndex + 1}});
    Engine::Log::Info("Stage {} started: {} with {} rooms", stageIndex + 1, heroData->Uid(),
                      rooms.size());
    LoadNextRoom();
}

void GameplayManager::Subscribe() {
    using namespace Rollshot::UI;
    auto screenEvent = [this](Engine::Event<UIScreen<>&>& event, auto handler) {
        _subscriptions.push_back(event.Subscribe([handler](UIScreen<>&) { handler(); }));
    };
    _subscriptions.push_back(_heroController->OnDamaged.Subscribe([this] { OnDamaged(); }));
    _subscriptions.push_back(_uiFrame->Get<RoomCompleteScreen>().OnContinue.Subscribe([this] {
        _uiFrame->Close<RoomCompleteScreen>();
        LoadNextRoom();
    }));
    _subscriptions.push_back(_uiFrame->Get<StageCompleteScreen>().OnContinue.Subscribe([this] {
        if (_exiting) {
            return;
        }
        int stageNumber = _gameInfo->SelectedStageIndex() + 1;
        _analyticsManager->SendEvent(
            AnalyticsEvents::StageComplete::Key,
            Rollshot::Backend::EventParamPairs{
                {AnalyticsEvents::StageComplete::Parameters::StageNumber, stageNumber}});
        _playerModel->IncrementTopStage();
        Exit();
    }));
    GameOverScreen& gameOver = _uiFrame->Get<GameOverScreen>();
    _subscriptions.push_back(gameOver.OnContinue.Subscribe([this] { Exit(); }));
    _subscriptions.push_back(gameOver.OnRevive.Subscribe([this] { Revive(); }));
    screenEvent(gameOver.OnOpenEvent, [this] {
        CloseHeroStatus();
        SetPlayStopped(true);
    });
    // While the pause or a prompt shows, the game stands still and the stick is put away.
    PauseScreen& pause = _uiFrame->Get<PauseScreen>();
    screenEvent(pause.OnOpenEvent, [this] { SetPlayStopped(true); });
    screenEvent(pause.OnCloseEvent, [this] { SetPlayStopped(false); });
    _subscriptions.push_back(pause.OnQuit.Subscribe([this] {
        ForfeitRun();
        _uiFrame->Close<PauseScreen>();
        _uiFrame->Open<GameOverScreen>();
    }));
    TutorialScreen& tutorial = _uiFrame->Get<TutorialScreen>();
    screenEvent(tutorial.OnOpenEvent, [this] { SetPlayStopped(true); });
    screenEvent(tutorial.OnCloseEvent, [this] {
        SetPlayStopped(false);
        ShowNextTutorial();
    });
    _subscriptions.push_back(_uiFrame->Get<HeroStatusScreen>().OnPause.Subscribe([this] {
        if (!_dying) {
            _uiFrame->Open<PauseScreen>();
        }
    }));
    _subscriptions.push_back(_roomManager->OnRoomStart.Subscribe([this](int roomIndex) {
        Engine::Log::Info("Room {} of {} started", roomIndex + 1, _gameInfo->Rooms().size());
        RunStateHash::Instance().Log("room " + std::to_string(roomIndex + 1) + " start");
    }));
    _subscriptions.push_back(_roomManager->OnRoomComplete.Subscribe([this] { OnRoomComplete(); }));
}

void GameplayManager::LoadNextRoom() {
    SetJoystickEnabled(true);
    _roomManager->LoadRoom(_roomIndex);
    _tutorials.clear();
    _nextTutorial = 0;
    if (tutorialConfigData) {
        tutorialConfigData->PromptsFor(_gameInfo->SelectedStageIndex(), _roomIndex, _tutorials);
        ShowNextTutorial();
    }
    _heroController->SetRollEnabled(HasRequirements(rollRequirement));
    _heroController->SetPerfectRollEnabled(HasRequirements(perfectRollRequirement));
}

bool GameplayManager::HasRequirements(const IRequirement* requirement) const {
    // A requirement of a later stage is not met yet, whatever the room.
    return !requirement ||
           IRequirement::IsMet(*requirement, _gameInfo->SelectedStageIndex(), _roomIndex);
}

void GameplayManager::ShowNextTutorial() {
    // Two prompts for one room show one after the other rather than the second hiding the first.
    if (_nextTutorial >= _tutorials.size()) {
        return;
    }
    const TutorialData* tutorial = _tutorials[_nextTutorial++];
    Engine::Log::Info("Tutorial prompt: {}", tutorial->Title());
    _uiFrame->Open<Rollshot::UI::TutorialScreen, const TutorialData*>(tutorial);
}

void GameplayManager::OnRoomComplete() {
    Engine::Log::Info("Room {} complete", _roomIndex + 1);
    RunStateHash::Instance().Log("room " + std::to_string(_roomIndex + 1) + " complete");
    ++_roomIndex;
    SetJoystickEnabled(false);
    _heroController->Stop();
    if (_roomIndex < static_cast<int>(_gameInfo->Rooms().size())) {
        _uiFrame->Open<Rollshot::UI::RoomCompleteScreen>();
        return;
    }
    Engine::Log::Info("Stage {} complete", _gameInfo->SelectedStageIndex() + 1);
    CloseHeroStatus();
    _uiFrame->Open<Rollshot::UI::StageCompleteScreen>();
}

void GameplayManager::OnDamaged() {
    if (_heroInfo->Hp() <= 0 && !_dying) {
        _dying = true;
        StartRoutine(RunGameOver());
    }
}

Engine::Routine GameplayManager::RunGameOver() {
    Engine::Log::Info("The hero fell in room {}", _roomIndex + 1);
    if (_uiFrame->Get<Rollshot::UI::PauseScreen>().IsOpened()) {
        _uiFrame
            ->Close<Rollshot::UI::PauseScreen>();  // before the stick goes: closing brings it back
    }
    _projectileManager->ClearProjectiles();
    UseDeathCamera(true);
    SetJoystickEnabled(false);
    if (Rollshot::Combat::WeaponController* weapon = _heroController->WeaponController()) {
        weapon->SetShootEnabled(false);
    }
    CloseHeroStatus();
    co_await Engine::WaitForRealSeconds{gameOverDelay};
    _uiFrame->Open<Rollshot::UI::GameOverScreen>();
}

void GameplayManager::Revive() {
    // Play goes on where the hero fell: time, stick, camera and status come back; the aim
    // takes up shooting again once it sees a target.
    _uiFrame->Close<Rollshot::UI::GameOverScreen>();
    _heroController->Revive();
    _dying = false;
    UseDeathCamera(false);
    _uiFrame->Open<Rollshot::UI::HeroStatusScreen>();
    SetPlayStopped(false);
}

void GameplayManager::ForfeitRun() {
    // A copy: each change writes into the balances being read.
    Rollshot::Data::CurrencyModel& purse = _heroInfo->CurrencyModel();
    auto balances = Rollshot::Toolbox::CollectionPools::GetDictionary<std::string, float>(
        purse.CurrencySave().GetCurrencies());
    for (const auto& [uid, amount] : *balances) {
        purse.ChangeCurrency(uid, -amount);
    }
}

void GameplayManager::Exit() {
    if (_exiting) {
        return;
    }
    _exiting = true;
    for (const auto& [uid, amount] : _heroInfo->CurrencyModel().CurrencySave().GetCurrencies()) {
        if (amount != 0) {
            _currencyModel->ChangeCurrency(uid, amount);
        }
    }
    if (_musicData) {
        _musicData->Stop();
    }
    Engine::Time::SetTimeScale(1);
    Engine::Log::Info("Back home with the run's coins");
    Engine::Runtime::Instance().LoadScene(HomeScene);
}

void GameplayManager::OnDestroy() {
    _subscriptions.clear();
    if (RunStateHash* hash = RunStateHash::Find()) {
        hash->ClearSource();
    }
}

void GameplayManager::CloseHeroStatus() {
    // The ultimate's slow motion may have closed it already.
    if (_uiFrame->Get<Rollshot::UI::HeroStatusScreen>().IsOpened()) {
        _uiFrame->Close<Rollshot::UI::HeroStatusScreen>();
    }
}

void GameplayManager::SetPlayStopped(bool stopped) {
    SetJoystickEnabled(!stopped);
    Engine::Time::SetTimeScale(stopped ? 0.0f : 1.0f);
}

void GameplayManager::SetJoystickEnabled(bool enabled) {
    _singleJoystick->GetSceneObject().SetActive(enabled);
}

void GameplayManager::UseDeathCamera(bool death) {
    _mainCamera->GetSceneObject().SetActive(!death);
    _deathCamera->GetSceneObject().SetActive(death);
}

}  // namespace Rollshot::Stage
