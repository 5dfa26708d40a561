/*
 * Follows components through creation, frames, cloning, reparenting, destruction and scene changes
 * by recording their callbacks as text. Recorder appends "tag:callback" to the list behind
 * g_calls, which the fixture points at its own vector while a test runs. Comparing the whole list
 * checks the order and also that nothing extra was called. Objects are either created directly in
 * the runtime or built as templates and passed to Instantiate, and Frame() drives the updates and
 * the work put off to the end of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

// Recorder is created without arguments, so it reaches the running test's list through this
// pointer. It is null outside a test, and Log then records nothing.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
public:
    std::string tag;
    Recorder* buddy = nullptr;  // authored reference, remapped by Instantiate
    int value = 0;

    // Instantiate carries these members over to a copy: tag and value as they are, buddy
    // redirected when its target was copied too.
    static void DeclareFields(FieldTable<Recorder>& f) {
        f.Field("tag", &Recorder::tag);
        f.Field("buddy", &Recorder::buddy);
        f.Field("value", &Recorder::value);
    }

    void Log(const char* what) {
        if (g_calls) {
            g_calls->push_back(tag + ":" + what);
        }
    }
    void OnCreate() override { Log("create"); }
    void OnEnable() override { Log("enable"); }
    void Start() override { Log("start"); }
    void Update() override { Log("update"); }
    void LateUpdate() override { Log("late"); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // Runs before the fixture's members are destroyed, so a callback fired while runtime is torn
    // down is not recorded.
    void TearDown() override { g_calls = nullptr; }
    // Declared before runtime and therefore destroyed after it.
    std::vector<std::string> calls;
    Runtime runtime;
};

TEST_F(LifecycleTest, CallbacksRunInFrameOrder) {
    auto& a = runtime.CreateObject("A").AddComponent<Recorder>();
    a.tag = "a";  // set after the creation callbacks, like a script would
    // Drops the creation and enable entries, which were recorded while the tag was still empty.
    calls.clear();
    runtime.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start", "a:update", "a:late"}));
    calls.clear();
    runtime.Frame();
    // Start belongs to the first frame only, so the second one begins with the update.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:update", "a:late"}));
}

TEST_F(LifecycleTest, InstantiateRunsEveryCreationBeforeAnyEnable) {
    auto tmpl = SceneObject::CreateTemplate("T");
    tmpl->AddComponent<Recorder>().tag = "root";
    tmpl->CreateChild("child").AddComponent<Recorder>().tag = "child";
    runtime.Instantiate(*tmpl);
    // An enable callback can thus rely on the whole copied hierarchy having been created. The tags
    // are already filled in at "create", so fields are copied before the first callback. Building
    // the template recorded nothing, which is why the list needs no clearing.
    EXPECT_EQ(calls, (std::vector<std::string>{"root:create", "child:create", "root:enable",
                                               "child:enable"}));
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    auto tmpl = SceneObject::CreateTemplate("T");
    auto& root = tmpl->AddComponent<Recorder>();
    auto& child = tmpl->CreateChild("child").AddComponent<Recorder>();
    // Has no counterpart in the copy, so a reference to it must keep this exact address.
    Recorder outside;
    root.buddy = &child;
    child.buddy = &outside;
    root.value = 7;

    SceneObject& copy = runtime.Instantiate(*tmpl);
    auto* copyRoot = copy.GetComponent<Recorder>();
    auto* copyChild = copy.Find("child")->GetComponent<Recorder>();
    ASSERT_NE(copyRoot, &root);
    EXPECT_EQ(copyRoot->value, 7);
    EXPECT_EQ(copyRoot->buddy, copyChild) << "a reference inside the template points into the copy";
    EXPECT_EQ(copyChild->buddy, &outside) << "a reference outside the template is kept";
    EXPECT_FALSE(root.IsDestroyed());
    EXPECT_TRUE(tmpl->GetComponent<Recorder>()->tag.empty()) << "the template gets no callbacks";
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneObject& obj = runtime.CreateObject("A");
    auto& r = obj.AddComponent<Recorder>();
    r.tag = "a";
    // The handle's truth value tells whether the object is still in use; Exists() tells whether
    // its memory is still there.
    Weak<SceneObject> weak(&obj);
    runtime.Frame();
    calls.clear();

    runtime.Destroy(obj);
    EXPECT_FALSE(weak) << "flagged at once";
    EXPECT_TRUE(weak.Exists()) << "memory stays until the end of the frame";
    runtime.Frame();
    // There is no "a:update": a component flagged before the frame gets its two closing callbacks
    // and no further update.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:disable", "a:destroy"}));
    EXPECT_FALSE(weak.Exists());
    EXPECT_TRUE(runtime.ActiveScene().Roots().empty());
    EXPECT_EQ(runtime.LiveComponentCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingManyObjectsAtOnceRemovesExactlyThoseAndKeepsTheOrder) {
    // Roots, children of kept roots, children of destroyed roots and their own children.
    std::vector<SceneObject*> roots;
    for (int i = 0; i < 8; ++i) {
        SceneObject& root = runtime.CreateObject("R" + std::to_string(i));
        root.CreateChild("a").CreateChild("deep");
        root.CreateChild("b");
        roots.push_back(&root);
    }
    // Taken before any destruction is requested, while the path lookup still finds the object.
    Weak<SceneObject> deepOfGone(roots[1]->Find("a/deep"));
    // This object is marked directly and again through its root, so cleanup has to cope with
    // overlapping requests. The requests also come out of root order, 1, 6, 2, 3, 0, to show that
    // the survivors' order does not depend on it.
    runtime.Destroy(*roots[1]->Find("a/deep"));  // then its root as well
    runtime.Destroy(*roots[1]);
    runtime.Destroy(*roots[6]);
    runtime.Destroy(*roots[2]->Find("b"));
    runtime.Destroy(*roots[3]->Find("a"));
    runtime.Destroy(*roots[0]);
    runtime.Frame();

    std::vector<std::string> names;
    for (const auto& root : runtime.ActiveScene().Roots()) {
        std::string entry = root->Name() + ":";
        for (const auto& child : root->Children()) {
            entry += child->Name();
        }
        names.push_back(entry);
    }
    // Eight roots without 0, 1 and 6 leave 2, 3, 4, 5 and 7; R2 has lost b and R3 has lost a.
    EXPECT_EQ(names, (std::vector<std::string>{"R2:a", "R3:b", "R4:ab", "R5:ab", "R7:ab"}));
    EXPECT_FALSE(deepOfGone.Exists());
    EXPECT_NE(runtime.ActiveScene().FindRoot("R5")->Find("a/deep"), nullptr);
}

TEST_F(LifecycleTest, DeactivatingDisablesTheHierarchyAndReactivatingEnablesIt) {
    SceneObject& parent = runtime.CreateObject("P");
    SceneObject& child = parent.CreateChild("C");
    child.AddComponent<Recorder>().tag = "c";
    calls.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // A frame spent inactive must record nothing, neither an update nor the pending start.
    runtime.Frame();
    parent.SetActive(true);
    runtime.Frame();
    // The component was disabled before its first frame, so "c:start" is still due and comes after
    // the second enable. Only the parent was switched, yet the child's component follows.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"c:disable", "c:enable", "c:start", "c:update", "c:late"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsItsCreationCallbackWhenFirstActivated) {
    auto tmpl = SceneObject::CreateTemplate("T");
    tmpl->AddComponent<Recorder>().tag = "t";
    // The copy takes over the inactive state, which holds back even its creation callback.
    tmpl->SetActive(false);
    SceneObject& copy = runtime.Instantiate(*tmpl);
    EXPECT_TRUE(calls.empty());
    copy.SetActive(true);
    // Both callbacks run inside SetActive, without waiting for a frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"t:create", "t:enable"}));
}

TEST_F(LifecycleTest, ReparentingMovesOwnershipAndKeepsTheWorldPose) {
    SceneObject& a = runtime.CreateObject("A");
    SceneObject& b = runtime.CreateObject("B");
    a.GetTransform().SetPosition({1, 0, 0});
    b.GetTransform().SetPosition({5, 0, 0});
    b.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    // Keeping the world pose means recomputing the local one: the offset (-4, 0, 0) from B becomes
    // (0, 0, -4) in B's turned axes. Carrying the old local position over unchanged would put A at
    // (5, 0, -1).
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(runtime.ActiveScene().Roots().size(), 1u);
    EXPECT_NEAR(a.GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(a.GetTransform().Position().z, 0.0f, 1e-4f);
    EXPECT_EQ(b.Find("A"), &a);
}

TEST_F(LifecycleTest, ExceptionsFromCallbacksAreLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created ahead of the recorder, so that r's update shows the loop continuing past the
    // exception.
    runtime.CreateObject("T").AddComponent<Thrower>();
    auto& r = runtime.CreateObject("R").AddComponent<Recorder>();
    r.tag = "r";
    LogCapture log;
    runtime.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "r:update"), calls.end());
}

TEST_F(LifecycleTest, SceneLoadDestroysTheOldSceneButKeepsPersistentObjects) {
    // The loader fills the new scene: what it creates here ends up as a root of "Next", so it must
    // be set before the load is carried out.
    runtime.SetSceneLoader(
        [](const std::string& name, Runtime& rt) { rt.CreateObject("from " + name); });
    SceneObject& keep = runtime.CreateObject("Keep");
    runtime.DontDestroyOnLoad(keep);
    runtime.CreateObject("Gone").AddComponent<Recorder>().tag = "gone";
    runtime.LoadScene("Next");
    EXPECT_EQ(runtime.ActiveScene().Name(), "Untitled")
        << "the load waits for the end of the frame";
    runtime.Frame();
    EXPECT_EQ(runtime.ActiveScene().Name(), "Next");
    // Keep is not counted here because it lives in the persistent scene. The assertion also guards
    // the index on the next line.
    ASSERT_EQ(runtime.ActiveScene().Roots().size(), 1u);
    EXPECT_EQ(runtime.ActiveScene().Roots()[0]->Name(), "from Next");
    EXPECT_EQ(runtime.PersistentScene().FindRoot("Keep"), &keep);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "gone:destroy"), calls.end());
}

}  // namespace
