#include "src/gameplay/stage/ChaseTarget.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/AgentCharacter.h"
#include "src/gameplay/combat/IUnitTarget.h"
#include "src/gameplay/combat/Units.h"

namespace Rollshot::Stage {

void ChaseTarget::DeclareFields(Engine::FieldTable<ChaseTarget>& f) {
    f.Field("agentCharacter", &ChaseTarget::agentCharacter);
    f.Field("repathInterval", &ChaseTarget::repathInterval);
    f.Field("faceTarget", &ChaseTarget::faceTarget);
}

void ChaseTarget::Start() {
    if (!agentCharacter) {
        agentCharacter = GetComponent<Engine::AgentCharacter>();
    }
    _unitTarget =
        Rollshot::Combat::RootOf(GetSceneObject()).GetComponent<Rollshot::Combat::IUnitTarget>();
    _repathTimer = 0;
}

void ChaseTarget::Update() {
    Engine::SceneObject* target = _unitTarget ? _unitTarget->Target() : nullptr;
    if (!target || !agentCharacter) {
        return;
    }
    Engine::Vec3 goal = target->GetTransform().Position();
    _repathTimer -= Engine::Time::DeltaTime();
    if (_repathTimer <= 0) {
        _repathTimer = repathInterval;
        agentCharacter->MoveToLocation(goal);
    }
    if (faceTarget) {
        agentCharacter->RotateTowards(goal - GetTransform().Position());
    }
}

}  // namespace Rollshot::Stage
