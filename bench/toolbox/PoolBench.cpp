/*
 * Times the toolbox's pools and the raising of a lifecycle event in their steady state. Each
 * benchmark does its one-time work first, such as growing a collection, making the pooled items or
 * subscribing handlers, and only then opens the allocation scope, so what the scope counts belongs
 * to the loop.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "src/toolbox/ActionExtensions.h"
#include "src/toolbox/CollectionPools.h"
#include "src/toolbox/GenericPool.h"
#include "src/toolbox/Lifecycle.h"
#include "src/toolbox/PrefabPool.h"

namespace {

using Rollshot::Toolbox::DictionaryPool;
using Rollshot::Toolbox::HashSetPool;
using Rollshot::Toolbox::ListPool;

struct Enemy {
    int id;
};

// A per-frame sweep: take a list, fill it, give it back.
void BM_ListPool_TakeFillReturn(benchmark::State& state) {
    Enemy enemies[64];
    {
        // The handle goes out of scope before measuring starts, which gives the pool a list that
        // has already grown to 64 entries for the loop to take.
        auto warm = ListPool::Get<Enemy*>();
        for (auto& e : enemies) {
            warm->push_back(&e);
        }
    }
    Bench::AllocationScope scope(state);
    for (auto _ : state) {
        // There is no explicit return: the handle's destructor at the end of each iteration is
        // part of what is timed.
        auto list = ListPool::Get<Enemy*>();
        for (auto& e : enemies) {
            list->push_back(&e);
        }
        benchmark::DoNotOptimize(list->data());
    }
}
BENCHMARK(BM_ListPool_TakeFillReturn);

void BM_HashSetPool_TakeFillReturn(benchmark::State& state) {
    Enemy enemies[64];
    // The addresses of the 64 array elements are the keys, so no insert meets a duplicate.
    auto fill = [&](auto& set) {
        for (auto& e : enemies) {
            set->insert(&e);
        }
    };
    {
        auto warm = HashSetPool::Get<Enemy*>();
        fill(warm);
    }
    Bench::AllocationScope scope(state);
    for (auto _ : state) {
        auto set = HashSetPool::Get<Enemy*>();
        fill(set);
        benchmark::DoNotOptimize(set->size());
    }
}
BENCHMARK(BM_HashSetPool_TakeFillReturn);

void BM_DictionaryPool_TakeFillReturn(benchmark::State& state) {
    Enemy enemies[64];
    auto fill = [&](auto& dict) {
        for (int i = 0; i < 64; ++i) {
            (*dict)[&enemies[i]] = static_cast<float>(i);
        }
    };
    {
        auto warm = DictionaryPool::Get<Enemy*, float>();
        fill(warm);
    }
    Bench::AllocationScope scope(state);
    for (auto _ : state) {
        auto dict = DictionaryPool::Get<Enemy*, float>();
        fill(dict);
        benchmark::DoNotOptimize(dict->size());
    }
}
BENCHMARK(BM_DictionaryPool_TakeFillReturn);

void BM_GenericPool_GetPool(benchmark::State& state) {
    Enemy stock[16];
    int made = 0;
    // The factory walks round the stock: calls 0 to 15 give 16 different enemies, and a 17th would
    // hand out stock[0] again. The loop never has more than 16 out at once.
    Rollshot::Toolbox::GenericPool<Enemy*> pool([&] { return &stock[made++ % 16]; });
    Enemy* out[16];
    for (auto& o : out) {
        o = pool.Get();
    }
    // Takes the 16 enemies back before measuring, so that the loop draws on them instead of
    // calling the factory.
    pool.RetreiveAllUnpooled(false);
    Bench::AllocationScope scope(state);
    for (auto _ : state) {
        // All 16 are taken before the first goes back; returning each at once would exercise a
        // single item only.
        for (auto& o : out) {
            o = pool.Get();
        }
        for (auto* o : out) {
            pool.Pool(o);
        }
    }
}
BENCHMARK(BM_GenericPool_GetPool);

class Projectile : public Engine::Component {};

// Includes the engine's activation and deactivation of the instance's object.
void BM_PrefabPool_GetPut(benchmark::State& state) {
    // Declared first and so destroyed last, after the pool and the prefab.
    Engine::Runtime runtime;
    auto prefab = Engine::SceneObject::CreateTemplate("Projectile");
    auto& shot = prefab->AddComponent<Projectile>();
    Rollshot::Toolbox::PrefabPool<Projectile> pool;
    // One round trip ahead of the loop, so that making the first instance is not measured.
    pool.Put(pool.Get(shot));
    Bench::AllocationScope scope(state);
    for (auto _ : state) {
        pool.Put(pool.Get(shot));
    }
}
BENCHMARK(BM_PrefabPool_GetPut);

// Raising a frame hook with a few subscribers.
void BM_Lifecycle_SafeInvoke(benchmark::State& state) {
    int calls = 0;
    // Declared after the counter, so the subscriptions are destroyed before the variable their
    // handlers capture by reference.
    Engine::Subscription subs[4];
    for (auto& s : subs) {
        s = Rollshot::Toolbox::Lifecycle::OnUpdate.Subscribe([&] { ++calls; });
    }
    Bench::AllocationScope scope(state);
    for (auto _ : state) {
        Rollshot::Toolbox::ActionExtensions::SafeInvoke(Rollshot::Toolbox::Lifecycle::OnUpdate);
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Lifecycle_SafeInvoke);

}  // namespace
