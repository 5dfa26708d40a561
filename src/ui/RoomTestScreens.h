#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"
#include "src/data/CurrencyModel.h"
#include "src/ui/UIFrame.h"

namespace Rollshot::Combat {
class HeroController;
}
namespace Rollshot::Stage {
class GameInfo;
class RoomManager;
class TutorialConfigData;
class TutorialData;
}  // namespace Rollshot::Stage

namespace Rollshot::UI {

// The gameplay screens over the room test scene, driven the way the stage flow drives them: the
// heads-up display, the enemies' bars, the vignette and the praise overlay stay open; pause
// stops time until resumed; rooms show their tutorial prompts with time stopped; between rooms
// the room-complete screen shows until the next room starts, after the last one the
// stage-complete screen; a dead hero gets the game-over screen (revive, or play the room again).
class RoomTestScreens : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<RoomTestScreens>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<RoomTestScreens>& t);

    void OnReady() override;
    void Update() override;
    void OnDestroy() override;

    UIFrame& Frame() { return _frame; }
    // Opens a screen by its class name, for looking at it ("PauseScreen"...); false when unknown.
    bool OpenByName(const std::string& name);

private:
    void Pause();
    void Resume();
    void ShowPrompts(int roomIndex);
    void ShowNextPrompt();
    // The hero is made after the screens: found once it is bound.
    void WatchHero();
    void Revive(bool replayRoom);

    Rollshot::Stage::RoomManager* _roomManager = nullptr;
    Rollshot::Stage::GameInfo* _gameInfo = nullptr;
    Rollshot::Combat::HeroController* _heroController = nullptr;
    int _roomIndex = 0;
    const UISettingsData* settings = nullptr;
    const Rollshot::Stage::TutorialConfigData* tutorialConfigData = nullptr;
    int stageIndex = 0;
    // Opened after this many frames when ROLLSHOT_SHOW_SCREEN names a screen class.
    int showScreenAfterFrames = 240;
    // Prompts stop time until closed by hand, so automated runs of the scene leave them off.
    bool showTutorials = false;

    // The player's wallet for the end-of-run screens, when no project binds one.
    Rollshot::Data::CurrencyModel _wallet;
    bool _walletBound = false;
    UIFrame _frame;
    bool _frameBound = false;
    bool _initialized = false;
    int _frames = 0;
    std::string _showScreen;
    // The room's prompts still to show: the screen shows one prompt at a time.
    std::vector<const Rollshot::Stage::TutorialData*> _prompts;
    size_t _nextPrompt = 0;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Rollshot::UI
