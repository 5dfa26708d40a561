/*
 * Builds tween targets that share one identity, the transform's address, whether made from a
 * transform or its scene object.
 */
#include "engine/tween/Tween.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

TweenTarget::TweenTarget(const Transform& transform)
    : _id(&transform), _life(transform.GetSceneObject().LifeToken()), _hasLife(true) {}

TweenTarget::TweenTarget(const SceneObject& object)
    : _id(&object.GetTransform()), _life(object.LifeToken()), _hasLife(true) {}

TweenTarget::TweenTarget(const Transform* transform) {
    // Null keeps the member defaults: a null id and no life to track.
    if (transform) {
        *this = TweenTarget(*transform);
    }
}

TweenTarget::TweenTarget(const SceneObject* object) {
    if (object) {
        *this = TweenTarget(*object);
    }
}

}  // namespace Engine
