#pragma once

#include "engine/core/Component.h"

namespace Rollshot::Stage {

// A trigger volume of a room where the hero cannot roll: rolling stops when a collider of the
// hero enters and comes back when it leaves. Other units pass through unnoticed.
class CoverSpotController : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
};

}  // namespace Rollshot::Stage
