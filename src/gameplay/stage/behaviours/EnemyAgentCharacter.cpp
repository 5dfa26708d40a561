/*
 * Gives an enemy's behaviour tree a small set of commands and questions, and passes them on to the
 * weapon, the walking character and the navigation agent. OnCreate looks up the unit's target and
 * attack interfaces once, and the queries ask them afresh on each call. Commands take effect and
 * return at once: a move is tracked through IsPathFollowing, and turning is done bit by bit in
 * Update. Most of the parts may be missing, in which case commands do nothing and queries return a
 * fallback.
 */
#include "src/gameplay/stage/behaviours/EnemyAgentCharacter.h"

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/navigation/AgentCharacter.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/IUnitTarget.h"
#include "src/gameplay/combat/Units.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/stage/RoomManager.h"

namespace Rollshot::Stage {

void EnemyAgentCharacter::DeclareFields(Engine::FieldTable<EnemyAgentCharacter>& f) {
    f.Field("weaponController", &EnemyAgentCharacter::weaponController);
    f.Field("agentCharacter", &EnemyAgentCharacter::agentCharacter);
    f.Field("navMeshAgent", &EnemyAgentCharacter::navMeshAgent);
}

void EnemyAgentCharacter::DeclareInjections(
    Rollshot::Composition::InjectionTable<EnemyAgentCharacter>& t) {
    t.Field(&EnemyAgentCharacter::_roomManager);
}

// Both interfaces are looked up on the unit's root, since this component may sit on a child.
// Either may come back null, and the methods that use them check for it.
void EnemyAgentCharacter::OnCreate() {
    Engine::SceneObject& root = Combat::RootOf(GetSceneObject());
    _unitTarget = root.GetComponent<Combat::IUnitTarget>();
    _unitAttack = root.GetComponent<Combat::IUnitAttack>();
}

Engine::Transform* EnemyAgentCharacter::Target() const {
    Engine::SceneObject* target = _unitTarget ? _unitTarget->Target() : nullptr;
    return target ? &target->GetTransform() : nullptr;
}

// A path still being planned counts as following. Otherwise a caller polling right after MoveTo,
// as Wander does, could take the move for finished before it began.
bool EnemyAgentCharacter::IsPathFollowing() const {
    bool following = agentCharacter && agentCharacter->IsPathFollowing();
    return following || (navMeshAgent && navMeshAgent->PathPending());
}

// Holds the scene object weakly instead of keeping the transform pointer, so the look-at target
// isn't kept alive by this enemy. Null clears it, and LootAtTarget must be checked for null on
// each use.
void EnemyAgentCharacter::SetLootAtTarget(Engine::Transform* value) {
    _lootAtTarget.Reset(value ? &value->GetSceneObject() : nullptr);
}

Engine::Transform* EnemyAgentCharacter::LootAtTarget() const {
    Engine::SceneObject* target = _lootAtTarget.Get();
    return target ? &target->GetTransform() : nullptr;
}

void EnemyAgentCharacter::Attack() {
    if (weaponController) {
        // The reload comes before shooting is switched on, so the first shot already draws on the
        // full magazine.
        weaponController->ForceReload();
        weaponController->SetShootEnabled(true);
    }
}

void EnemyAgentCharacter::StopAttack() {
    if (weaponController) {
        weaponController->SetShootEnabled(false);
    }
}

void EnemyAgentCharacter::MoveTo(Engine::Vec3 position) {
    if (agentCharacter) {
        agentCharacter->MoveToLocation(position);
    }
}

// The result may differ from `point` in all three coordinates, so callers should walk to the
// returned position.
Engine::Vec3 EnemyAgentCharacter::SampledPosition(Engine::Vec3 point) const {
    if (_roomManager) {
        return _roomManager->GetSampledPosition(point);
    }
    return Engine::Navigation::Instance().FindNearestPoint(point).value_or(point);
}

// A unit without an attack gate has nothing to hold it back, so the answer is yes.
bool EnemyAgentCharacter::CanAttack() const {
    return !_unitAttack || _unitAttack->CanAttack();
}

float EnemyAgentCharacter::DistanceToTarget() const {
    Engine::Transform* target = Target();
    if (!target) {
        // The largest float makes any "closer than" test fail when there is no target.
        return std::numeric_limits<float>::max();
    }
    Engine::Vec3 d = target->Position() - GetTransform().Position();
    // Height is left out: an offset of (3, 5, 4) counts as a distance of 5.
    d.y = 0;
    return d.Magnitude();
}

// Turns toward the look-at target, which is set separately from the pursued Target. Without one
// the facing is left to the character.
void EnemyAgentCharacter::Update() {
    Engine::Transform* target = LootAtTarget();
    if (!target || !agentCharacter) {
        return;
    }
    // Measured from the character's transform, which is the one being turned, and flattened so
    // that it doesn't tilt toward a higher or lower target.
    Engine::Vec3 d = target->Position() - agentCharacter->GetTransform().Position();
    d.y = 0;
    agentCharacter->RotateTowards(d);
}

}  // namespace Rollshot::Stage
