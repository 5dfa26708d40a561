#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/toolbox/CollectionPools.h"
#include "src/toolbox/GenericPool.h"
#include "src/toolbox/PrefabPool.h"

using namespace Engine;
using Rollshot::Toolbox::CollectionPools;
using Rollshot::Toolbox::DictionaryPool;
using Rollshot::Toolbox::GenericPool;
using Rollshot::Toolbox::HashSetPool;
using Rollshot::Toolbox::ListPool;

namespace {

// Element types of their own, so that no other test shares these pools.
struct Token {
    int value = 0;
    bool operator==(const Token&) const = default;
};

TEST(CollectionPools, AGivenBackListComesBackEmptyWithItsCapacity) {
    CollectionPools::List<Token>* first;
    size_t capacity;
    {
        auto list = ListPool::Get<Token>();
        first = list.Get();
        for (int i = 0; i < 100; ++i) {
            list->push_back(Token{i});
        }
        capacity = list->capacity();
        EXPECT_FALSE(list->Pooled());
    }
    EXPECT_TRUE(first->Pooled());
    auto again = ListPool::Get<Token>();
    EXPECT_EQ(again.Get(), first);
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(again->capacity(), capacity);
}

TEST(CollectionPools, DisposingTwiceGivesBackOnce) {
    struct Twice {};
    auto list = ListPool::Get<Twice*>();
    CollectionPools::List<Twice*>* raw = list.Get();
    raw->Dispose();
    raw->Dispose();
    list.Dispose();
    EXPECT_EQ((CollectionPools::FreeCount<CollectionPools::List<Twice*>>()), 1u);
    auto a = ListPool::Get<Twice*>();
    auto b = ListPool::Get<Twice*>();
    EXPECT_NE(a.Get(), b.Get());
}

TEST(CollectionPools, AStaleHandleCannotGiveBackSomeoneElsesList) {
    struct Stale {};
    auto stale = ListPool::Get<Stale*>();
    CollectionPools::List<Stale*>* raw = stale.Get();
    raw->Dispose();  // given back directly; the handle still points at it
    auto current = ListPool::Get<Stale*>();
    ASSERT_EQ(current.Get(), raw);
    stale.Dispose();
    EXPECT_FALSE(current->Pooled());
    EXPECT_EQ((CollectionPools::FreeCount<CollectionPools::List<Stale*>>()), 0u);
}

TEST(CollectionPools, ContentFillsInOrder) {
    std::vector<int> source{3, 1, 2};
    auto list = ListPool::Get<int>(source);
    EXPECT_EQ(std::vector<int>(list->begin(), list->end()), source);
    auto braced = ListPool::Get<int>({5, 6});
    EXPECT_EQ(std::vector<int>(braced->begin(), braced->end()), (std::vector<int>{5, 6}));
}

TEST(CollectionPools, HashSetsAndDictionariesAreReusedCleared) {
    struct SetKey {};
    CollectionPools::HashSet<SetKey*>* set;
    SetKey a, b;
    {
        auto taken = HashSetPool::Get<SetKey*>();
        set = taken.Get();
        taken->insert(&a);
        taken->insert(&b);
    }
    auto again = HashSetPool::Get<SetKey*>();
    EXPECT_EQ(again.Get(), set);
    EXPECT_TRUE(again->empty());

    auto dict = DictionaryPool::Get<std::string, float>({{"coins", 3.0f}, {"gems", 1.0f}});
    EXPECT_EQ(dict->size(), 2u);
    EXPECT_FLOAT_EQ(dict->at("coins"), 3.0f);
}

TEST(CollectionPools, StacksAndQueuesAreReusedClearedAndGivenBackOnce) {
    struct Item {};
    Item x, y;
    CollectionPools::Stack<Item*>* stack;
    size_t capacity;
    {
        auto taken = CollectionPools::GetStack<Item*>();
        stack = taken.Get();
        for (int i = 0; i < 50; ++i) {
            taken->push(i % 2 ? &x : &y);
        }
        EXPECT_EQ(taken->top(), &x);
        capacity = taken->capacity();
        EXPECT_FALSE(taken->Pooled());
    }
    EXPECT_TRUE(stack->Pooled());
    {
        auto again = CollectionPools::GetStack<Item*>();
        EXPECT_EQ(again.Get(), stack);
        EXPECT_TRUE(again->empty());
        EXPECT_EQ(again->capacity(), capacity);
    }

    CollectionPools::Queue<Item*>* queue;
    {
        auto taken = CollectionPools::GetQueue<Item*>();
        queue = taken.Get();
        taken->push(&x);
        taken->push(&y);
        EXPECT_EQ(taken->front(), &x);
        taken->Dispose();
        taken->Dispose();  // twice: given back once
    }
    EXPECT_EQ((CollectionPools::FreeCount<CollectionPools::Queue<Item*>>()), 1u);
    auto a = CollectionPools::GetQueue<Item*>();
    auto b = CollectionPools::GetQueue<Item*>();
    EXPECT_EQ(a.Get(), queue);
    EXPECT_TRUE(a->empty());
    EXPECT_NE(b.Get(), queue);
}

TEST(CollectionPools, ARepeatedKeyInDictionaryContentThrows) {
    std::vector<std::pair<int, int>> content{{1, 10}, {2, 20}, {1, 30}};
    EXPECT_THROW((DictionaryPool::Get<int, int>(content)), std::invalid_argument);
    // The half-filled dictionary went back to the pool, cleared.
    auto next = DictionaryPool::Get<int, int>();
    EXPECT_TRUE(next->empty());
}

// ---- GenericPool -----------------------------------------------------------------------------

struct Item {
    int id;
};

class GenericPoolTest : public ::testing::Test {
protected:
    GenericPoolTest()
        : pool([this] { return Make(); }, [this](Item* i) { disposed.push_back(i->id); },
               [this](Item* i) { pooled.push_back(i->id); },
               [this](Item* i) { unpooled.push_back(i->id); }) {}

    Item* Make() {
        items.push_back(std::make_unique<Item>(Item{static_cast<int>(items.size())}));
        return items.back().get();
    }

    std::vector<std::unique_ptr<Item>> items;
    std::vector<int> disposed, pooled, unpooled;
    GenericPool<Item*> pool;
};

TEST_F(GenericPoolTest, AFreshInstanceIsCreatedWithoutTheUnpoolCallback) {
    Item* first = pool.Get();
    EXPECT_EQ(items.size(), 1u);
    EXPECT_TRUE(unpooled.empty());
    pool.Pool(first);
    EXPECT_EQ(pooled, (std::vector<int>{0}));
    Item* again = pool.Get();
    EXPECT_EQ(again, first);
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(unpooled, (std::vector<int>{0}));
}

TEST_F(GenericPoolTest, IdleInstancesComeBackLastInFirstOut) {
    Item* a = pool.Get();
    Item* b = pool.Get();
    pool.Pool(a);
    pool.Pool(b);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
}

TEST_F(GenericPoolTest, RetrieveAllInReverseMakesTheFirstHandedOutComeBackFirst) {
    Item* a = pool.Get();
    Item* b = pool.Get();
    Item* c = pool.Get();
    pool.RetreiveAllUnpooled(true);
    EXPECT_EQ(pooled, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(pool.Get(), a);
    (void)b;
    (void)c;
}

TEST_F(GenericPoolTest, ClearPoolDisposesEveryInstanceOnce) {
    Item* a = pool.Get();
    pool.Get();
    pool.Get();
    pool.Pool(a);
    pool.ClearPool();
    std::vector<int> sorted = disposed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(pool.PooledCount(), 0u);
    EXPECT_EQ(pool.UnpooledCount(), 0u);
}

TEST_F(GenericPoolTest, PoolingAStrangerIsLoggedAndPooledAnyway) {
    LogCapture log;
    Item stranger{99};
    pool.Pool(&stranger);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"Pooling an object that was not created from this pool"}));
    EXPECT_EQ(pool.Get(), &stranger);
}

// ---- PrefabPool ------------------------------------------------------------------------------

class Shot : public Component {
public:
    int created = 0;
    void OnCreate() override { ++created; }
};

class PrefabPoolTest : public ::testing::Test {
protected:
    PrefabPoolTest() {
        arrowTemplate = SceneObject::CreateTemplate("Arrow");
        arrowTemplate->GetTransform().SetLocalPosition({1, 2, 3});
        arrow = &arrowTemplate->AddComponent<Shot>();
        boltTemplate = SceneObject::CreateTemplate("Bolt");
        bolt = &boltTemplate->AddComponent<Shot>();
    }

    Runtime runtime;
    std::unique_ptr<SceneObject> arrowTemplate, boltTemplate;
    Shot* arrow;
    Shot* bolt;
    Rollshot::Toolbox::PrefabPool<Shot> pool;
};

TEST_F(PrefabPoolTest, GetMakesActiveCopiesAtTheTemplatesPose) {
    Shot& a = pool.Get(*arrow);
    Shot& b = pool.Get(*arrow);
    EXPECT_NE(&a, &b);
    EXPECT_NE(&a, arrow);
    EXPECT_TRUE(a.GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(a.GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(a.GetSceneObject().Parent(), nullptr);
    EXPECT_EQ(runtime.ActiveScene().Roots().size(), 2u);
}

TEST_F(PrefabPoolTest, PutDeactivatesAndTheNextGetReusesAndActivates) {
    Shot& a = pool.Get(*arrow);
    pool.Put(a);
    EXPECT_FALSE(a.GetSceneObject().ActiveSelf());
    Shot& again = pool.Get(*arrow);
    EXPECT_EQ(&again, &a);
    EXPECT_TRUE(again.GetSceneObject().ActiveSelf());
    EXPECT_EQ(again.created, 1);
    EXPECT_EQ(runtime.ActiveScene().Roots().size(), 1u);
}

TEST_F(PrefabPoolTest, EachTemplateHasItsOwnPool) {
    Shot& a = pool.Get(*arrow);
    pool.Put(a);
    Shot& b = pool.Get(*bolt);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(b.GetSceneObject().Name(), "Bolt");
    EXPECT_EQ(pool.TemplateCount(), 2u);
}

TEST_F(PrefabPoolTest, PuttingAStrangerThrowsAfterDeactivatingIt) {
    auto& stranger = runtime.CreateObject("Stranger").AddComponent<Shot>();
    EXPECT_THROW(pool.Put(stranger), std::out_of_range);
    EXPECT_FALSE(stranger.GetSceneObject().ActiveSelf());
}

TEST_F(PrefabPoolTest, ClearDestroysEveryInstance) {
    Shot& a = pool.Get(*arrow);
    pool.Get(*arrow);
    pool.Get(*bolt);
    pool.Put(a);
    pool.Clear();
    runtime.Frame();
    EXPECT_TRUE(runtime.ActiveScene().Roots().empty());
    EXPECT_EQ(pool.TemplateCount(), 0u);
}

TEST_F(PrefabPoolTest, InstancesDestroyedElsewhereAreNeverHandedOutAgain) {
    Shot& a = pool.Get(*arrow);
    pool.Put(a);
    runtime.Destroy(a.GetSceneObject());  // say, the scene went
    runtime.Frame();
    Shot& fresh = pool.Get(*arrow);
    EXPECT_TRUE(fresh.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(fresh.IsDestroyed());
    pool.Clear();  // must not touch the dead one
    runtime.Frame();
    EXPECT_TRUE(runtime.ActiveScene().Roots().empty());
}

}  // namespace
