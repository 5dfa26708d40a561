#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Rollshot::Toolbox {

// The first component of class T (or implementing T) in the loaded scenes, active or not, the
// kept-across-loads objects first; null when there is none. A walk of every object: for tools
// and rare actions, never per frame.
template <typename T>
T* FindInLoadedScenes(Engine::Runtime& runtime = Engine::Runtime::Instance()) {
    for (Engine::Scene* scene : {&runtime.PersistentScene(), &runtime.ActiveScene()}) {
        for (const auto& root : scene->Roots()) {
            if (T* found = root->GetComponentInChildren<T>(true)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace Rollshot::Toolbox
