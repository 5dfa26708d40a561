/*
 * Runs the home scene once injection is ready: it applies the stored volumes, initializes the
 * frame, opens the screens and subscribes to the home screen's events. Those events lead to the
 * gameplay scene, the hero selector or the settings. Alongside them a routine grants newly reached
 * heroes and holds each announcement until it is closed. The frame has to be initialized before
 * the first Open, because the screens here are opened through it.
 */
#include "src/home/HomeManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "src/audio/AudioData.h"
#include "src/data/PlayerModel.h"
#include "src/gameplay/combat/HeroConfigData.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/home/GameSettings.h"
#include "src/home/HeroModelViewer.h"
#include "src/home/HeroSelectorScreen.h"
#include "src/home/HeroUnlockedScreen.h"
#include "src/home/HomeCurrencyScreen.h"
#include "src/home/HomeScreen.h"
#include "src/home/SettingsScreen.h"
#include "src/ui/UIFrame.h"

namespace Rollshot::Home {

void HomeManager::DeclareFields(Engine::FieldTable<HomeManager>& f) {
    f.Field("uiSettingsData", &HomeManager::uiSettingsData);
    f.Field("heroConfigData", &HomeManager::heroConfigData);
    f.Field("musicData", &HomeManager::musicData);
    f.Field("musicGroup", &HomeManager::musicGroup);
    f.Field("effectsGroup", &HomeManager::effectsGroup);
    f.Field("heroModelViewer", &HomeManager::heroModelViewer);
    f.Field("openHeroSelectorAtStart", &HomeManager::openHeroSelectorAtStart);
}

void HomeManager::DeclareInjections(Rollshot::Composition::InjectionTable<HomeManager>& t) {
    t.Field(&HomeManager::_uiFrame);
    t.Field(&HomeManager::_camera);
    t.Field(&HomeManager::_playerModel);
    t.Field(&HomeManager::_gameInfo);
}

void HomeManager::OnReady() {
    // Both are dereferenced later without a check, the settings just below and the hero list
    // inside the routine.
    if (!uiSettingsData || !heroConfigData) {
        throw std::logic_error("HomeManager: uiSettingsData and heroConfigData must be set");
    }
    GameSettings::LoadAndApply(musicGroup, effectsGroup);
    _uiFrame->Initialize(*uiSettingsData, _camera);
    HomeScreen& home = _uiFrame->Open<HomeScreen>();
    _play = home.OnPlay.Subscribe([this] { Play(); });
    _heroSelector = home.OnHeroSelectorClicked.Subscribe([this] { OpenHeroSelector(); });
    _settings = home.OnSettingsClicked.Subscribe([this] { OpenSettings(); });
    _uiFrame->Open<HomeCurrencyScreen>();
    RefreshHeroUnlocked();
    if (musicData) {
        musicData->Play();
    }
    if (openHeroSelectorAtStart) {
        OpenHeroSelector();
    }
}

void HomeManager::RefreshHeroUnlocked() {
    // One announcer at a time: a second one would open the same screen under the first.
    StopRoutine(_checkHeroUnlocked);
    _checkHeroUnlocked = StartRoutine(CheckHeroUnlocked());
}

Engine::Routine HomeManager::CheckHeroUnlocked() {
    for (const Rollshot::Combat::HeroData* hero : heroConfigData->Heroes()) {
        // Reaching the unlock stage is enough: with a top stage index of 4, a hero at 4 passes and
        // one at 5 is skipped. Heroes the player already has are skipped too, which makes repeated
        // runs harmless.
        if (_playerModel->PlayerSave().TopStageIndex() < hero->UnlockStageIndex ||
            _playerModel->GetHero(hero->Uid())) {
            continue;
        }
        // Stored before the screen opens, so a routine restarted during the wait finds the hero
        // already owned and does not announce it twice.
        _playerModel->SetHeroLevel(hero->Uid(), 1);
        HeroUnlockedScreen& screen =
            _uiFrame->Open<HeroUnlockedScreen, HeroUnlockedScreen::ScreenParameters>({hero});
        // Suspends the loop until this screen is closed, so two new heroes are announced one after
        // the other.
        co_await Engine::WaitUntil{[&screen] { return !screen.IsOpened(); }};
    }
}

void HomeManager::OpenHeroSelector() {
    HeroSelectorScreen& selector = _uiFrame->Open<HeroSelectorScreen>();
    // Only the first opening subscribes, which relies on later openings returning the same
    // selector.
    if (heroModelViewer && !_followingFocus) {
        _followingFocus = true;
        _heroFocused = selector.OnHeroFocused.Subscribe(
            [this](const Rollshot::Combat::HeroData& hero) { heroModelViewer->Show(hero); });
        // A hero focused while the selector was opening raised its event before this subscription
        // existed, so the current one is shown directly.
        if (selector.FocusedHero()) {
            heroModelViewer->Show(*selector.FocusedHero());
        }
    }
}

void HomeManager::OpenSettings() {
    // A frame without a registered settings screen makes the settings button do nothing.
    if (_uiFrame->IsRegistered(Engine::TypeKey::Of<SettingsScreen>())) {
        _uiFrame->Open<SettingsScreen>();
    }
}

void HomeManager::Play() {
    // The stage choice and the empty room list are set before the load, so they are in place when
    // the gameplay scene starts.
    _gameInfo->SetSelectedStageIndex(_playerModel->PlayerSave().TopStageIndex());
    _gameInfo->Rooms().clear();
    if (musicData) {
        musicData->Stop();
    }
    if (!Engine::AssetDatabase::Instance().HasScene(GameScene)) {
        // Leaving would unload home for nothing: say so and stay.
        Engine::Log::Error(
            "HomeManager: cannot start stage {}: the scene \"{}\" is not in the "
            "game's content",
            _gameInfo->SelectedStageIndex() + 1, GameScene);
        return;
    }
    Engine::Runtime::Instance().LoadScene(GameScene);
}

}  // namespace Rollshot::Home
