#pragma once

#include "engine/core/Component.h"

namespace Rollshot::Stage {

class PickUpData;

// Applies the reward of a collected pick-up.
class PickUpCommand : public Engine::Component {
public:
    // Plays the pick-up's sound, if it has one, then grants the reward.
    void PickUp(const PickUpData& pickUpData);

protected:
    virtual void OnPickUp(const PickUpData& pickUpData) = 0;
};

}  // namespace Rollshot::Stage
