#pragma once

#include <any>
#include <optional>

#include "engine/core/Math.h"

namespace Engine {
class Camera;
namespace UI {
class RectTransform;
}
}  // namespace Engine

namespace Rollshot::UI {

template <typename T = void>
class IDooberPositionProvider;

// Places one kind of object on the screen for a doober panel; higher priorities are asked
// first. None: this provider cannot place it.
template <>
class IDooberPositionProvider<void> {
public:
    virtual ~IDooberPositionProvider() = default;
    virtual int DooberProviderPriority() const = 0;
    // `forVal` must hold the provider's kind (std::bad_any_cast otherwise).
    virtual std::optional<Engine::Vec2> GetScreenPosition(const std::any& forVal,
                                                          Engine::Camera* cam) = 0;
};

template <typename T>
class IDooberPositionProvider : public IDooberPositionProvider<void> {
public:
    using IDooberPositionProvider<void>::GetScreenPosition;
    virtual std::optional<Engine::Vec2> GetScreenPosition(const T& forVal, Engine::Camera* cam) = 0;
};

// Priority 0; the untyped query casts to T and asks the typed one.
template <typename T>
class DooberPositionProvider : public IDooberPositionProvider<T> {
public:
    using IDooberPositionProvider<T>::GetScreenPosition;
    int DooberProviderPriority() const override { return 0; }
    std::optional<Engine::Vec2> GetScreenPosition(const std::any& forVal,
                                                  Engine::Camera* cam) override {
        return GetScreenPosition(std::any_cast<const T&>(forVal), cam);
    }
};

// A UI rectangle: its screen position (through its root canvas's camera unless one is given).
class RectTransformProvider : public DooberPositionProvider<Engine::UI::RectTransform*> {
public:
    using DooberPositionProvider<Engine::UI::RectTransform*>::GetScreenPosition;
    std::optional<Engine::Vec2> GetScreenPosition(Engine::UI::RectTransform* const& forVal,
                                                  Engine::Camera* cam) override;
};

// A screen point, as it is.
class Vector2Provider : public DooberPositionProvider<Engine::Vec2> {
public:
    using DooberPositionProvider<Engine::Vec2>::GetScreenPosition;
    std::optional<Engine::Vec2> GetScreenPosition(const Engine::Vec2& forVal,
                                                  Engine::Camera*) override {
        return forVal;
    }
};

}  // namespace Rollshot::UI
