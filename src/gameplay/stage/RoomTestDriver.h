#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"

namespace Engine {
class VirtualCamera;
}
namespace Rollshot::Combat {
class HeroController;
class HeroData;
class HeroInfo;
class ProjectileManager;
}  // namespace Rollshot::Combat

namespace Rollshot::Stage {

class EnemyManager;
class GameInfo;
class PickUpManager;
class RoomManager;
class StageConfigData;

// Plays a whole stage in the room test scene the way the stage flow will, without its screens:
// it prepares the stage's rooms, creates the hero, loads room after room as each completes,
// and logs what happens in them (rooms, waves, enemies, drops, pick-ups, and the run's state
// hash as each room starts and completes).
class RoomTestDriver : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<RoomTestDriver>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<RoomTestDriver>& t);

    // Every room of the stage is complete.
    Engine::Event<> OnStageComplete;

    void OnReady() override;
    void OnDestroy() override;

    Rollshot::Combat::HeroController* HeroController() const { return _heroController; }
    int RoomIndex() const { return _roomIndex; }
    bool StageComplete() const { return _stageComplete; }

private:
    void Subscribe();
    void OnRoomComplete();
    Engine::Routine LoadNextRoomLater();

    Rollshot::Combat::HeroInfo* _heroInfo = nullptr;
    GameInfo* _gameInfo = nullptr;
    RoomManager* _roomManager = nullptr;
    EnemyManager* _enemyManager = nullptr;
    PickUpManager* _pickUpManager = nullptr;
    Rollshot::Combat::ProjectileManager* _projectileManager = nullptr;
    Engine::VirtualCamera* _mainCamera = nullptr;

    const Rollshot::Combat::HeroData* heroData = nullptr;
    int heroLevel = 1;
    const StageConfigData* stageConfigData = nullptr;
    int stageIndex = 0;
    float delayBetweenRooms = 1;
    // Off: the rooms are prepared and the hero made, and the caller loads the rooms.
    bool playRooms = true;

    Rollshot::Combat::HeroController* _heroController = nullptr;
    int _roomIndex = 0;
    bool _stageComplete = false;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Rollshot::Stage
