/*
 * Checks how pointer input finds a graphic and becomes handler calls. A hit test picks the
 * frontmost graphic, and the event goes to the nearest enabled handler on that object or above it,
 * which then keeps the pointer until release. Recording components append what they receive to the
 * log reached through g_log, so a test can compare the whole sequence, order included. Later tests
 * put a Button on that path and feed pointers through the Input service, whose changes are
 * delivered in the next frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "tests/ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Points at the running test's log and is null between tests. Handlers check it because their
// components live in the runtime of the base fixture, which is destroyed after the log of the
// derived class.
std::vector<std::string>* g_log = nullptr;

// Writes every pointer event it receives as "tag:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::string tag;
    // Makes OnPointerDown throw after it has written its entry, so the log still shows that the
    // event was delivered.
    bool throwOnDown = false;

    void Write(const char* what) {
        if (g_log) {
            g_log->push_back(tag + ":" + what);
        }
    }
    void OnPointerDown(PointerEventData&) override {
        Write("down");
        if (throwOnDown) {
            throw std::runtime_error("handler failed");
        }
    }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    void OnDrag(PointerEventData&) override { Write("drag"); }
    void OnEndDrag(PointerEventData&) override { Write("end"); }
};

// Only drags.
class DragOnly : public Component,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    void Write(const char* what) {
        if (g_log) {
            g_log->push_back(std::string("list:") + what);
        }
    }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    void OnDrag(PointerEventData&) override { Write("drag"); }
    void OnEndDrag(PointerEventData&) override { Write("end"); }
};

// Only clicks.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override {
        if (g_log) {
            g_log->push_back("item:click");
        }
    }
};

class EventSystemTest : public Testing::UiTest {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }

    // Returns the new component by reference, so a test can go on to set throwOnDown or disable
    // it.
    Recorder& Handler(SceneObject& object, std::string tag) {
        auto& r = object.AddComponent<Recorder>();
        r.tag = std::move(tag);
        return r;
    }
    // Turns a miss into "none", so hits and misses can be compared in the same way.
    std::string HitName(Vec2 p) {
        Graphic* g = Events().Raycast(p);
        return g ? g->GetSceneObject().Name() : "none";
    }

    std::vector<std::string> log;
};

TEST_F(EventSystemTest, TheTopMostActiveRaycastTargetIsHit) {
    Canvas& canvas = MakeCanvas("Canvas");
    SceneObject& root = canvas.GetSceneObject();
    // A covers 0 to 200 and B covers 100 to 300 on both axes, so (150, 150) lies in both and shows
    // which one wins.
    Image& a = Panel(root, "A", {0, 0}, {200, 200});
    Image& b = Panel(root, "B", {100, 100}, {200, 200});  // later sibling: drawn over A
    Image& child = Panel(a.GetSceneObject(), "AChild", {0, 0}, {50, 50});  // over its parent

    EXPECT_EQ(HitName({150, 150}), "B");
    // This is the far corner of AChild, which covers 0 to 50. The hit on A shows that a rectangle
    // does not include its upper edges.
    EXPECT_EQ(HitName({50, 50}), "A");
    EXPECT_EQ(HitName({10, 10}), "AChild");
    EXPECT_EQ(HitName({250, 250}), "B");
    EXPECT_EQ(HitName({500, 500}), "none");

    struct Case {
        const char* what;
        std::function<void(bool)> set;  // true: B no longer takes hits
    };
    const Case cases[] = {
        {"not a raycast target", [&](bool off) { b.raycastTarget = !off; }},
        {"inactive object", [&](bool off) { b.GetSceneObject().SetActive(!off); }},
        {"disabled image", [&](bool off) { b.SetEnabled(!off); }},
        {"fully transparent still hits", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case without a setter is the one where B keeps its hits: alpha plays no part in hit
        // testing, so a clear image can serve as a hit area.
        if (!c.set) {
            b.color = Color::Clear();
            EXPECT_EQ(HitName({150, 150}), "B");
            b.color = Color::White();
            continue;
        }
        c.set(true);
        EXPECT_EQ(HitName({150, 150}), "A");
        // Undone again, so that the next case starts with B on top.
        c.set(false);
        EXPECT_EQ(HitName({150, 150}), "B");
    }

    std::vector<Graphic*> all;
    Events().RaycastAll({20, 20}, all);
    // The order is front to back, with the child before its parent. B does not reach (20, 20) and
    // is missing.
    EXPECT_EQ(all, (std::vector<Graphic*>{&child, &a}));
}

TEST_F(EventSystemTest, CanvasesStackByModeThenSortingOrder) {
    Canvas& high = MakeCanvas("High", 5);
    Canvas& low = MakeCanvas("Low", 0);
    Panel(high.GetSceneObject(), "HighImage", {0, 0}, {100, 100});
    Panel(low.GetSceneObject(), "LowImage", {0, 0}, {100, 100});
    // Order 5 beats order 0 although Low was created later.
    EXPECT_EQ(HitName({50, 50}), "HighImage");

    // Camera canvases lie under overlays whatever their order.
    high.renderMode = RenderMode::ScreenSpaceCamera;
    EXPECT_EQ(HitName({50, 50}), "LowImage");
    // Taking one canvas away uncovers the next: a disabled canvas, like an inactive object,
    // removes its graphics from hit testing.
    low.SetEnabled(false);
    EXPECT_EQ(HitName({50, 50}), "HighImage");
    high.GetSceneObject().SetActive(false);
    EXPECT_EQ(HitName({50, 50}), "none");
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerAboveTheHit) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& button = Panel(canvas.GetSceneObject(), "Button", {0, 0}, {200, 200});
    Handler(button.GetSceneObject(), "button");
    Image& label = Panel(button.GetSceneObject(), "Label", {0, 0}, {100, 100});  // no handlers

    // The label is hit first but has no handler, so the search goes up to its parent. Press and
    // release find the same handler, which makes a click even though the points differ.
    EXPECT_TRUE(Down(0, {50, 50}));
    EXPECT_TRUE(Up(0, {60, 60}));
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up", "button:click"}));

    // A disabled handler is passed over, as if absent.
    log.clear();
    Handler(label.GetSceneObject(), "label").SetEnabled(false);
    Down(0, {50, 50});
    Up(0, {50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up", "button:click"}));

    // Nothing under the pointer: the event is not the interface's.
    log.clear();
    EXPECT_FALSE(Down(1, {800, 800}));
    // Pointer 1 gained no target on its press, so its release is turned down as well.
    EXPECT_FALSE(Up(1, {800, 800}));
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, ThePressTargetKeepsThePointerUntilItIsReleased) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& a = Panel(canvas.GetSceneObject(), "A", {0, 0}, {200, 200});
    Image& b = Panel(canvas.GetSceneObject(), "B", {400, 0}, {200, 200});
    Handler(a.GetSceneObject(), "a");
    Handler(b.GetSceneObject(), "b");

    Down(0, {100, 100});
    Move(0, {105, 100});  // under the drag threshold of 10 px
    EXPECT_EQ(log, (std::vector<std::string>{"a:down"}));
    // Crossing the threshold sends begin and the first drag in the same move. The result is true
    // although B is under the pointer, since A still holds it.
    EXPECT_TRUE(Move(0, {500, 100}));  // over B now
    EXPECT_TRUE(Move(0, {510, 100}));
    // A release sends up first, then click if the pointer is over the press target, and end last
    // if a drag was running.
    EXPECT_TRUE(Up(0, {510, 100}));
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:down", "a:begin", "a:drag", "a:drag", "a:up", "a:end"}))
        << "B hears nothing and A does not click when released over B";

    // Out and back in: released over the press target, it clicks.
    log.clear();
    Down(0, {100, 100});
    Move(0, {500, 100});
    Move(0, {150, 150});
    Up(0, {150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:begin", "a:drag", "a:drag", "a:up",
                                             "a:click", "a:end"}));

    // Two pointers at once each keep their own target.
    log.clear();
    Down(0, {100, 100});
    Down(1, {500, 100});
    Up(1, {500, 100});
    Up(0, {100, 100});
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:down", "b:down", "b:up", "b:click", "a:up", "a:click"}));

    // A second press of a pointer already down ends the first without a click.
    log.clear();
    Down(0, {100, 100});
    Down(0, {500, 100});
    Up(0, {500, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "b:down", "b:up", "b:click"}));

    // A canceled release never clicks.
    log.clear();
    Down(0, {100, 100});
    // The pointer is still over A, so the flag alone holds back the click.
    Up(0, {100, 100}, /*canceled=*/true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up"}));
}

TEST_F(EventSystemTest, DraggingAListUnderAnItemTakesTheClickAwayFromTheItem) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& list = Panel(canvas.GetSceneObject(), "List", {0, 0}, {400, 400});
    // The drag handler sits on the list and the click handler on the item, so press and drag have
    // different owners. In the test above A owned both and could still click after dragging.
    list.GetSceneObject().AddComponent<DragOnly>();
    Image& item = Panel(list.GetSceneObject(), "Item", {0, 0}, {400, 100});
    item.GetSceneObject().AddComponent<ClickOnly>();

    // With no down handler on the way, the item's click handler takes the press.
    Down(0, {50, 50});
    Up(0, {50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"item:click"}));

    // Scrolling the list ends the item's press: released over the item, it does not click.
    log.clear();
    Down(0, {50, 50});
    // 40 pixels exceed the threshold, and (50, 90) is still inside the item, which is 100 high.
    // The missing click therefore comes from the drag, not from leaving the item.
    Move(0, {50, 90});
    Up(0, {50, 90});
    EXPECT_EQ(log, (std::vector<std::string>{"list:begin", "list:drag", "list:end"}));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndThePointerStillEnds) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& a = Panel(canvas.GetSceneObject(), "A", {0, 0}, {200, 200});
    Handler(a.GetSceneObject(), "a").throwOnDown = true;
    // Has to exist before the press, or the logged exception would not be counted.
    LogCapture capture;
    Down(0, {50, 50});
    Up(0, {50, 50});
    // The failed press still counts as one: up and click follow, and the pointer is not left
    // marked as down.
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));
    EXPECT_EQ(capture.Count(LogLevel::Exception), 1);
    EXPECT_FALSE(Events().IsPointerDown(0));
}

TEST_F(EventSystemTest, ButtonsClickWhenInteractableAndTintTheirGraphic) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& image = Panel(canvas.GetSceneObject(), "Button", {0, 0}, {200, 100});
    auto& button = image.GetSceneObject().AddComponent<Button>();
    button.targetGraphic = &image;
    int clicks = 0;
    auto sub = button.onClick.Subscribe([&] { ++clicks; });

    Down(0, {10, 10});
    EXPECT_TRUE(button.IsPressed());
    // Checked with no frame in between: press and release change the tint at once.
    EXPECT_EQ(image.Tint(), button.pressedColor);
    Up(0, {10, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.Tint(), button.normalColor);

    Down(0, {10, 10});
    Up(0, {500, 500});  // let go elsewhere
    EXPECT_EQ(clicks, 1);

    button.interactable = false;
    // Setting the field notifies nobody, so the disabled tint is expected only after a frame has
    // run.
    runtime.Frame();
    EXPECT_EQ(image.Tint(), button.disabledColor);
    Down(0, {10, 10});
    Up(0, {10, 10});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AClickThatClosesItsScreenIsSafe) {
    Canvas& canvas = MakeCanvas("Canvas");
    SceneObject& screen =
        Box(canvas.GetSceneObject(), "Screen", {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetSceneObject();
    Image& image = Panel(screen, "Close", {0, 0}, {200, 100});
    auto& button = image.GetSceneObject().AddComponent<Button>();
    // Destroys an ancestor of the button from inside its own click, while the release is still
    // being handled.
    auto sub = button.onClick.Subscribe([&] { runtime.Destroy(screen); });
    Down(0, {10, 10});
    Up(0, {10, 10});
    // The frame comes before the checks, so that the destruction has taken effect when the
    // children are counted.
    runtime.Frame();
    EXPECT_EQ(canvas.GetSceneObject().Children().size(), 0u);
    EXPECT_EQ(HitName({10, 10}), "none");
}

TEST_F(EventSystemTest, PointersFedToTheInputServiceArriveInTheInputStep) {
    Canvas& canvas = MakeCanvas("Canvas");  // the event system exists before the input service
    Image& a = Panel(canvas.GetSceneObject(), "A", {0, 0}, {200, 200});
    Handler(a.GetSceneObject(), "a");
    Input& input = Input::Instance();

    // Both changes are queued before a single frame and delivered in it in the order they were
    // fed, so even a tap shorter than a frame gives a full click.
    input.PointerDown(0, {50, 50});
    input.PointerUp(0, {60, 60});
    EXPECT_TRUE(log.empty()) << "changes wait for the next frame";
    runtime.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up", "a:click"}));

    // Losing focus lifts the finger without a click.
    log.clear();
    input.PointerDown(3, {50, 50});
    runtime.Frame();
    // Acts like a canceled release: the finger is still over A, yet only up arrives. It too is
    // delivered by the next frame.
    input.ReleaseAll();
    runtime.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:down", "a:up"}));
}

}  // namespace
