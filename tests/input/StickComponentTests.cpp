#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "src/input/MultiJoystick.h"
#include "src/input/SingleJoystick.h"
#include "src/input/UIJoystick.h"
#include "tests/input/JoystickLog.h"
#include "tests/ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Rollshot::Input;
using Testing::ExpectNear;
using Testing::JoystickLog;
using Testing::Lines;

namespace {

class StickTest : public Testing::UiTest {
protected:
    // A full-screen stick area over a base that rests near the lower-left corner, with a knob.
    void SetUp() override {
        Canvas& canvas = MakeCanvas("Canvas");
        runtime.BuildBatch([&] {
            area = &Box(canvas.GetSceneObject(), "Area", {0, 0}, {1, 1}, {0, 0}, {0, 0})
                        .GetSceneObject();
            area->AddComponent<Image>().color = Color::Clear();
            base = &Box(*area, "Base", {0, 0}, {0, 0}, {200, 300}, {200, 200});
            knob = &Box(base->GetSceneObject(), "Knob", {.5f, .5f}, {.5f, .5f}, {0, 0}, {80, 80});
            display = &base->GetSceneObject().AddComponent<UIJoystick>();
            display->SetStickRoot(knob);
            stick = &area->AddComponent<SingleJoystick>();
            stick->SetUIJoystick(display);
            stick->Stick().Configure(20, 120, 150);
        });
        log = std::make_unique<JoystickLog>(stick->Joystick());
    }

    SceneObject* area = nullptr;
    RectTransform* base = nullptr;
    RectTransform* knob = nullptr;
    UIJoystick* display = nullptr;
    SingleJoystick* stick = nullptr;
    std::unique_ptr<JoystickLog> log;
};

TEST_F(StickTest, AFingerOnTheAreaDrivesTheStick) {
    EXPECT_TRUE(Down(0, {600, 800}));
    EXPECT_TRUE(Move(0, {605, 800}));  // below any drag threshold, still a move of the stick
    EXPECT_TRUE(Move(0, {670, 800}));
    EXPECT_EQ(log->Take(), (Lines{"started(600,800)", "changed(0.5,0)"}));
    EXPECT_TRUE(Up(0, {670, 800}));
    EXPECT_EQ(log->Take(), (Lines{"before(0.5,0)", "changed(0,0)", "released"}));

    // Every frame tells the current value, touching or not.
    std::vector<Vec2> updates;
    auto sub = stick->Joystick().OnUpdate().Subscribe([&](Vec2 v) { updates.push_back(v); });
    runtime.Frame();
    Down(0, {600, 800});
    Move(0, {600, 920});
    runtime.Frame();
    ASSERT_EQ(updates.size(), 2u);
    ExpectNear(updates[0], {0, 0});
    ExpectNear(updates[1], {0, 1});
}

TEST_F(StickTest, TheBaseJumpsUnderTheFingerAndTheKnobFollows) {
    Vec2 rest = base->ScreenPosition();
    ExpectNear(rest, {200, 300});
    ExpectNear(display->InitialPosition(), {200, 300});

    Down(0, {600, 800});
    ExpectNear(base->ScreenPosition(), {600, 800});
    Move(0, {600, 1000});
    runtime.Frame();
    ExpectNear(knob->anchoredPosition, {0, 150});  // the raw offset, cut at its maximum
    ExpectNear(knob->ScreenPosition(), {600, 950});

    Up(0, {600, 1000});
    runtime.Frame();
    ExpectNear(base->ScreenPosition(), rest);
    ExpectNear(knob->anchoredPosition, {0, 0});
}

TEST_F(StickTest, SwitchingTheStickOffUnderAFingerLetsGoWithoutARoll) {
    Down(0, {600, 800});
    Move(0, {720, 800});  // full deflection: a release now would roll
    log->Take();

    area->SetActive(false);  // the pause screen opens
    EXPECT_EQ(log->Take(), (Lines{"changed(0,0)", "released"}));
    ExpectNear(stick->Joystick().NormalizedAdjustedPosition(), {0, 0});
    ExpectNear(base->ScreenPosition(), {200, 300});

    // The finger that was down is not the stick's any more, even once it is back on.
    Move(0, {730, 800});
    area->SetActive(true);
    Move(0, {740, 800});
    Up(0, {740, 800});
    EXPECT_TRUE(log->Take().empty());

    // Off with no finger down: nothing to tell.
    area->SetActive(false);
    area->SetActive(true);
    EXPECT_TRUE(log->Take().empty());

    Down(0, {600, 800});
    Move(0, {670, 800});
    EXPECT_EQ(log->Take(), (Lines{"started(600,800)", "changed(0.5,0)"}));

    // Destroyed with its scene under a finger: no one is told anything.
    runtime.Destroy(*area);
    runtime.Frame();
    EXPECT_TRUE(log->Take().empty());
}

TEST_F(StickTest, TheLatestFingerOwnsTheStick) {
    Down(0, {600, 800});
    Move(0, {670, 800});
    Down(1, {300, 300});  // a second finger restarts the touch where it lands
    Move(0, {900, 800});  // the first finger no longer drives it
    Up(0, {900, 800});
    EXPECT_EQ(log->Take(),
              (Lines{"started(600,800)", "changed(0.5,0)", "started(300,300)", "changed(0,0)"}));
    Move(1, {300, 370});
    Up(1, {300, 370});
    EXPECT_EQ(log->Take(), (Lines{"changed(0,0.5)", "before(0,0.5)", "changed(0,0)", "released"}));
}

TEST_F(StickTest, ACanceledPointerLetsGoWithoutTheReleaseGesture) {
    Down(0, {600, 800});
    Move(0, {720, 800});
    log->Take();
    Up(0, {720, 800}, /*canceled=*/true);  // the window lost focus
    EXPECT_EQ(log->Take(), (Lines{"changed(0,0)", "released"}));
}

class MultiStickTest : public Testing::UiTest {};

TEST_F(MultiStickTest, EachTouchIdDrivesTheStickOfThatIndex) {
    Canvas& canvas = MakeCanvas("Canvas");
    MultiJoystick* multi = nullptr;
    RectTransform* secondBase = nullptr;
    runtime.BuildBatch([&] {
        SceneObject& area =
            Box(canvas.GetSceneObject(), "Area", {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetSceneObject();
        area.AddComponent<Image>().color = Color::Clear();
        secondBase = &Box(area, "Base1", {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100});
        auto& display = secondBase->GetSceneObject().AddComponent<UIJoystick>();
        multi = &area.AddComponent<MultiJoystick>();
        multi->Joysticks().resize(2);
        for (VirtualJoystick& j : multi->Joysticks()) {
            j.Configure(20, 120, 150);
        }
        multi->UIJoysticks() = {nullptr, &display};
    });
    ASSERT_EQ(multi->Count(), 2);
    EXPECT_EQ((*multi)[2], nullptr);
    EXPECT_EQ((*multi)[-1], nullptr);
    JoystickLog first(*(*multi)[0]);
    JoystickLog second(*(*multi)[1]);

    EXPECT_TRUE(Down(1, {100, 100}));
    ExpectNear(secondBase->ScreenPosition(), {100, 100});  // its display was set up with it
    Move(1, {170, 100});
    EXPECT_TRUE(Down(2, {500, 500}));  // no stick 2: ignored, still taken
    Move(2, {600, 500});
    Up(2, {600, 500});
    EXPECT_TRUE(Down(-1, {500, 500}));  // the mouse
    Up(-1, {500, 500});
    Down(0, {800, 800});
    Move(0, {800, 920});
    Up(1, {170, 100});

    EXPECT_EQ(first.Take(), (Lines{"started(800,800)", "changed(0,1)"}));
    EXPECT_EQ(second.Take(), (Lines{"started(100,100)", "changed(0.5,0)", "before(0.5,0)",
                                    "changed(0,0)", "released"}));
    ExpectNear(secondBase->ScreenPosition(), {540, 960});
}

}  // namespace
