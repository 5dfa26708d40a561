#pragma once

#include "engine/core/SceneObject.h"

namespace Rollshot::Combat {

// The topmost ancestor of an object's hierarchy: the unit that the object belongs to.
inline Engine::SceneObject& RootOf(Engine::SceneObject& object) {
    Engine::SceneObject* root = &object;
    while (Engine::SceneObject* parent = root->Parent()) {
        root = parent;
    }
    return *root;
}

}  // namespace Rollshot::Combat
