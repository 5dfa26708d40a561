#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "src/toolbox/GenericPool.h"
#include "src/toolbox/RecyclingAllocator.h"

namespace Rollshot::Toolbox {

// Instances of templates (T: a component on the template's root object), one pool per template.
// Get hands out an active instance; Put deactivates it and keeps it for the next Get. Callers set
// position, parent and state after Get: only the active flag is reset. Instances destroyed by
// someone else (a scene unload) are noticed and never handed out or touched again.
template <typename T>
class PrefabPool {
    static_assert(std::is_base_of_v<Engine::Component, T>);

public:
    PrefabPool() = default;
    PrefabPool(const PrefabPool&) = delete;
    PrefabPool& operator=(const PrefabPool&) = delete;

    T& Get(const T& prefab) {
        auto found = _pools.find(&prefab);
        if (found == _pools.end()) {
            auto pool = std::make_unique<Pool>(
                [&prefab] {
                    return Engine::Weak<T>(&Engine::Runtime::Instance().Instantiate(prefab));
                },
                [](const Engine::Weak<T>& instance) {
                    if (T* t = instance.Get()) {
                        Engine::Runtime::Instance().Destroy(t->GetSceneObject());
                    }
                });
            found = _pools.emplace(&prefab, std::move(pool)).first;
            _creationOrder.push_back(found->second.get());
        }
        Pool& pool = *found->second;
        for (;;) {
            Engine::Weak<T> instance = pool.Get();
            T* t = instance.Get();
            if (!t) {
                pool.Discard(instance);
                continue;
            }
            t->GetSceneObject().SetActive(true);
            _activePrefabs[t] = &pool;
            return *t;
        }
    }

    // Throws std::out_of_range (after deactivating it) for an instance this pool did not hand out.
    void Put(T& instance) {
        instance.GetSceneObject().SetActive(false);
        auto it = _activePrefabs.find(&instance);
        if (it == _activePrefabs.end()) {
            throw std::out_of_range("PrefabPool: " + instance.GetSceneObject().Name() +
                                    " was not handed out by this pool");
        }
        Pool* pool = it->second;
        _activePrefabs.erase(it);
        pool->Pool(Engine::Weak<T>(&instance));
    }

    // Destroys every instance of every template, handed out or idle, and forgets the templates.
    void Clear() {
        // In the order the templates came, not the map's (which follows addresses): what is
        // destroyed first must be the same in every run.
        for (Pool* pool : _creationOrder) {
            pool->ClearPool();
        }
        _creationOrder.clear();
        _pools.clear();
        _activePrefabs.clear();
    }

    size_t TemplateCount() const { return _pools.size(); }

private:
    using Pool = Rollshot::Toolbox::GenericPool<Engine::Weak<T>>;
    using ActiveMap = std::unordered_map<
        const T*, Pool*, std::hash<const T*>, std::equal_to<const T*>,
        Rollshot::Toolbox::Detail::RecyclingAllocator<std::pair<const T* const, Pool*>>>;

    std::unordered_map<const T*, std::unique_ptr<Pool>> _pools;
    std::vector<Pool*> _creationOrder;
    ActiveMap _activePrefabs;
};

}  // namespace Rollshot::Toolbox
