#include "src/ui/HeroStatusScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/ui/CurrencyBar.h"

namespace Rollshot::UI {

void HeroStatusScreen::DeclareFields(Engine::FieldTable<HeroStatusScreen>& f) {
    f.Field("roomProgressionText", &HeroStatusScreen::roomProgressionText);
    f.Field("coinCurrencyBar", &HeroStatusScreen::coinCurrencyBar);
    f.Field("pauseButton", &HeroStatusScreen::pauseButton);
}

void HeroStatusScreen::DeclareInjections(
    Rollshot::Composition::InjectionTable<HeroStatusScreen>& t) {
    t.Field(&HeroStatusScreen::_heroInfo);
    t.Field(&HeroStatusScreen::_roomManager);
    t.Field(&HeroStatusScreen::_gameInfo);
}

void HeroStatusScreen::OnCreated() {
    if (roomProgressionText) {
        _roomProgressionLabel = roomProgressionText->text;
    }
    if (pauseButton) {
        _pauseClick = pauseButton->onClick.Subscribe([this] { OnPause.Raise(); });
    }
}

void HeroStatusScreen::OnOpened() {
    if (coinCurrencyBar && _heroInfo) {
        coinCurrencyBar->Initialize(_heroInfo->CurrencyModel());
    }
    if (_roomManager) {
        _roomStart =
            _roomManager->OnRoomStart.Subscribe([this](int roomIndex) { ShowRoom(roomIndex); });
    }
}

void HeroStatusScreen::ShowRoom(int roomIndex) {
    if (!roomProgressionText) {
        return;
    }
    size_t rooms = _gameInfo ? _gameInfo->Rooms().size() : 0;
    roomProgressionText->SetText(
        Engine::UI::FormatLabel(_roomProgressionLabel, roomIndex + 1, rooms));
}

}  // namespace Rollshot::UI
