#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"

namespace Engine {
class Camera;
class VirtualCamera;
}  // namespace Engine
namespace Rollshot::Audio {
class AudioData;
class MusicConfigData;
}  // namespace Rollshot::Audio
namespace Rollshot::Backend {
class IAnalyticsManager;
}
namespace Rollshot::Combat {
class HeroConfigData;
class HeroController;
class HeroInfo;
class ProjectileManager;
}  // namespace Rollshot::Combat
namespace Rollshot::Data {
class CurrencyModel;
class PlayerModel;
}  // namespace Rollshot::Data
namespace Rollshot::Effects {
class CameraShakeManager;
}
namespace Rollshot::Input {
class SingleJoystick;
}
namespace Rollshot::UI {
class UIFrame;
class UISettingsData;
}  // namespace Rollshot::UI

namespace Rollshot::Stage {

class EnemyManager;
class GameInfo;
class IRequirement;
class PickUpManager;
class RoomManager;
class StageConfigData;
class TutorialConfigData;
class TutorialData;

// The ids under which the scene binds its two virtual cameras.
struct InjectConstant {
    static constexpr const char* MainCamera = "MainCamera";
    static constexpr const char* DeathCamera = "DeathCamera";
};

// Runs one stage in the gameplay scene: makes the selected hero, plays the stage's rooms one
// after another with their screens, and ends every run (cleared, dead, quit) by paying the run's
// purse into the wallet and going home.
class GameplayManager : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<GameplayManager>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<GameplayManager>& t);

    void OnReady() override;
    void OnDestroy() override;

    Rollshot::Combat::HeroController* HeroController() const { return _heroController; }
    // The room being played (or, between rooms, the next one).
    int RoomIndex() const { return _roomIndex; }

private:
    void Subscribe();
    void LoadNextRoom();
    bool HasRequirements(const IRequirement* requirement) const;
    void ShowNextTutorial();
    void OnRoomComplete();
    void OnDamaged();
    Engine::Routine RunGameOver();
    void Revive();
    void ForfeitRun();
    void Exit();
    void CloseHeroStatus();
    // Time scale 0 and the stick hidden, or both back.
    void SetPlayStopped(bool stopped);
    void SetJoystickEnabled(bool enabled);
    void UseDeathCamera(bool death);

    Engine::VirtualCamera* _mainCamera = nullptr;
    Engine::VirtualCamera* _deathCamera = nullptr;
    Rollshot::Data::PlayerModel* _playerModel = nullptr;
    Rollshot::Data::CurrencyModel* _currencyModel = nullptr;
    Rollshot::UI::UIFrame* _uiFrame = nullptr;
    Engine::Camera* _camera = nullptr;
    Rollshot::Input::SingleJoystick* _singleJoystick = nullptr;
    Rollshot::Combat::HeroInfo* _heroInfo = nullptr;
    RoomManager* _roomManager = nullptr;
    GameInfo* _gameInfo = nullptr;
    Rollshot::Combat::ProjectileManager* _projectileManager = nullptr;
    Rollshot::Backend::IAnalyticsManager* _analyticsManager = nullptr;
    // For the run's state hash only.
    EnemyManager* _enemyManager = nullptr;
    PickUpManager* _pickUpManager = nullptr;

    const Rollshot::UI::UISettingsData* uiSettingsData = nullptr;
    Rollshot::Effects::CameraShakeManager* cameraShakeManager = nullptr;
    const StageConfigData* stageConfigData = nullptr;
    const Rollshot::Combat::HeroConfigData* heroConfigData = nullptr;
    const TutorialConfigData* tutorialConfigData = nullptr;
    const TutorialData* rollRequirement = nullptr;
    const TutorialData* perfectRollRequirement = nullptr;
    float gameOverDelay = 1.5f;
    const Rollshot::Audio::MusicConfigData* musicConfigData = nullptr;

    int _roomIndex = 0;
    Rollshot::Combat::HeroController* _heroController = nullptr;
    const Rollshot::Audio::AudioData* _musicData = nullptr;

    // The room's prompts still to show: the screen shows one at a time.
    std::vector<const TutorialData*> _tutorials;
    size_t _nextTutorial = 0;
    bool _dying = false;
    bool _exiting = false;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Rollshot::Stage
