#pragma once

#include <functional>

namespace Engine {
class Transform;
}

namespace Rollshot::Toolbox {

class TransformUtils {
public:
    // Destroys (at the end of the frame) every direct child for which `predicate` holds, or all
    // of them without one. Returns `transform`.
    static Engine::Transform& RemoveAllChildren(
        Engine::Transform& transform,
        const std::function<bool(Engine::Transform&)>& predicate = nullptr);
};

}  // namespace Rollshot::Toolbox
