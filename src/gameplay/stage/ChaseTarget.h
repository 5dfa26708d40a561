#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Engine {
class AgentCharacter;
}
namespace Rollshot::Combat {
class IUnitTarget;
}

namespace Rollshot::Stage {

// A plain pursuit for enemies without a behaviour graph: walks the agent toward the unit's
// target over the navigation mesh, planning again every repathInterval seconds, and turns the
// enemy to face the target when asked (so that a weapon it holds points at the hero). The
// agent's stopping distance says how close it comes.
class ChaseTarget : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<ChaseTarget>& f);

    void Start() override;
    void Update() override;

private:
    Engine::AgentCharacter* agentCharacter = nullptr;
    float repathInterval = 0.25f;
    bool faceTarget = false;

    Rollshot::Combat::IUnitTarget* _unitTarget = nullptr;
    float _repathTimer = 0;
};

}  // namespace Rollshot::Stage
