#pragma once

#include "engine/core/Event.h"

namespace Rollshot::Audio {

// Something on a scene object that the player can click (a button), as far as a click sound
// needs to know it.
class IClickable {
public:
    virtual ~IClickable() = default;
    virtual Engine::Event<>& OnClick() = 0;
};

}  // namespace Rollshot::Audio
