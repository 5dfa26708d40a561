#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "src/toolbox/CollectionPools.h"

namespace Rollshot::Toolbox {

// Reusable objects of any kind. T is what is handed out (a pointer, a handle, a shared_ptr): the
// creation function makes one, the callbacks run when one is given back (pool), handed out again
// (unpool) or let go for good (dispose). Idle instances are handed out last-in first-out.
// Allocates nothing once warm. Main thread only.
template <typename T>
class GenericPool {
public:
    using CreateFunc = std::function<T()>;
    using Action = std::function<void(const T&)>;

    static void DummyAction(const T&) {}

    explicit GenericPool(CreateFunc createFunc, Action disposeAction = nullptr,
                         Action poolAction = nullptr, Action unpoolAction = nullptr)
        : _createFunc(std::move(createFunc)),
          _disposeAction(disposeAction ? std::move(disposeAction) : Action(&DummyAction)),
          _poolAction(poolAction ? std::move(poolAction) : Action(&DummyAction)),
          _unpoolAction(unpoolAction ? std::move(unpoolAction) : Action(&DummyAction)) {
        if (!_createFunc) {
            throw std::invalid_argument("GenericPool needs a creation function");
        }
    }
    GenericPool(const GenericPool&) = delete;
    GenericPool& operator=(const GenericPool&) = delete;

    // An idle instance (after the unpool callback), or a new one (without it).
    T Get() {
        if (!_pooled.empty()) {
            T obj = std::move(_pooled.back());
            _pooled.pop_back();
            _unpoolAction(obj);
            _unpooled.push_back(obj);
            return obj;
        }
        T obj = _createFunc();
        _unpooled.push_back(obj);
        return obj;
    }

    // Gives an instance back. One that this pool did not hand out is logged and pooled anyway.
    void Pool(const T& obj) {
        auto it = std::find(_unpooled.begin(), _unpooled.end(), obj);
        if (it != _unpooled.end()) {
            _unpooled.erase(it);
        } else {
            Engine::Log::Error("Pooling an object that was not created from this pool");
        }
        _poolAction(obj);
        _pooled.push_back(obj);
    }

    // Gives back every handed-out instance, first to last (or last to first).
    void RetreiveAllUnpooled(bool reverseLoop) {
        auto copy = ListPool::Get<T>(_unpooled);
        if (reverseLoop) {
            for (auto it = copy->rbegin(); it != copy->rend(); ++it) {
                Pool(*it);
            }
        } else {
            for (const T& obj : *copy) {
                Pool(obj);
            }
        }
    }

    // Gives everything back, then disposes of every instance, top of the stack first.
    void ClearPool() {
        RetreiveAllUnpooled(false);
        for (auto it = _pooled.rbegin(); it != _pooled.rend(); ++it) {
            _disposeAction(*it);
        }
        _pooled.clear();
    }

    // Forgets a handed-out instance without pooling it (one that no longer exists). False when it
    // was not handed out.
    bool Discard(const T& obj) {
        auto it = std::find(_unpooled.begin(), _unpooled.end(), obj);
        if (it == _unpooled.end()) {
            return false;
        }
        _unpooled.erase(it);
        return true;
    }

    size_t PooledCount() const { return _pooled.size(); }
    size_t UnpooledCount() const { return _unpooled.size(); }

private:
    CreateFunc _createFunc;
    Action _disposeAction;
    Action _poolAction;
    Action _unpoolAction;
    std::vector<T> _pooled;    // idle, last pooled on top
    std::vector<T> _unpooled;  // handed out, in hand-out order
};

}  // namespace Rollshot::Toolbox
