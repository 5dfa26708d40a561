/*
 * Relays button clicks as the screen's own events and builds the stage map around the player's top
 * stage. It opens no other screen itself; the home manager subscribes to the events and decides
 * what follows.
 */
#include "src/home/HomeScreen.h"

#include "engine/ui/Button.h"
#include "src/data/PlayerModel.h"
#include "src/home/SagaMapController.h"

namespace Rollshot::Home {

void HomeScreen::DeclareFields(Engine::FieldTable<HomeScreen>& f) {
    f.Field("sagaMapController", &HomeScreen::sagaMapController);
    f.Field("heroSelectorButton", &HomeScreen::heroSelectorButton);
    f.Field("playButton", &HomeScreen::playButton);
    f.Field("settingsButton", &HomeScreen::settingsButton);
}

void HomeScreen::DeclareInjections(Rollshot::Composition::InjectionTable<HomeScreen>& t) {
    t.Field(&HomeScreen::_playerModel);
}

void HomeScreen::OnOpened() {
    if (sagaMapController && _playerModel) {
        // Init adds nodes to those already there, so running this again without a Clear would put
        // a second set on the map.
        sagaMapController->Init(_playerModel->PlayerSave().TopStageIndex());
    }
    if (heroSelectorButton) {
        _heroSelectorClick =
            heroSelectorButton->onClick.Subscribe([this] { OnHeroSelectorClicked.Raise(); });
    }
    if (playButton) {
        _playClick = playButton->onClick.Subscribe([this] { OnPlay.Raise(); });
    }
    if (settingsButton) {
        _settingsClick = settingsButton->onClick.Subscribe([this] { OnSettingsClicked.Raise(); });
    }
}

}  // namespace Rollshot::Home
