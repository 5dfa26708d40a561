#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Math.h"

namespace Engine {
class Camera;
}

namespace Rollshot::UI {

class DooberElement;

template <typename TOrigin = void, typename TTarget = void>
class DooberPayload;

// One fly-to request: which sprite, how big, from where to where (any kind of place for which
// the panel has a position provider), and what to call as elements arrive, when all have, or
// when the panel is disabled first. Kinds are run-time types: a UI rectangle is passed as
// Engine::UI::RectTransform*, a screen point as Engine::Vec2.
template <>
class DooberPayload<void, void> {
public:
    DooberPayload(std::string sprite, Engine::Vec2 size, std::any origin, std::any target)
        : DooberPayload(std::move(sprite), size, origin, target, origin.type(), target.type()) {}
    virtual ~DooberPayload() = default;

    const std::string& Sprite() const { return _sprite; }
    Engine::Vec2 Size() const { return _size; }
    const std::any& Origin() const { return _origin; }
    const std::any& Target() const { return _target; }
    std::type_index OriginType() const { return _originType; }
    std::type_index TargetType() const { return _targetType; }

    Engine::Camera* OriginCamera = nullptr;
    Engine::Camera* TargetCamera = nullptr;
    // Overrides the panel's default element template.
    const DooberElement* prefab = nullptr;
    std::function<void(float)> DooberReachedTarget;
    std::function<void()> DooberCompleted;
    std::function<void()> DooberCancelled;

    DooberPayload& SetOriginCamera(Engine::Camera* camera) {
        OriginCamera = camera;
        return *this;
    }
    DooberPayload& SetTargetCamera(Engine::Camera* camera) {
        TargetCamera = camera;
        return *this;
    }
    DooberPayload& SetPrefab(const DooberElement* element) {
        prefab = element;
        return *this;
    }

protected:
    DooberPayload(std::string sprite, Engine::Vec2 size, std::any origin, std::any target,
                  std::type_index originType, std::type_index targetType)
        : _sprite(std::move(sprite)),
          _size(size),
          _origin(std::move(origin)),
          _target(std::move(target)),
          _originType(originType),
          _targetType(targetType) {}

private:
    std::string _sprite;
    Engine::Vec2 _size;
    std::any _origin;
    std::any _target;
    std::type_index _originType;
    std::type_index _targetType;
};

// The same with the kinds fixed at compile time.
template <typename TOrigin, typename TTarget>
class DooberPayload : public DooberPayload<void, void> {
public:
    DooberPayload(std::string sprite, Engine::Vec2 size, TOrigin origin, TTarget target)
        : DooberPayload<void, void>(std::move(sprite), size, std::any(std::move(origin)),
                                    std::any(std::move(target)), typeid(TOrigin), typeid(TTarget)) {
    }

    DooberPayload& SetOriginCamera(Engine::Camera* camera) {
        DooberPayload<void, void>::SetOriginCamera(camera);
        return *this;
    }
    DooberPayload& SetTargetCamera(Engine::Camera* camera) {
        DooberPayload<void, void>::SetTargetCamera(camera);
        return *this;
    }
    DooberPayload& SetPrefab(const DooberElement* element) {
        DooberPayload<void, void>::SetPrefab(element);
        return *this;
    }
};

}  // namespace Rollshot::UI
