/*
 * Drives a stage from the hero's creation to the last room. OnReady fills the shared GameInfo with
 * the stage's rooms, sets up hero and camera, registers the state hash source and, if playRooms is
 * on, subscribes and loads room 0. From then on events carry control: the room manager's
 * OnRoomComplete advances _roomIndex and leads either to a delayed load or to OnStageComplete.
 * With playRooms off nothing is subscribed, so the driver neither logs nor advances.
 */
#include "src/gameplay/stage/RoomTestDriver.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/VirtualCamera.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/PickUpData.h"
#include "src/gameplay/stage/PickUpManager.h"
#include "src/gameplay/stage/RoomController.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/gameplay/stage/StageConfigData.h"
#include "src/gameplay/stage/StageData.h"
#include "src/gameplay/stage/StateHash.h"

namespace Rollshot::Stage {

void RoomTestDriver::DeclareFields(Engine::FieldTable<RoomTestDriver>& f) {
    f.Field("heroData", &RoomTestDriver::heroData);
    f.Field("heroLevel", &RoomTestDriver::heroLevel).Min(1).Max(1000);
    f.Field("stageConfigData", &RoomTestDriver::stageConfigData);
    f.Field("stageIndex", &RoomTestDriver::stageIndex);
    f.Field("delayBetweenRooms", &RoomTestDriver::delayBetweenRooms);
    f.Field("playRooms", &RoomTestDriver::playRooms);
}

void RoomTestDriver::DeclareInjections(Rollshot::Composition::InjectionTable<RoomTestDriver>& t) {
    t.Field(&RoomTestDriver::_heroInfo);
    t.Field(&RoomTestDriver::_gameInfo);
    t.Field(&RoomTestDriver::_roomManager);
    t.Field(&RoomTestDriver::_enemyManager);
    t.Field(&RoomTestDriver::_pickUpManager);
    t.Field(&RoomTestDriver::_projectileManager);
    t.Field(&RoomTestDriver::_mainCamera, "MainCamera");
}

void RoomTestDriver::OnReady() {
    // Checked before anything is changed, so an incomplete setup throws with GameInfo and the hero
    // record untouched.
    if (!heroData || !heroData->HeroPrefab || !heroData->DefaultWeapon || !stageConfigData) {
        throw std::runtime_error("RoomTestDriver on " + GetSceneObject().Name() +
                                 ": needs heroData (with a HeroPrefab and a DefaultWeapon) and "
                                 "stageConfigData");
    }
    // RoomManager reads this index to work out enemy health, so it has to be set before a room is
    // loaded.
    _gameInfo->SetSelectedStageIndex(stageIndex);
    std::vector<const RoomController*>& rooms = _gameInfo->Rooms();
    // Rooms() hands out GameInfo's own list, which RoomManager indexes; without the clear, room 0
    // could be one left from an earlier stage.
    rooms.clear();
    const StageData& stage = stageConfigData->GetStage(stageIndex);
    rooms.insert(rooms.end(), stage.Rooms().begin(), stage.Rooms().end());

    // Comes before the hero's own Initialize below, which is given this record.
    _heroInfo->Initialize(*heroData, heroLevel);
    // The hero's template binds the hero and its pick-up range: the room and pick-up managers
    // become ready here.
    _heroController = &Engine::Runtime::Instance().Instantiate(*heroData->HeroPrefab);
    Engine::Transform& heroTransform = _heroController->GetTransform();
    _mainCamera->SetFollow(&heroTransform);
    _mainCamera->SetLookAt(&heroTransform);
    _heroController->Initialize(*_heroInfo, *heroData->DefaultWeapon);

    // The source reads the driver's members each time it is called, so OnDestroy has to clear it
    // before they go.
    RunStateHash::Instance().SetSource([this] {
        return HashRunState(
            {_heroController, _heroInfo, _enemyManager, _projectileManager, _pickUpManager});
    });

    _roomIndex = 0;
    if (!playRooms) {
        return;
    }
    // Subscribed before the load, because LoadRoom raises OnRoomStart during the call when the
    // manager is already initialized.
    Subscribe();
    _roomManager->LoadRoom(_roomIndex);
}

void RoomTestDriver::OnDestroy() {
    // The hash object may not exist at this point; it is looked up and skipped when absent.
    if (RunStateHash* hash = RunStateHash::Find()) {
        hash->ClearSource();
    }
}

void RoomTestDriver::Subscribe() {
    // The subscriptions are kept as a member so that they share the driver's lifetime, since
    // several handlers capture this.
    _subscriptions.push_back(_roomManager->OnRoomStart.Subscribe([this](int roomIndex) {
        // Indices are logged counting from 1, so room index 0 of three reads "Room 1 of 3".
        Engine::Log::Info("Room {} of {} started", roomIndex + 1, _gameInfo->Rooms().size());
        RunStateHash::Instance().Log("room " + std::to_string(roomIndex + 1) + " start");
    }));
    _subscriptions.push_back(_roomManager->OnWaveStart.Subscribe([this](int waveIndex) {
        RoomController* room = _roomManager->Room();
        // A room without waves plays as a single wave, so its message reads "wave 1 of 1"; a
        // missing room also counts as 1.
        size_t waves = room && !room->Waves().empty() ? room->Waves().size() : 1;
        Engine::Log::Info("Room {}: wave {} of {} is coming", _roomIndex + 1, waveIndex + 1, waves);
    }));
    _subscriptions.push_back(_roomManager->OnRoomComplete.Subscribe([this] { OnRoomComplete(); }));
    _subscriptions.push_back(
        _enemyManager->OnCreated.Subscribe([](EnemyController& enemy, const EnemyData&) {
            Engine::Log::Info("{} appeared with {:.1f} health", enemy.GetSceneObject().Name(),
                              enemy.MaxHp());
        }));
    _subscriptions.push_back(_enemyManager->OnDestroyed.Subscribe([this](EnemyController& enemy) {
        Engine::Log::Info("{} died, {} left", enemy.GetSceneObject().Name(),
                          _enemyManager->EnemyCount());
    }));
    _subscriptions.push_back(_pickUpManager->OnCreated.Subscribe([](PickUpController& pickUp) {
        Engine::Vec3 p = pickUp.GetTransform().Position();
        Engine::Log::Info("{} dropped at ({:.1f}, {:.1f})", pickUp.PickUpData()->AssetPath(), p.x,
                          p.z);
    }));
    _subscriptions.push_back(_pickUpManager->OnCollected.Subscribe([](PickUpController& pickUp) {
        Engine::Log::Info("Picked up {}", pickUp.PickUpData()->AssetPath());
    }));
    _subscriptions.push_back(
        _heroInfo->CurrencyModel().OnCurrencyChanged().Subscribe([this](const std::string& uid) {
            Engine::Log::Info("Purse: {:.1f} {}", _heroInfo->CurrencyModel().GetValue(uid), uid);
        }));
}

void RoomTestDriver::OnRoomComplete() {
    Engine::Log::Info("Room {} complete", _roomIndex + 1);
    // Logged before the hero is stopped and the index moves on, so the entry carries the number of
    // the room just finished.
    RunStateHash::Instance().Log("room " + std::to_string(_roomIndex + 1) + " complete");
    _heroController->Stop();
    ++_roomIndex;
    // With three rooms, indices 1 and 2 lead to another load and 3 ends the stage; RoomIndex()
    // then stays equal to the room count.
    if (_roomIndex < static_cast<int>(_gameInfo->Rooms().size())) {
        // Put off to a routine because this handler runs inside the manager's complete sequence,
        // which LoadRoom would stop.
        StartRoutine(LoadNextRoomLater());
        return;
    }
    // Set before the event, so a listener already sees StageComplete() as true.
    _stageComplete = true;
    Engine::Log::Info("All {} rooms complete", _gameInfo->Rooms().size());
    OnStageComplete.Raise();
}

Engine::Routine RoomTestDriver::LoadNextRoomLater() {
    // Where the room-complete screen will stand.
    co_await Engine::WaitForSeconds{delayBetweenRooms};
    // OnRoomComplete has already advanced the index, so this is the next room.
    _roomManager->LoadRoom(_roomIndex);
}

}  // namespace Rollshot::Stage
