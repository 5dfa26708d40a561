#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"

namespace Engine {
class AgentCharacter;
class NavMeshAgent;
}  // namespace Engine

namespace Rollshot::Combat {
class IUnitAttack;
class IUnitTarget;
class WeaponController;
}  // namespace Rollshot::Combat

namespace Rollshot::Stage {

class RoomManager;

// What an enemy's behaviour tree drives: it walks the enemy over the navigation mesh, keeps it
// turned toward a look-at target, and switches its weapon on and off.
class EnemyAgentCharacter : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<EnemyAgentCharacter>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<EnemyAgentCharacter>& t);

    Rollshot::Stage::RoomManager* RoomManager() const { return _roomManager; }

    // The transform of the unit the enemy pursues (the hero), or null.
    Engine::Transform* Target() const;
    // True while the character follows a path or its agent still plans one.
    bool IsPathFollowing() const;
    void SetLootAtTarget(Engine::Transform* value);
    Engine::Transform* LootAtTarget() const;
    // A full magazine at once, then shooting on.
    void Attack();
    void StopAttack();
    void MoveTo(Engine::Vec3 position);
    // The navigation-mesh point nearest `point`, as the room manager samples it (straight from
    // the mesh where there is no room manager; the point itself when there is no mesh).
    Engine::Vec3 SampledPosition(Engine::Vec3 point) const;

    // The enemy's attack gate (true when it has none), for the trees' blackboards.
    bool CanAttack() const;
    // Ground distance to the target; a very large number without one.
    float DistanceToTarget() const;

    Rollshot::Combat::WeaponController* Weapon() const { return weaponController; }
    Engine::AgentCharacter* Character() const { return agentCharacter; }
    Engine::NavMeshAgent* NavAgent() const { return navMeshAgent; }

    void OnCreate() override;
    void Update() override;

private:
    Rollshot::Stage::RoomManager* _roomManager = nullptr;
    Rollshot::Combat::WeaponController* weaponController = nullptr;
    Engine::AgentCharacter* agentCharacter = nullptr;
    Engine::NavMeshAgent* navMeshAgent = nullptr;
    Rollshot::Combat::IUnitTarget* _unitTarget = nullptr;
    Rollshot::Combat::IUnitAttack* _unitAttack = nullptr;
    Engine::Weak<Engine::SceneObject> _lootAtTarget;
};

}  // namespace Rollshot::Stage
