#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/composition/Injector.h"

using namespace Engine;
using namespace Rollshot::Composition;

namespace {

std::vector<std::string> g_events;

class IService {
public:
    virtual ~IService() = default;
};
class ServiceA : public IService {};
class ServiceB {};

// Waits for A and B.
class Waiter : public IInjectionReady {
public:
    explicit Waiter(std::string name = "waiter") : name(std::move(name)) {}
    static void DeclareInjections(InjectionTable<Waiter>& t) {
        t.Field(&Waiter::_a);
        t.Field(&Waiter::_b);
    }
    void OnReady() override { g_events.push_back(name + ":ready"); }

    std::string name;
    ServiceA* _a = nullptr;
    ServiceB* _b = nullptr;
};

class WantsA : public IInjectionReady {
public:
    explicit WantsA(std::string name) : name(std::move(name)) {}
    static void DeclareInjections(InjectionTable<WantsA>& t) { t.Field(&WantsA::_a); }
    void OnReady() override { g_events.push_back(name + ":ready"); }
    std::string name;
    ServiceA* _a = nullptr;
};

class WantsInterface {
public:
    static void DeclareInjections(InjectionTable<WantsInterface>& t) {
        t.Field(&WantsInterface::_service);
    }
    IService* _service = nullptr;
};

class WantsCameras {
public:
    static void DeclareInjections(InjectionTable<WantsCameras>& t) {
        t.Field(&WantsCameras::_main, "MainCamera");
        t.Field(&WantsCameras::_plain);
    }
    ServiceA* _main = nullptr;
    ServiceA* _plain = nullptr;
};

class Unbindable : public IUnbind {
public:
    void OnUnbind() override { g_events.push_back("unbound"); }
};

class InjectorTest : public ::testing::Test {
protected:
    InjectorTest() { g_events.clear(); }
    Injector injector;
    ServiceA a;
    ServiceB b;
};

TEST_F(InjectorTest, EverythingBoundFillsTheFieldsAndIsReadyAtOnce) {
    injector.Bind(&a);
    injector.Bind(&b);
    Waiter w;
    injector.Inject(&w);
    EXPECT_EQ(w._a, &a);
    EXPECT_EQ(w._b, &b);
    EXPECT_EQ(g_events, (std::vector<std::string>{"waiter:ready"}));
    EXPECT_EQ(injector.PendingCount(), 0u);
}

TEST_F(InjectorTest, ReadyComesWithTheBindThatSuppliesTheLastField) {
    Waiter w;
    injector.Inject(&w);
    EXPECT_TRUE(g_events.empty());
    injector.Bind(&a);
    EXPECT_EQ(w._a, &a);
    EXPECT_EQ(w._b, nullptr);
    EXPECT_TRUE(g_events.empty());
    injector.Bind(&b);
    EXPECT_EQ(w._b, &b);
    EXPECT_EQ(g_events, (std::vector<std::string>{"waiter:ready"}));
    ServiceB another;
    injector.Bind(ObjectRef::As<ServiceB>(&another));  // nothing waits any more
    EXPECT_EQ(g_events.size(), 1u);
}

TEST_F(InjectorTest, TheLatestWaiterIsReadyFirst) {
    WantsA p("p");
    WantsA q("q");
    injector.Inject(&p);
    injector.Inject(&q);
    injector.Bind(&a);
    EXPECT_EQ(g_events, (std::vector<std::string>{"q:ready", "p:ready"}));
}

TEST_F(InjectorTest, TypesMatchExactly) {
    injector.Bind(&a);  // under its class, ServiceA
    WantsInterface w;
    injector.Inject(&w);
    EXPECT_EQ(w._service, nullptr);
    injector.Bind<IService>(&a);
    EXPECT_EQ(w._service, &a);
    EXPECT_EQ(injector.Get<IService>(), &a);
    EXPECT_EQ(injector.Get<ServiceA>(), &a);
}

TEST_F(InjectorTest, APolymorphicObjectIsBoundUnderItsRunTimeClass) {
    IService* seenAsInterface = &a;
    injector.Bind(seenAsInterface);
    EXPECT_EQ(injector.Get<ServiceA>(), &a);
    EXPECT_EQ(injector.Get<IService>(), nullptr);
}

TEST_F(InjectorTest, BindingTheSameObjectTwiceThrows) {
    injector.Bind(&a);
    try {
        injector.Bind(&a);
        FAIL();
    } catch (const InjectionException& e) {
        EXPECT_STREQ(e.what(), "Object ServiceA already registered in injector");
    }
}

TEST_F(InjectorTest, TwoObjectsOfOneTypeWarnOnLookupAndTheFirstWins) {
    ServiceA second;
    injector.Bind(&a);
    injector.Bind(&second);
    LogCapture log;
    EXPECT_EQ(injector.Get<ServiceA>(), &a);
    EXPECT_EQ(
        log.Messages(LogLevel::Warning),
        (std::vector<std::string>{
            "More than one object of type ServiceA found in injector, return first element"}));
}

TEST_F(InjectorTest, AnIdIsTakenOncePerType) {
    ServiceA second;
    injector.Bind(&a, "MainCamera");
    try {
        injector.Bind(&second, "MainCamera");
        FAIL();
    } catch (const InjectionException& e) {
        EXPECT_STREQ(e.what(), "Object ServiceA with id MainCamera already registered in injector");
    }
    injector.Bind(&second, "DeathCamera");  // another id is fine
    EXPECT_EQ(injector.Get<ServiceA>("DeathCamera"), &second);
}

TEST_F(InjectorTest, FieldsWithAnIdAndWithoutOneNeverMix) {
    WantsCameras w;
    injector.Inject(&w);
    injector.Bind(&a);
    EXPECT_EQ(w._plain, &a);
    EXPECT_EQ(w._main, nullptr);
    ServiceA camera;
    injector.Bind(&camera, "MainCamera");
    EXPECT_EQ(w._main, &camera);
    EXPECT_EQ(w._plain, &a);
    EXPECT_EQ(injector.Get<ServiceA>(), &a);
    EXPECT_EQ(injector.Get<ServiceA>("MainCamera"), &camera);
    EXPECT_EQ(injector.Get<ServiceA>("mainCamera"), nullptr);  // ids are case-sensitive
}

TEST_F(InjectorTest, UnbindRemovesTheBindingAndTellsTheObject) {
    Unbindable u;
    injector.Bind(&u, "id");
    injector.Unbind(&u);
    EXPECT_EQ(g_events, (std::vector<std::string>{"unbound"}));
    EXPECT_EQ(injector.Get<Unbindable>("id"), nullptr);
    injector.Bind(&u);
    injector.Unbind(&u);
    EXPECT_EQ(injector.Get<Unbindable>(), nullptr);
    EXPECT_EQ(g_events.size(), 2u);
}

TEST_F(InjectorTest, UnbindingWhatWasNeverBoundThrowsWithTheClassName) {
    try {
        injector.Unbind(&a);
        FAIL();
    } catch (const InjectionException& e) {
        EXPECT_STREQ(e.what(), "Object of type ServiceA was not registered for injection");
    }
    injector.Bind(&a);
    EXPECT_THROW(injector.Unbind<IService>(&a), InjectionException);  // not bound under that type
}

TEST_F(InjectorTest, UnbindingLeavesFilledFieldsAlone) {
    WantsA w("w");
    injector.Bind(&a);
    injector.Inject(&w);
    injector.Unbind(&a);
    EXPECT_EQ(w._a, &a);
    EXPECT_EQ(injector.PendingCount(), 0u);
}

TEST_F(InjectorTest, InjectingTwiceRecordsEachMissingFieldOnce) {
    Waiter w;
    injector.Inject(&w);
    injector.Inject(&w);
    EXPECT_EQ(injector.PendingCount(), 2u);
}

TEST_F(InjectorTest, InstantiateMakesAnInjectedUnboundObject) {
    injector.Bind(&a);
    struct Plain {
        static void DeclareInjections(InjectionTable<Plain>& t) { t.Field(&Plain::_a); }
        ServiceA* _a = nullptr;
    };
    auto plain = injector.Instantiate<Plain>();
    EXPECT_EQ(plain->_a, &a);
    EXPECT_EQ(injector.Get<Plain>(), nullptr);
}

TEST_F(InjectorTest, HasResolvedAllReportsEveryPendingField) {
    {
        LogCapture log;
        EXPECT_TRUE(injector.HasResolvedAll());
        EXPECT_TRUE(log.Entries().empty());
    }
    Waiter w;
    WantsInterface i;
    injector.Inject(&w);
    injector.Inject(&i);
    injector.Bind(&b);
    LogCapture log;
    EXPECT_FALSE(injector.HasResolvedAll());
    EXPECT_EQ(
        log.Messages(LogLevel::Error),
        (std::vector<std::string>{"Class Waiter is missing injection of type ServiceA",
                                  "Class WantsInterface is missing injection of type IService"}));
    EXPECT_EQ(injector.PendingCount(), 2u);  // reported, not forgotten
}

// ---- class chains ----------------------------------------------------------------------------

class BaseView {
public:
    virtual ~BaseView() = default;
    static void DeclareInjections(InjectionTable<BaseView>& t) { t.Field(&BaseView::_b); }
    ServiceB* _b = nullptr;
};

class DerivedView : public BaseView {
public:
    static void DeclareInjections(InjectionTable<DerivedView>& t) {
        t.Base<BaseView>();  // written first, still filled after the class's own fields
        t.Field(&DerivedView::_a);
    }
    ServiceA* _a = nullptr;
};

class NoTableOfItsOwn : public DerivedView {};

TEST_F(InjectorTest, AClassFieldsComeBeforeItsBasesFields) {
    DerivedView v;
    injector.Inject(&v);
    LogCapture log;
    injector.HasResolvedAll();
    EXPECT_EQ(
        log.Messages(LogLevel::Error),
        (std::vector<std::string>{"Class DerivedView is missing injection of type ServiceA",
                                  "Class DerivedView is missing injection of type ServiceB"}));
    injector.Bind(&a);
    injector.Bind(&b);
    EXPECT_EQ(v._a, &a);
    EXPECT_EQ(v._b, &b);
}

TEST_F(InjectorTest, InjectionGoesByTheRunTimeClass) {
    RegisterInjectable<NoTableOfItsOwn>();
    injector.Bind(&a);
    injector.Bind(&b);
    NoTableOfItsOwn v;
    BaseView* seenAsBase = &v;
    injector.Inject(seenAsBase);
    EXPECT_EQ(v._a, &a);
    EXPECT_EQ(v._b, &b);
}

TEST_F(InjectorTest, AnUnregisteredRunTimeClassHasNoInjectionPointsAndIsReadyAtOnce) {
    class Unregistered : public BaseView, public IInjectionReady {
    public:
        void OnReady() override { g_events.push_back("unregistered:ready"); }
    };
    Unregistered v;
    BaseView* seenAsBase = &v;
    injector.Inject(seenAsBase);
    EXPECT_EQ(g_events, (std::vector<std::string>{"unregistered:ready"}));
    EXPECT_EQ(injector.PendingCount(), 0u);
    injector.Inject(seenAsBase);  // served from the cache the second time
    EXPECT_EQ(g_events.size(), 2u);
}

// ---- re-entrant calls ------------------------------------------------------------------------

class Chain : public IInjectionReady {
public:
    static void DeclareInjections(InjectionTable<Chain>& t) { t.Field(&Chain::_a); }
    void OnReady() override {
        g_events.push_back("chain:ready");
        injector->Bind(&b);  // completes another object from inside OnReady
        g_events.push_back("chain:after-bind");
    }
    Injector* injector = nullptr;
    ServiceA* _a = nullptr;
    ServiceB b;
};

class WantsB : public IInjectionReady {
public:
    static void DeclareInjections(InjectionTable<WantsB>& t) { t.Field(&WantsB::_b); }
    void OnReady() override { g_events.push_back("wantsB:ready"); }
    ServiceB* _b = nullptr;
};

TEST_F(InjectorTest, OnReadyMayBindAndCompleteOthersInside) {
    Chain chain;
    chain.injector = &injector;
    WantsB wantsB;
    injector.Inject(&wantsB);
    injector.Inject(&chain);
    injector.Bind(&a);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"chain:ready", "wantsB:ready", "chain:after-bind"}));
    EXPECT_EQ(wantsB._b, &chain.b);
}

// ---- objects that go away --------------------------------------------------------------------

class WaitingComponent : public Component, public IInjectionReady {
public:
    static void DeclareInjections(InjectionTable<WaitingComponent>& t) {
        t.Field(&WaitingComponent::_a);
    }
    void OnReady() override { g_events.push_back("component:ready"); }
    ServiceA* _a = nullptr;
};

TEST_F(InjectorTest, ADestroyedWaiterIsNeverWrittenToNorReady) {
    Runtime runtime;
    auto& flagged = runtime.CreateObject("Flagged").AddComponent<WaitingComponent>();
    auto& gone = runtime.CreateObject("Gone").AddComponent<WaitingComponent>();
    injector.Inject(&flagged);
    injector.Inject(&gone);
    runtime.Destroy(gone.GetSceneObject());
    runtime.Frame();                            // its memory is gone now
    runtime.Destroy(flagged.GetSceneObject());  // flagged, freed at the end of this frame
    LogCapture log;
    EXPECT_TRUE(injector.HasResolvedAll());  // nothing is reported for objects that are gone
    injector.Bind(&a);
    EXPECT_EQ(flagged._a, nullptr);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(injector.PendingCount(), 0u);
}

TEST_F(InjectorTest, AnInstantiatedObjectLetGoStopsWaiting) {
    struct Plain {
        static void DeclareInjections(InjectionTable<Plain>& t) { t.Field(&Plain::_a); }
        ServiceA* _a = nullptr;
    };
    auto plain = injector.Instantiate<Plain>();
    EXPECT_EQ(injector.PendingCount(), 1u);
    plain.reset();
    injector.Bind(&a);  // must not write into the freed object
    EXPECT_EQ(injector.PendingCount(), 0u);
}

TEST_F(InjectorTest, ANewObjectAtADeadWaitersAddressIsInjectedAndReady) {
    // One piece of memory, used by two objects one after the other, as an allocator may.
    alignas(WantsA) unsigned char storage[sizeof(WantsA)];
    auto place = [&](const char* name) {
        return std::shared_ptr<WantsA>(new (storage) WantsA(name), [](WantsA* p) { p->~WantsA(); });
    };
    auto first = place("first");
    injector.Inject(first);
    first.reset();  // gone before its dependency came
    auto second = place("second");
    ASSERT_EQ(static_cast<void*>(second.get()), static_cast<void*>(storage));
    injector.Inject(second);
    {
        LogCapture log;
        EXPECT_FALSE(injector.HasResolvedAll());
        EXPECT_EQ(log.Messages(LogLevel::Error),
                  (std::vector<std::string>{"Class WantsA is missing injection of type ServiceA"}));
    }
    injector.Bind(&a);
    EXPECT_EQ(second->_a, &a);
    EXPECT_EQ(g_events, (std::vector<std::string>{"second:ready"}));
    EXPECT_EQ(injector.PendingCount(), 0u);
}

TEST_F(InjectorTest, ABoundComponentDestroyedWithoutUnbindIsNotHandedOut) {
    Runtime runtime;
    auto& bound = runtime.CreateObject("Bound").AddComponent<WaitingComponent>();
    ObjectRef ref(&bound);  // kept, the way contexts and auto-binders keep what they bound
    injector.Bind(ref);
    runtime.Destroy(bound.GetSceneObject());
    runtime.Frame();
    EXPECT_EQ(injector.Get<WaitingComponent>(), nullptr);
    injector.Unbind(ref);  // the binding itself can still be removed
}

}  // namespace
