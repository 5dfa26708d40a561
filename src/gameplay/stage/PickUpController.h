#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Engine {
class Collider;
}

namespace Rollshot::Stage {

class PickUpData;

// The root of a pick-up template (which also carries its collider): the data it was dropped for.
class PickUpController : public Engine::Component {
public:
    Engine::Event<PickUpController&> OnPickUp;

    const Rollshot::Stage::PickUpData* PickUpData() const { return _pickUpData; }
    void SetPickUpData(const Rollshot::Stage::PickUpData* data) { _pickUpData = data; }

    // Raises OnPickUp; a hook for authored events.
    void NotifyPickUp() { OnPickUp.Raise(*this); }

    // The collider the hero's pick-up range meets; null when the template has none.
    Engine::Collider* Collider() const;

private:
    const Rollshot::Stage::PickUpData* _pickUpData = nullptr;
};

}  // namespace Rollshot::Stage
