#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Rollshot::Stage {

class PickUpController;

// The hero's reach for pick-ups: a trigger volume that reports every pick-up it touches.
class PickUpRangeController : public Engine::Component {
public:
    Engine::Event<PickUpController&> OnPickUp;

    // Scales the range object uniformly.
    void SetRangeMultiplier(float rangeMultiplier);
    float RangeMultiplier() const { return _rangeMultiplier; }

    void OnTriggerEnter(Engine::Collider& other) override;

private:
    float _rangeMultiplier = 1;
};

}  // namespace Rollshot::Stage
