/*
 * Runs a room as a chain of routines. LoadRoom clears the old room and, once injection is done,
 * CreateRoom instantiates the new one and starts Spawn, which goes on to SpawnWaves or
 * SpawnSingleWave; both fill _wavePoints, run SpawnWave and end in RunRoomCompleteSequence.
 * Progress is read from the enemy manager's live count, not tracked here. Unloading and forcing
 * completion both stop all routines first, then release the charging effects that the stopped
 * routines can no longer remove.
 */
#include "src/gameplay/stage/RoomManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "src/audio/AudioData.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/effects/VfxController.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/gameplay/stage/EnemyCreateInfo.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/EnemySpawnPoint.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/PickUpManager.h"
#include "src/gameplay/stage/RoomController.h"
#include "src/gameplay/stage/StageConfigData.h"
#include "src/gameplay/stage/WaveController.h"

namespace Rollshot::Stage {

void RoomManager::DeclareFields(Engine::FieldTable<RoomManager>& f) {
    f.Field("spawnDelay", &RoomManager::spawnDelay);
    f.Field("spawnTime", &RoomManager::spawnTime);
    f.Field("spawnOffsetDelay", &RoomManager::spawnOffsetDelay);
    f.Field("spawnChargeVfx", &RoomManager::spawnChargeVfx);
    f.Field("navMeshSurface", &RoomManager::navMeshSurface);
    f.Field("stageConfigData", &RoomManager::stageConfigData);
    f.Field("delayBeforeAutoPickup", &RoomManager::delayBeforeAutoPickup);
    f.Field("delayBeforeRoomComplete", &RoomManager::delayBeforeRoomComplete);
    f.Field("spawnCharging", &RoomManager::spawnCharging);
    f.Field("spawnComplete", &RoomManager::spawnComplete);
}

void RoomManager::DeclareInjections(Rollshot::Composition::InjectionTable<RoomManager>& t) {
    t.Field(&RoomManager::_vfxManager);
    t.Field(&RoomManager::_heroController);
    t.Field(&RoomManager::_enemyManager);
    t.Field(&RoomManager::_pickUpManager);
    t.Field(&RoomManager::_projectileManager);
    t.Field(&RoomManager::_gameInfo);
}

void RoomManager::OnReady() {
    // Lets a waiting LoadWhenReady go on; before this point the injected managers may still be
    // null.
    _isInitialized = true;
    _spawnVfxList.clear();
    _spawnVfxList.reserve(16);
    _wavePoints.reserve(16);
}

Engine::Vec3 RoomManager::GetSampledPosition(Engine::Vec3 origin) const {
    return Engine::Navigation::Instance().FindNearestPoint(origin).value_or(origin);
}

// ---- loading --------------------------------------------------------------------------------

void RoomManager::LoadRoom(int roomIndex) {
    // Unloading first also stops a LoadWhenReady that is still waiting, so of several early
    // requests only the last one creates its room.
    UnloadRoom();
    // The stage flow may ask before this manager's own injection is complete.
    if (_isInitialized) {
        CreateRoom(roomIndex);
    } else {
        StartRoutine(LoadWhenReady(roomIndex));
    }
}

Engine::Routine RoomManager::LoadWhenReady(int roomIndex) {
    co_await Engine::WaitUntil{[this] { return _isInitialized; }};
    CreateRoom(roomIndex);
}

void RoomManager::UnloadRoom() {
    // Whatever still runs for the old room (spawning, a complete sequence) would reach into
    // objects that are going: it ends with the room.
    StopAllRoutines();
    // Has to follow the stop, or a SpawnAt still running would later remove its effect a second
    // time. Before injection the list is empty, so the unset _vfxManager isn't touched.
    ReleaseSpawnVfx();
    // The weak reference is empty if no room was loaded or the room is already gone, and then
    // there is nothing to destroy.
    if (RoomController* room = _room.Get()) {
        Engine::Runtime::Instance().Destroy(room->GetSceneObject());
    }
    _room.Reset();
}

void RoomManager::CreateRoom(int roomIndex) {
    const auto& rooms = _gameInfo->Rooms();
    // LoadRoom has unloaded the old room by now, so a bad index or an empty entry throws with no
    // room in place.
    if (roomIndex < 0 || roomIndex >= static_cast<int>(rooms.size()) || !rooms[roomIndex]) {
        throw std::out_of_range("RoomManager: no room " + std::to_string(roomIndex) + " among " +
                                std::to_string(rooms.size()) + " rooms of the stage");
    }
    _room.Reset(&Engine::Runtime::Instance().Instantiate(*rooms[roomIndex]));
    // The old room is flagged as destroyed already, so only the new one is walked on.
    if (navMeshSurface) {
        navMeshSurface->BuildNavMesh();
    }
    StartRoutine(Spawn());
    // Raised last, so a listener already finds the new room through Room() and, if a surface is
    // set, the rebuilt mesh.
    OnRoomStart.Raise(roomIndex);
}

// ---- spawning -------------------------------------------------------------------------------

Engine::Routine RoomManager::Spawn() {
    if (!_isInitialized) {
        co_await Engine::WaitUntil{[this] { return _isInitialized; }};
    }
    // Held across the waits below, which relies on UnloadRoom stopping this routine before it
    // destroys the room.
    RoomController& room = *_room.Get();
    Engine::Transform* spawn = room.HeroSpawnPoint();
    // Without a HeroSpawnPoint the hero starts at the room's own position.
    _heroController->SpawnAt(spawn ? spawn->Position() : room.GetTransform().Position());
    co_await Engine::WaitForSeconds{spawnDelay};
    if (!room.Waves().empty()) {
        co_await SpawnWaves();
    } else {
        co_await SpawnSingleWave();
    }
}

Engine::Routine RoomManager::SpawnWaves() {
    const std::vector<WaveController*>& waves = _room.Get()->Waves();
    for (size_t i = 0; i < waves.size();) {
        // CollectSpawnPoints only appends, so the previous wave's points must be cleared first.
        // SpawnWave has finished with the list by the time the loop comes round again.
        _wavePoints.clear();
        RoomController::CollectSpawnPoints(waves[i]->GetSceneObject(), _wavePoints);
        // MinimumBeforeNextWave acts as a fraction of this wave's points: 0.25 with 10 points
        // gives 2.5, so the next wave starts once two or fewer enemies are left.
        float threshold =
            waves[i]->MinimumBeforeNextWave() * static_cast<float>(_wavePoints.size());
        OnWaveStart.Raise(static_cast<int>(i));
        co_await SpawnWave();
        // Advanced before the test below, so that i < waves.size() asks whether another wave
        // follows.
        ++i;
        // Enemies left from earlier waves count too; the last wave waits for every one.
        float limit = i < waves.size() ? threshold : 0.0f;
        co_await Engine::WaitUntil{
            [this, limit] { return static_cast<float>(_enemyManager->EnemyCount()) <= limit; }};
    }
    co_await RunRoomCompleteSequence();
}

Engine::Routine RoomManager::SpawnSingleWave() {
    _wavePoints.clear();
    // Starts at the room's root, so all of its active points form the one wave.
    RoomController::CollectSpawnPoints(_room.Get()->GetSceneObject(), _wavePoints);
    OnWaveStart.Raise(0);
    co_await SpawnWave();
    co_await Engine::WaitUntil{[this] { return _enemyManager->EnemyCount() <= 0; }};
    co_await RunRoomCompleteSequence();
}

Engine::Routine RoomManager::SpawnWave() {
    if (spawnCharging) {
        spawnCharging->Play();
    }
    size_t count = _wavePoints.size();
    // With the default times and four points this is 1 + 0.25 * 3 = 1.75 s. The loop has waited 4
    // * 0.25 = 1 s before it is used, so the wave takes about 2.75 s, while the last enemy,
    // started at 0.75 s, is due at about 1.75 s. With no points it comes to 0.75 s.
    float totalTime = spawnTime + spawnOffsetDelay * (static_cast<float>(count) - 1.0f);
    for (size_t k = 0; k < count; ++k) {
        // Started and not awaited, so the charges overlap: by default a new one begins every 0.25
        // s while each lasts 1 s.
        StartRoutine(SpawnAt(_wavePoints[k]));
        co_await Engine::WaitForSeconds{spawnOffsetDelay};
    }
    // The full charge after the last start: every enemy of the wave exists when this ends.
    co_await Engine::WaitForSeconds{totalTime};
}

Engine::Routine RoomManager::SpawnAt(EnemySpawnPoint* point) {
    // Read before the wait, so the effect and the enemy share one spot even if the point moves
    // meanwhile.
    Engine::Vec3 position = point->GetTransform().Position();
    const EnemyData* enemyData = point->EnemyData();
    Effects::VfxController* charge = nullptr;
    if (spawnChargeVfx) {
        charge = &_vfxManager->Create(*spawnChargeVfx, position);
        _spawnVfxList.push_back(charge);
    }
    co_await Engine::WaitForSeconds{spawnTime};
    if (charge) {
        // Taken off the list before removal, so that ReleaseSpawnVfx can't remove the same effect
        // again.
        std::erase(_spawnVfxList, charge);
        _vfxManager->Remove(*charge);
    }
    if (spawnComplete) {
        spawnComplete->Play();
    }
    if (!enemyData) {
        throw std::logic_error("EnemySpawnPoint " + point->GetSceneObject().Name() +
                               " names no EnemyData");
    }
    float hp = enemyData->BaseHp();
    if (stageConfigData) {
        // Increments add up over the stages before the selected one: stage 0 keeps BaseHp, and
        // stage 3 adds those of levels 0, 1 and 2. Without a config the base value stands.
        for (int level = 0; level < _gameInfo->SelectedStageIndex(); ++level) {
            hp += stageConfigData->GetEnemyHealthIncrement(level);
        }
    }
    EnemyCreateInfo info;
    info.EnemyData = enemyData;
    info.Origin = position;
    info.Target = &_heroController->GetSceneObject();
    info.Hp = hp;
    _enemyManager->Create(info);
}

// ---- completion -----------------------------------------------------------------------------

Engine::Routine RoomManager::RunRoomCompleteSequence() {
    _projectileManager->ClearProjectiles();
    co_await Engine::WaitForSeconds{delayBeforeAutoPickup};
    const std::vector<PickUpController*>& active = _pickUpManager->ActivePickUps();
    for (size_t k = 0; k < active.size(); ++k) {
        _pickUpManager->MoveToTarget(*active[k]);
    }
    if (!active.empty()) {
        co_await Engine::WaitUntil{[this] { return _pickUpManager->ActivePickUps().empty(); }};
    }
    co_await Engine::WaitForSeconds{delayBeforeRoomComplete};
    // The last step, so nothing of this sequence is left to run when a listener reacts by loading
    // another room.
    OnRoomComplete.Raise();
}

void RoomManager::ForceComplete() {
    // Also ends a complete sequence already under way, so that a second one doesn't run beside it.
    StopAllRoutines();
    ReleaseSpawnVfx();
    StartRoutine(RunRoomCompleteSequence());
}

void RoomManager::ReleaseSpawnVfx() {
    for (Effects::VfxController* vfx : _spawnVfxList) {
        _vfxManager->Remove(*vfx);
    }
    _spawnVfxList.clear();
}

}  // namespace Rollshot::Stage
