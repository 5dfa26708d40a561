#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"
#include "src/ui/UIScreen.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI
namespace Rollshot::Combat {
class HeroInfo;
}
namespace Rollshot::Stage {
class GameInfo;
class RoomManager;
}  // namespace Rollshot::Stage

namespace Rollshot::UI {

class CurrencyBar;

// The heads-up display: which room of the stage this is, the coins of the run and a pause button.
// The hearts, bullets and reload bar inside its template follow the hero on their own.
class HeroStatusScreen : public UIScreen<> {
public:
    static void DeclareFields(Engine::FieldTable<HeroStatusScreen>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<HeroStatusScreen>& t);

    Engine::Event<> OnPause;

    Engine::UI::Text* RoomProgressionText() const { return roomProgressionText; }
    CurrencyBar* CoinCurrencyBar() const { return coinCurrencyBar; }
    Engine::UI::Button* PauseButton() const { return pauseButton; }

protected:
    void OnCreated() override;
    void OnOpened() override;

private:
    void ShowRoom(int roomIndex);

    Rollshot::Combat::HeroInfo* _heroInfo = nullptr;
    Rollshot::Stage::RoomManager* _roomManager = nullptr;
    Rollshot::Stage::GameInfo* _gameInfo = nullptr;

    Engine::UI::Text* roomProgressionText = nullptr;
    CurrencyBar* coinCurrencyBar = nullptr;
    Engine::UI::Button* pauseButton = nullptr;

    std::string _roomProgressionLabel;
    Engine::Subscription _pauseClick;
    Engine::Subscription _roomStart;
};

}  // namespace Rollshot::UI
