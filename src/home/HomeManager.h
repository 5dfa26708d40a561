#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"

namespace Engine {
class AudioMixerGroup;
class Camera;
}  // namespace Engine
namespace Rollshot::UI {
class UIFrame;
class UISettingsData;
}  // namespace Rollshot::UI
namespace Rollshot::Data {
class PlayerModel;
}
namespace Rollshot::Stage {
class GameInfo;
}
namespace Rollshot::Combat {
class HeroConfigData;
}
namespace Rollshot::Audio {
class AudioData;
}

namespace Rollshot::Home {

class HeroModelViewer;

// The home scene's director: opens the home and coin screens, grants and announces the heroes
// the player's progress has unlocked, and starts the next stage.
class HomeManager : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static constexpr const char* GameScene = "GameScene";

    const Rollshot::UI::UISettingsData* uiSettingsData = nullptr;
    const Rollshot::Combat::HeroConfigData* heroConfigData = nullptr;
    const Rollshot::Audio::AudioData* musicData = nullptr;  // optional
    // The mixer groups the player's stored volumes apply to as home starts (optional).
    Engine::AudioMixerGroup* musicGroup = nullptr;
    Engine::AudioMixerGroup* effectsGroup = nullptr;
    // The turning hero on show, following the selector's focus (optional).
    HeroModelViewer* heroModelViewer = nullptr;
    // Opens the hero selector once home is up (the showcase scene that pictures it).
    bool openHeroSelectorAtStart = false;

    static void DeclareFields(Engine::FieldTable<HomeManager>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<HomeManager>& t);

    void OnReady() override;
    // Grants (and announces) what the current top stage unlocks; after a change of progress.
    void RefreshHeroUnlocked();
    // What the play button does: the top stage, from a fresh room list, in the gameplay scene.
    void Play();

private:
    Engine::Routine CheckHeroUnlocked();
    void OpenHeroSelector();
    void OpenSettings();

    Rollshot::UI::UIFrame* _uiFrame = nullptr;
    Engine::Camera* _camera = nullptr;
    Rollshot::Data::PlayerModel* _playerModel = nullptr;
    Rollshot::Stage::GameInfo* _gameInfo = nullptr;
    Engine::RoutineHandle _checkHeroUnlocked;
    Engine::Subscription _play;
    Engine::Subscription _heroSelector;
    Engine::Subscription _settings;
    Engine::Subscription _heroFocused;
    bool _followingFocus = false;
};

}  // namespace Rollshot::Home
