#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace Engine {

class SceneObject;
class Transform;
class TweenManager;

// How a tween with several loops plays them: each from the start again, or back and forth.
enum class LoopType { Restart, Yoyo };

template <>
struct EnumNames<LoopType> {
    static constexpr std::array<std::pair<std::string_view, LoopType>, 2> values{{
        {"Restart", LoopType::Restart},
        {"Yoyo", LoopType::Yoyo},
    }};
};

// What a tween animates, for killing or completing its tweens together. A transform, a scene
// object (meaning its transform) or any engine object carries its life with it: its tweens end
// without a word once it is destroyed. A bare pointer is only an identity.
class TweenTarget {
public:
    TweenTarget(const Transform& transform);  // NOLINT: implicit on purpose
    TweenTarget(const SceneObject& object);   // NOLINT
    TweenTarget(const Object& object)         // NOLINT
        : _id(&object), _life(object.LifeToken()), _hasLife(true) {}
    // Pointers to transforms and scene objects mean the same as references (null: no target).
    TweenTarget(const Transform* transform);  // NOLINT
    TweenTarget(const SceneObject* object);   // NOLINT
    TweenTarget(const void* id) : _id(id) {}  // NOLINT

    const void* Id() const { return _id; }
    bool HasLife() const { return _hasLife; }
    const std::weak_ptr<const Detail::LifeToken>& Life() const { return _life; }

private:
    const void* _id = nullptr;
    std::weak_ptr<const Detail::LifeToken> _life;
    bool _hasLife = false;
};

// A handle to a running tween, returned by the TweenManager, for setting it up and for asking
// about it. Copies refer to the same tween; once it has completed or was killed the handle is
// inactive and its setters do nothing. Handles are valid while the engine runs.
class Tween {
public:
    Tween() = default;

    bool IsActive() const;

    // Ease::OutQuad unless set.
    Tween& SetEase(Ease ease);
    // Seconds before the tween starts; the start value is read when it starts.
    Tween& SetDelay(float seconds);
    // count plays of the duration; -1 loops until killed. Yoyo plays every second loop backwards.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Real time instead of game time: runs at full speed whatever the time scale.
    Tween& SetUnscaledTime(bool unscaled = true);
    // Called once, after the last value is set.
    Tween& OnComplete(std::function<void()> callback);
    // Called after every value the tween sets.
    Tween& OnUpdate(std::function<void()> callback);

    // Stops where it is, without the completion callback.
    void Kill();
    // Jumps to the end value and calls the completion callback.
    void Complete();

    // Seconds played since the tween started (the delay not counted).
    float Elapsed() const;
    float Duration() const;
    int CompletedLoops() const;

private:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : _manager(manager), _index(index), _generation(generation) {}

    TweenManager* _manager = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace Engine
