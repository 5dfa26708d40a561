#pragma once

#include "engine/core/Component.h"

namespace Engine {
class Transform;
}

namespace Rollshot::Combat {

// The hero's ultimate ability, released after the slow motion that a perfect roll starts.
class UltimateController : public Engine::Component {
public:
    void Run() { OnRun(); }

    // The root of the hierarchy it sits in: the hero.
    Engine::Transform& Owner() const;

    void OnCreate() override;

protected:
    virtual void OnRun() = 0;

private:
    mutable Engine::Transform* _owner = nullptr;
};

}  // namespace Rollshot::Combat
