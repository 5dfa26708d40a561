#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "src/bot/BotHands.h"
#include "src/bot/BotPilot.h"
#include "src/bot/BotSight.h"

namespace Engine {
class Runtime;
namespace UI {
class Button;
}
}  // namespace Engine
namespace Rollshot::Combat {
class HeroController;
}
namespace Rollshot::Stage {
class RoomController;
class RoomManager;
}  // namespace Rollshot::Stage
namespace Rollshot::UI {
class RoomTestScreens;
class UIFrame;
}  // namespace Rollshot::UI

namespace Rollshot::Bot {

// How one run went.
struct RunReport {
    int stageIndex = -1;  // the stage played (-1: none reached)
    int roomsCleared = 0;
    int deaths = 0;
    int hits = 0;     // times the hero lost health
    float coins = 0;  // the run's purse as last seen
    int frames = 0;
    std::string result = "unfinished";  // "cleared", "died", "timeout"
};

// Plays the game the way a player's hands would, through the engine's input only: it is the
// input's source, so every change it makes is what a recording stores and a replay plays back.
// Each frame it reads the scene (the hero, enemy shots, enemies, pick-ups, walls, cover spots and
// the screens) and moves its thumb on the on-screen stick, flicks it to roll, and taps the
// buttons that move a run on (home's play, tutorial prompts, room complete, stage complete,
// game over). A run ends when the played stage is left (back home) or, in a scene with no way
// home, when its stage-complete screen is confirmed.
class Bot {
public:
    struct Settings {
        bool pressPlay = true;  // start a stage from home's play button
        int maxFrames = 0;      // the run ends as "timeout" after this many frames (0: never)
        // Frames between seeing and the finger moving (0: at once); a player takes about 15
        // (a quarter of a second).
        int reactionFrames = 0;
    };

    // Becomes `runtime`'s input source.
    Bot(Engine::Runtime& runtime, Settings settings);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    bool Finished() const { return _finished; }
    const RunReport& Report() const { return _report; }
    // Raised as each room is cleared.
    Engine::Event<> OnRoomCleared;

private:
    void Step(std::vector<Engine::InputChange>& out);
    void Act(std::vector<Engine::InputChange>& out);
    void Finish(const char* result);
    void FollowScene();
    void Watch(Rollshot::Combat::HeroController* hero);
    bool Tap(std::vector<Engine::InputChange>& out);
    Engine::UI::Button* ButtonToPress(int& kind);
    Rollshot::UI::UIFrame* Frame();
    void Play(std::vector<Engine::InputChange>& out);
    Sight Look(Rollshot::Combat::HeroController& hero);
    void LookAtRoom();

    Engine::Runtime& _runtime;
    Engine::Input& _input;
    Settings _settings;
    RunReport _report;
    bool _finished = false;
    BotHands _hands;
    BotPilot _pilot;

    std::string _scene;
    bool _playedStage = false;  // a gameplay scene was entered this run
    bool _pressedPlay = false;
    bool _stageConfirmed = false;
    bool _gameOverConfirmed = false;
    bool _heroDead = false;
    Engine::Weak<Rollshot::Combat::HeroController> _hero;
    float _heroHp = 0;
    float _walkSpeed = 5;

    // What the hands do, on its way to the screen (the reaction time).
    std::deque<std::vector<Engine::InputChange>> _delayed;
    int _framesSincePress = 0;

    Engine::UI::Button* _candidate = nullptr;  // the button about to be pressed
    int _candidateFrames = 0;

    Engine::Weak<Rollshot::Stage::RoomManager> _roomManager;
    Engine::Subscription _roomComplete;
    Engine::Weak<Rollshot::UI::RoomTestScreens> _roomTestScreens;
    bool _lookedForRoomTest = false;
    const Rollshot::Stage::RoomController* _room = nullptr;
    int _roomLookFrame = -1000;
    std::vector<FloorBox> _walls;
    std::vector<FloorBox> _covers;
};

}  // namespace Rollshot::Bot
