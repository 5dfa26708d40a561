/*
 * Checks how directions and a roll button, fed in once per frame, become touches on an on-screen
 * stick. Most tests call Drive by hand and compare the exact event order from a JoystickLog, while
 * a second listener counts the releases that would be rolls. The last test goes through the Input
 * service and whole runtime frames instead. Take is often called just to drop events that a setup
 * step caused, so leaving one out shifts the next comparison.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "src/input/KeyboardStickDriver.h"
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

// The stick as the hero controller reads it: a roll is a release read at 0.98 or more.
struct RollWatcher {
    explicit RollWatcher(IJoystick& stick) : stick(stick) {
        // The parameter hides the member of the same name, and the callback runs after the
        // constructor has returned, so it has to reach the stick through this. It reads the
        // position before the release because the next event already tells (0,0).
        sub = stick.OnInputBeforeRelease().Subscribe([this] {
            if (this->stick.NormalizedAdjustedPosition().Magnitude() >= 0.98f) {
                ++rolls;
                direction = this->stick.NormalizedAdjustedPosition();
            }
        });
    }
    IJoystick& stick;
    int rolls = 0;
    Vec2 direction;
    Subscription sub;
};

class KeyboardStickDriverTest : public Testing::UiTest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas("Canvas");
        runtime.BuildBatch([&] {
            SceneObject& area = Box(canvas.GetSceneObject(), "Area", {0, 0}, {1, 1}, {0, 0}, {0, 0})
                                    .GetSceneObject();
            area.AddComponent<Image>().color = Color::Clear();
            base = &Box(area, "Base", {0, 0}, {0, 0}, {200, 300}, {200, 200});
            auto& display = base->GetSceneObject().AddComponent<UIJoystick>();
            stick = &area.AddComponent<SingleJoystick>();
            stick->SetUIJoystick(&display);
            // Inner dead zone 20, outer 120, longest raw offset 150. A finger 70 from its start
            // therefore reads (70 - 20) / (120 - 20) = 0.5.
            stick->Stick().Configure(20, 120, 150);
            driver = &area.AddComponent<KeyboardStickDriver>();
        });
        // Subscribes once the batch has built the components, so the logs start with the first
        // input of the test. Both are pointers because they need a stick that does not exist when
        // the fixture is constructed.
        log = std::make_unique<JoystickLog>(stick->Joystick());
        rolls = std::make_unique<RollWatcher>(stick->Joystick());
    }

    RectTransform* base = nullptr;
    SingleJoystick* stick = nullptr;
    KeyboardStickDriver* driver = nullptr;
    std::unique_ptr<JoystickLog> log;
    std::unique_ptr<RollWatcher> rolls;
};

TEST_F(KeyboardStickDriverTest, HoldingADirectionPushesTheStickAndLettingGoNeverRolls) {
    driver->Drive({1, 0}, false);  // D held
    EXPECT_EQ(log->Take(), (Lines{"started(200,300)", "changed(1,0)"}))
        << "pressed where the base rests";
    ExpectNear(base->ScreenPosition(), {200, 300});
    driver->Drive({1, 0}, false);
    EXPECT_TRUE(log->Take().empty()) << "a held key is no change";
    driver->Drive({0, 0.5f}, false);  // a gamepad stick half way up
    // Half a direction arrives as half a deflection: the dead zones take nothing off a value that
    // comes from the driver.
    EXPECT_EQ(log->Take(), (Lines{"changed(0,0.5)"}));
    driver->Drive({3, 4}, false);  // longer than 1 reads 1
    // (3,4) has length 5 and is scaled to (0.6,0.8), keeping its direction.
    EXPECT_EQ(log->Take(), (Lines{"changed(0.6,0.8)"}));

    driver->Drive({0, 0}, false);
    // There is no "before" here. Letting go of the keys skips that event, and the watcher counts
    // rolls on nothing else.
    EXPECT_EQ(log->Take(), (Lines{"changed(0,0)", "released"}));
    EXPECT_EQ(rolls->rolls, 0);
    EXPECT_FALSE(driver->IsDriving());
}

TEST_F(KeyboardStickDriverTest, TheRollButtonFlicksTheStick) {
    driver->Drive({0, 1}, false);
    log->Take();
    driver->Drive({0, 1}, true);  // space while walking up
    // The "before" event still reads (0,1), whose length 1 passes the 0.98 limit, so this release
    // counts as a roll.
    EXPECT_EQ(log->Take(), (Lines{"before(0,1)", "changed(0,0)", "released"}));
    EXPECT_EQ(rolls->rolls, 1);
    ExpectNear(rolls->direction, {0, 1});

    // Still held: the walk goes on from the next frame.
    driver->Drive({0, 1}, false);
    EXPECT_EQ(log->Take(), (Lines{"started(200,300)", "changed(0,1)"}));

    // Standing still, the roll goes the last way walked.
    driver->Drive({-1, 0}, false);
    // This ends the walk but keeps its direction (-1,0) for the roll below.
    driver->Drive({0, 0}, false);
    log->Take();
    driver->Drive({0, 0}, true);
    // With no touch to release, one call makes the whole gesture: press, full push the remembered
    // way, release.
    EXPECT_EQ(log->Take(), (Lines{"started(200,300)", "changed(-1,0)", "before(-1,0)",
                                  "changed(0,0)", "released"}));
    EXPECT_EQ(rolls->rolls, 2);
}

TEST_F(KeyboardStickDriverTest, RepressTellsAHeldDirectionAgain) {
    driver->Drive({1, 0}, false);
    log->Take();
    driver->Repress();
    // The touch starts over without a "released" in between. The stick drops to zero first, so the
    // same direction is a change again and gets told.
    EXPECT_EQ(log->Take(), (Lines{"started(200,300)", "changed(0,0)", "changed(1,0)"}));
    driver->Drive({0, 0}, false);
    log->Take();
    driver->Repress();  // nothing held
    EXPECT_TRUE(log->Take().empty());
}

TEST_F(KeyboardStickDriverTest, AFingerTakesOverAndTheKeysComeBackAfterIt) {
    driver->Drive({1, 0}, false);
    log->Take();
    // The finger lands while the keys hold the stick at (1,0), so its start brings a change to
    // (0,0).
    Down(0, {600, 800});
    driver->Drive({1, 0}, false);
    driver->Drive({0, 0}, true);  // keys are ignored while the finger holds the stick
    Move(0, {600, 870});
    EXPECT_EQ(log->Take(), (Lines{"started(600,800)", "changed(0,0)", "changed(0,0.5)"}));
    Up(0, {600, 870});
    // Drops the events of the finger's release. That release read 0.5, too little for a roll,
    // which the count at the end relies on.
    log->Take();
    driver->Drive({1, 0}, false);
    EXPECT_EQ(log->Take(), (Lines{"started(200,300)", "changed(1,0)"}));
    EXPECT_EQ(rolls->rolls, 0);
}

TEST_F(KeyboardStickDriverTest, ASwitchedOffStickIsLeftAlone) {
    driver->Drive({1, 0}, false);
    stick->GetSceneObject().SetActive(false);
    // Drops whatever switching off told, so the next check covers just the Drive call on the
    // inactive stick.
    log->Take();
    driver->Drive({1, 0}, true);
    EXPECT_TRUE(log->Take().empty());
    EXPECT_EQ(rolls->rolls, 0);

    // Back on with the key still held: the walk resumes.
    stick->GetSceneObject().SetActive(true);
    driver->Drive({1, 0}, false);
    EXPECT_EQ(log->Take(), (Lines{"started(200,300)", "changed(1,0)"}));
}

TEST_F(KeyboardStickDriverTest, KeysAndTheGamepadReachTheStickThroughTheInputService) {
    Input& input = Input::Instance();
    input.KeyDown(Key::W);
    runtime.Frame();
    EXPECT_EQ(log->Take(), (Lines{"started(200,300)", "changed(0,1)"}));
    input.KeyDown(Key::Space);
    runtime.Frame();
    // Space rolls the way W still points, and the touch ends in that same frame although W stays
    // down.
    EXPECT_EQ(log->Take(), (Lines{"before(0,1)", "changed(0,0)", "released"}));
    EXPECT_EQ(rolls->rolls, 1);
    input.KeyUp(Key::Space);
    runtime.Frame();
    EXPECT_EQ(log->Take(), (Lines{"started(200,300)", "changed(0,1)"})) << "W is still held";
    input.KeyUp(Key::W);
    runtime.Frame();
    EXPECT_EQ(log->Take(), (Lines{"changed(0,0)", "released"}));

    input.SetGamepadConnected(true);
    input.SetGamepadLeftStick({-1, 0});
    runtime.Frame();
    EXPECT_EQ(log->Take(), (Lines{"started(200,300)", "changed(-1,0)"}));
    input.GamepadButtonDown(GamepadButton::A);
    runtime.Frame();
    // The second roll of this test: the pad's A button does what Space did, with the direction
    // taken from the left stick.
    EXPECT_EQ(rolls->rolls, 2);
    ExpectNear(rolls->direction, {-1, 0});
}

}  // namespace
