#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace Rollshot::Toolbox {

// A list of callbacks that any thread may subscribe to or unsubscribe from without a lock: the
// list is immutable and replaced as a whole by a compare-and-swap. A raise calls the list as it
// was when the raise began (a snapshot): callbacks added or removed meanwhile take effect from
// the next raise. Raising allocates nothing.
//
// Old lists are freed once no thread can still be reading them: every reader (a raise, or a
// subscriber copying the list) is counted, and a retired list is freed only when, after it was
// retired, the count was seen at zero.
template <typename... Args>
class AtomicEvent {
public:
    using Callback = std::function<void(Args...)>;

    AtomicEvent() : _core(std::make_shared<Core>()) {}
    AtomicEvent(const AtomicEvent&) = delete;
    AtomicEvent& operator=(const AtomicEvent&) = delete;

    [[nodiscard]] Engine::Subscription Subscribe(Callback callback) {
        return Engine::Subscription(_core, _core->Add(std::move(callback)));
    }
    // For subscribers that live as long as the event, or that unsubscribe by id.
    uint64_t SubscribeForever(Callback callback) { return _core->Add(std::move(callback)); }
    void Unsubscribe(uint64_t id) { _core->Remove(id); }

    // Calls the subscribers in subscription order. An exception ends the raise and reaches the
    // caller.
    void Raise(Args... args) const {
        Reading reading(*_core);
        for (const Slot& slot : reading.list->slots) {
            slot.callback(args...);
        }
    }
    // Calls every subscriber of the snapshot; `onError` runs inside the handler of each exception,
    // of whatever type, and the raise goes on with the next subscriber.
    template <typename OnError>
    void RaiseEach(OnError&& onError, Args... args) const {
        Reading reading(*_core);
        for (const Slot& slot : reading.list->slots) {
            try {
                slot.callback(args...);
            } catch (...) {
                onError();  // inside the handler: it can look at the exception
            }
        }
    }

    bool HasSubscribers() const { return SubscriberCount() > 0; }
    int SubscriberCount() const {
        Reading reading(*_core);
        return static_cast<int>(reading.list->slots.size());
    }

    // Empties the list and hands the callbacks it held to `take` (one-shot lists).
    template <typename Take>
    void TakeAll(Take&& take) {
        {
            Reading reading(*_core);
            if (reading.list->slots.empty()) {
                return;  // nothing to take: no new list either
            }
        }
        List* taken = _core->Exchange();
        if (taken->slots.empty()) {
            _core->Retire(taken);
            return;
        }
        struct Guard {
            Core& core;
            List* list;
            ~Guard() { core.Retire(list); }
        } guard{*_core, taken};
        take(static_cast<const std::vector<Slot>&>(taken->slots));
    }
    void Clear() { _core->Retire(_core->Exchange()); }

    // Frees the lists no reader can see any more. Safe from any thread; subscribing does it too.
    void Reclaim() { _core->Reclaim(); }

    struct Slot {
        uint64_t id;
        Callback callback;
    };

private:
    struct List {
        std::vector<Slot> slots;
        List* nextRetired = nullptr;
    };

    struct Core final : Engine::Detail::EventCore {
        std::atomic<List*> current{new List()};
        mutable std::atomic<int> readers{0};
        std::atomic<List*> retired{nullptr};
        std::atomic<uint64_t> nextId{1};

        ~Core() override {
            delete current.load();
            FreeChain(retired.exchange(nullptr));
        }

        uint64_t Add(Callback callback) {
            uint64_t id = nextId.fetch_add(1);
            auto* next = new List();
            for (;;) {
                List* old = Acquire();
                next->slots = old->slots;
                next->slots.push_back(Slot{id, callback});
                bool swapped = current.compare_exchange_strong(old, next);
                Release();
                if (swapped) {
                    Retire(old);
                    break;
                }
            }
            Reclaim();
            return id;
        }

        void Remove(uint64_t id) override {
            List* next = nullptr;
            for (;;) {
                List* old = Acquire();
                bool found = false;
                for (const Slot& s : old->slots) {
                    found = found || s.id == id;
                }
                if (!found) {
                    Release();
                    break;
                }
                if (!next) {
                    next = new List();
                }
                next->slots.clear();
                for (const Slot& s : old->slots) {
                    if (s.id != id) {
                        next->slots.push_back(s);
                    }
                }
                bool swapped = current.compare_exchange_strong(old, next);
                Release();
                if (swapped) {
                    Retire(old);
                    next = nullptr;
                    break;
                }
            }
            delete next;
            Reclaim();
        }

        List* Exchange() { return current.exchange(new List()); }

        List* Acquire() const {
            readers.fetch_add(1);
            return current.load();
        }
        void Release() const { readers.fetch_sub(1); }

        void Retire(List* list) { PushChain(list, list); }
        void PushChain(List* head, List* tail) {
            List* top = retired.load();
            do {
                tail->nextRetired = top;
            } while (!retired.compare_exchange_weak(top, head));
        }

        void Reclaim() {
            List* batch = retired.exchange(nullptr);
            if (!batch) {
                return;
            }
            // Everything in the batch was retired before this point; a reader still holding one
            // of them began before it and is counted now.
            if (readers.load() == 0) {
                FreeChain(batch);
                return;
            }
            List* tail = batch;
            while (tail->nextRetired) {
                tail = tail->nextRetired;
            }
            PushChain(batch, tail);
        }

        static void FreeChain(List* list) {
            while (list) {
                List* next = list->nextRetired;
                delete list;
                list = next;
            }
        }
    };

    struct Reading {
        const Core& core;
        const List* list;
        explicit Reading(const Core& c) : core(c), list(c.Acquire()) {}
        ~Reading() { core.Release(); }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
    };

    std::shared_ptr<Core> _core;
};

}  // namespace Rollshot::Toolbox
