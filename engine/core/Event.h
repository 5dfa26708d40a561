#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace Detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace Detail

// Unsubscribes when it dies (or on Reset). Safe to outlive the event.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Detail::EventCore> core, uint64_t id)
        : _core(std::move(core)), _id(id) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _core = std::move(other._core);
            _id = other._id;
            other._id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (_id != 0) {
            if (auto core = _core.lock()) {
                core->Remove(_id);
            }
            _id = 0;
            _core.reset();
        }
    }
    bool Active() const { return _id != 0 && !_core.expired(); }

private:
    std::weak_ptr<Detail::EventCore> _core;
    uint64_t _id = 0;
};

// Callbacks raised synchronously in subscription order. Raising allocates nothing. Subscribers
// added during a raise are called from the next raise on; subscribers removed during a raise are
// not called after their removal.
template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : _core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Callback callback) {
        return Subscription(_core, _core->Add(std::move(callback)));
    }
    // For subscribers that live as long as the event itself.
    uint64_t SubscribeForever(Callback callback) { return _core->Add(std::move(callback)); }
    void Unsubscribe(uint64_t id) { _core->Remove(id); }

    // Exceptions from a subscriber end the raise and reach the caller.
    void Raise(Args... args) const { RaiseImpl(false, args...); }
    // Exceptions from a subscriber are logged; the remaining subscribers still run.
    void RaiseSafe(Args... args) const { RaiseImpl(true, args...); }

    bool HasSubscribers() const { return _core->live > 0; }
    int SubscriberCount() const { return _core->live; }
    void Clear() {
        for (auto& slot : _core->slots) {
            slot->alive = false;
        }
        _core->live = 0;
        _core->dirty = true;
        _core->Compact();
    }

private:
    struct Slot {
        uint64_t id;
        Callback callback;
        bool alive = true;
    };
    struct Core final : Detail::EventCore {
        std::vector<std::unique_ptr<Slot>> slots;
        uint64_t nextId = 1;
        int raising = 0;
        int live = 0;
        bool dirty = false;

        uint64_t Add(Callback callback) {
            uint64_t id = nextId++;
            slots.push_back(std::make_unique<Slot>(Slot{id, std::move(callback), true}));
            ++live;
            return id;
        }
        // The callback itself stays until no raise is running: it may be the one that is
        // removing itself.
        void Remove(uint64_t id) override {
            for (auto& slot : slots) {
                if (slot->id == id && slot->alive) {
                    slot->alive = false;
                    --live;
                    dirty = true;
                    break;
                }
            }
            Compact();
        }
        void Compact() {
            if (raising == 0 && dirty) {
                std::erase_if(slots, [](const auto& s) { return !s->alive; });
                dirty = false;
            }
        }
    };

    void RaiseImpl(bool safe, Args... args) const {
        std::shared_ptr<Core> core = _core;  // the event may die inside a callback
        Core& c = *core;
        size_t count = c.slots.size();
        ++c.raising;
        struct Guard {
            Core& c;
            ~Guard() {
                --c.raising;
                c.Compact();
            }
        } guard{c};
        for (size_t i = 0; i < count && i < c.slots.size(); ++i) {
            Slot* slot = c.slots[i].get();
            if (!slot->alive) {
                continue;
            }
            if (safe) {
                try {
                    slot->callback(args...);
                } catch (...) {
                    Log::CurrentException();
                }
            } else {
                slot->callback(args...);
            }
        }
    }

    std::shared_ptr<Core> _core;
};

}  // namespace Engine
