#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"
#include "src/ui/UIScreen.h"

namespace Engine::UI {
class Button;
}
namespace Rollshot::Data {
class PlayerModel;
}

namespace Rollshot::Home {

class SagaMapController;

// The home screen: the stage map around the player's top stage, the play button and the way
// to the hero selector (and to the settings).
class HomeScreen : public Rollshot::UI::UIScreen<> {
public:
    Engine::Event<> OnPlay;
    Engine::Event<> OnHeroSelectorClicked;
    Engine::Event<> OnSettingsClicked;

    SagaMapController* sagaMapController = nullptr;
    Engine::UI::Button* heroSelectorButton = nullptr;
    Engine::UI::Button* playButton = nullptr;
    Engine::UI::Button* settingsButton = nullptr;  // optional

    static void DeclareFields(Engine::FieldTable<HomeScreen>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<HomeScreen>& t);

protected:
    // Opened once per home scene.
    void OnOpened() override;

private:
    Rollshot::Data::PlayerModel* _playerModel = nullptr;
    Engine::Subscription _heroSelectorClick;
    Engine::Subscription _playClick;
    Engine::Subscription _settingsClick;
};

}  // namespace Rollshot::Home
