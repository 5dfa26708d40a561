/*
 * Walks a transform's direct children by index and destroys those the predicate accepts.
 */
#include "src/toolbox/TransformUtils.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Rollshot::Toolbox {

Engine::Transform& TransformUtils::RemoveAllChildren(
    Engine::Transform& transform, const std::function<bool(Engine::Transform&)>& predicate) {
    Engine::Runtime& runtime = Engine::Runtime::Instance();
    const auto& children = transform.GetSceneObject().Children();
    size_t count = children.size();  // children that a predicate adds are not considered
    // The list is a reference, so its size is checked again in case a predicate shrinks it. With 3
    // children at the start, one added at index 3 is not visited.
    for (size_t i = 0; i < count && i < children.size(); ++i) {
        Engine::SceneObject& child = *children[i];
        if (!predicate || predicate(child.GetTransform())) {
            runtime.Destroy(child);
        }
    }
    return transform;
}

}  // namespace Rollshot::Toolbox
