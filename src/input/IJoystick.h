#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {
class Transform;
}

namespace Rollshot::Input {

// An analogue stick fed by touches. Positions are offsets from where the touch began: raw in
// screen pixels (at most the maximum distance), adjusted after the dead zones; the normalized
// adjusted position (length 0 to 1) is what listeners act on.
class IJoystick {
public:
    virtual ~IJoystick() = default;

    virtual Engine::Vec2 RawPosition() const = 0;
    virtual Engine::Vec2 NormalizedRawPosition() const = 0;
    virtual Engine::Vec2 AdjustedPosition() const = 0;
    virtual Engine::Vec2 NormalizedAdjustedPosition() const = 0;

    // Where a touch began (screen pixels).
    virtual Engine::Event<Engine::Vec2>& OnInputStarted() = 0;
    // Every frame, touching or not, with the normalized adjusted position.
    virtual Engine::Event<Engine::Vec2>& OnUpdate() = 0;
    // The normalized adjusted position changed.
    virtual Engine::Event<Engine::Vec2>& OnInputChanged() = 0;
    // The touch is ending; the positions still hold their last values.
    virtual Engine::Event<>& OnInputBeforeRelease() = 0;
    virtual Engine::Event<>& OnInputReleased() = 0;

    // Editor drawing; nothing in the game.
    virtual void DrawGizmos(Engine::Transform& transform) = 0;
    // Back to idle without telling anyone.
    virtual void ResetValues() = 0;
};

}  // namespace Rollshot::Input
