#pragma once

#include <memory>
#include <string>

namespace Engine {

namespace Detail {
struct LifeToken {
    bool destroyed = false;  // flagged by Destroy, before the memory goes at the end of the frame
};
}  // namespace Detail

// Base of everything that lives in a scene. Weak handles to an Object tell whether it still exists.
class Object {
public:
    Object() : _life(std::make_shared<Detail::LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // True once Destroy was asked for (the object goes at the end of the frame).
    bool IsDestroyed() const { return _life->destroyed; }

    std::weak_ptr<const Detail::LifeToken> LifeToken() const { return _life; }

protected:
    void MarkDestroyed() { _life->destroyed = true; }

private:
    std::shared_ptr<Detail::LifeToken> _life;
};

// A reference that can outlive its target. Get() is null once the target has been destroyed
// (at the end of the frame) or flagged for destruction.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(T* target) { Reset(target); }  // NOLINT: converting from a pointer is the point

    void Reset(T* target = nullptr) {
        _target = target;
        if (target) {
            _object = static_cast<const Object*>(target);
            _life = _object->LifeToken();
        } else {
            _object = nullptr;
            _life.reset();
        }
    }
    T* Get() const {
        // Objects live and die on the main thread only: while the token is not expired the
        // target is alive, so its flag can be read through it without taking a reference.
        if (_life.expired()) {
            return nullptr;
        }
        return _object->IsDestroyed() ? nullptr : _target;
    }
    // Alive even if flagged for destruction this frame.
    bool Exists() const { return !_life.expired(); }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    bool operator==(const Weak& other) const { return _target == other._target; }
    // The raw target, only for identity comparisons.
    T* Raw() const { return _target; }

private:
    T* _target = nullptr;
    const Object* _object = nullptr;
    std::weak_ptr<const Detail::LifeToken> _life;
};

}  // namespace Engine
