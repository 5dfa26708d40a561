#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"

namespace Engine {
class NavMeshSurface;
}
namespace Rollshot::Audio {
class AudioData;
}
namespace Rollshot::Combat {
class HeroController;
class ProjectileManager;
}  // namespace Rollshot::Combat
namespace Rollshot::Effects {
class VfxController;
class VfxManager;
}  // namespace Rollshot::Effects

namespace Rollshot::Stage {

class EnemyManager;
class EnemySpawnPoint;
class GameInfo;
class PickUpManager;
class RoomController;
class StageConfigData;

// Plays one room at a time: replaces the previous room with a new instance of the room's
// template, rebuilds the navigation mesh from it, places the hero, then brings the enemies in
// wave by wave, each announced by a charging effect at its spawn point. When the last wave is
// cleared it removes the shots in flight, draws the pick-ups to the hero, waits until all are
// collected and reports the room complete.
class RoomManager : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<RoomManager>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<RoomManager>& t);

    Engine::Event<int> OnRoomStart;
    Engine::Event<> OnRoomComplete;
    // A wave begins charging (its index in the room; 0 for a room without waves).
    Engine::Event<int> OnWaveStart;

    void OnReady() override;

    // Unloads the current room and plays room `roomIndex` of the stage's rooms.
    void LoadRoom(int roomIndex);
    // Ends the room now: spawning stops (charging points never produce their enemy) and the
    // complete sequence runs; living enemies are left as they are.
    void ForceComplete();
    // The nearest point of the navigation mesh to `origin`, however far; `origin` itself when
    // there is no mesh.
    Engine::Vec3 GetSampledPosition(Engine::Vec3 origin) const;

    RoomController* Room() const { return _room.Get(); }
    bool IsInitialized() const { return _isInitialized; }
    // The charging effects shown now.
    const std::vector<Rollshot::Effects::VfxController*>& SpawnVfxList() const {
        return _spawnVfxList;
    }

private:
    void UnloadRoom();
    void CreateRoom(int roomIndex);
    void ReleaseSpawnVfx();
    Engine::Routine LoadWhenReady(int roomIndex);
    Engine::Routine Spawn();
    Engine::Routine SpawnWaves();
    Engine::Routine SpawnSingleWave();
    // Spawns the points in _wavePoints.
    Engine::Routine SpawnWave();
    Engine::Routine SpawnAt(EnemySpawnPoint* point);
    Engine::Routine RunRoomCompleteSequence();

    Rollshot::Effects::VfxManager* _vfxManager = nullptr;
    Rollshot::Combat::HeroController* _heroController = nullptr;
    EnemyManager* _enemyManager = nullptr;
    PickUpManager* _pickUpManager = nullptr;
    Rollshot::Combat::ProjectileManager* _projectileManager = nullptr;
    GameInfo* _gameInfo = nullptr;

    float spawnDelay = 1;
    float spawnTime = 1;
    float spawnOffsetDelay = 0.25f;
    const Rollshot::Effects::VfxController* spawnChargeVfx = nullptr;
    Engine::NavMeshSurface* navMeshSurface = nullptr;
    const StageConfigData* stageConfigData = nullptr;
    float delayBeforeAutoPickup = 0.5f;
    float delayBeforeRoomComplete = 0.5f;
    const Rollshot::Audio::AudioData* spawnCharging = nullptr;
    const Rollshot::Audio::AudioData* spawnComplete = nullptr;

    Engine::Weak<RoomController> _room;
    bool _isInitialized = false;
    std::vector<Rollshot::Effects::VfxController*> _spawnVfxList;
    std::vector<EnemySpawnPoint*> _wavePoints;
};

}  // namespace Rollshot::Stage
