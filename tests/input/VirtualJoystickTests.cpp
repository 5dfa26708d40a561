/*
 * Pins down the stick's arithmetic and event order without a scene, and then how its settings load
 * from a JSON template. The tests drive StartInput, InputChanged and InputReleased directly and
 * compare what a JoystickLog gathered. Two readings are kept apart throughout: the raw offset,
 * which follows each move up to a maximum, and the adjusted one, which is shaped by the dead zones
 * and alone decides whether a change is told.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "src/input/InputTypes.h"
#include "src/input/SingleJoystick.h"
#include "src/input/VirtualJoystick.h"
#include "tests/input/JoystickLog.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiFixture.h"

using namespace Engine;
using Rollshot::Input::VirtualJoystick;
using Testing::JoystickLog;
using Testing::Lines;

namespace {

// Settings shared by the tests: inner dead zone 20, outer 120, longest raw offset 150. The
// expected numbers below depend on them.
VirtualJoystick Stick() {
    VirtualJoystick stick;
    stick.Configure(20, 120, 150);
    return stick;
}

TEST(VirtualJoystickTest, DeadZonesMapTheOffsetLengthOntoZeroToOne) {
    struct Case {
        Vec2 offset;
        Vec2 normalizedAdjusted;
        Vec2 raw;
        Vec2 normalizedRaw;
    };
    // The adjusted length is (length - 20) / 100, held between 0 and 1, along the offset's
    // direction. For {42, 56} the length is 70, which gives 0.5, and the direction (0.6,0.8) makes
    // that (0.3,0.4). The normalized raw value is just the offset over 150, so 42 gives 0.28.
    const Case cases[] = {
        {{10, 0}, {0, 0}, {10, 0}, {10.0f / 150, 0}},         // inside the inner dead zone
        {{20, 0}, {0, 0}, {20, 0}, {20.0f / 150, 0}},         // on its edge
        {{70, 0}, {0.5f, 0}, {70, 0}, {70.0f / 150, 0}},      // halfway between the zones
        {{0, -70}, {0, -0.5f}, {0, -70}, {0, -70.0f / 150}},  // any direction
        {{42, 56}, {0.3f, 0.4f}, {42, 56}, {0.28f, 56.0f / 150}},
        {{120, 0}, {1, 0}, {120, 0}, {0.8f, 0}},  // on the outer edge
        {{200, 0}, {1, 0}, {150, 0}, {1, 0}},     // the raw offset stops at 150
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(JoystickLog::Format(c.offset));
        VirtualJoystick stick = Stick();
        // Starts away from the origin, so a position mistaken for an offset would show up.
        stick.StartInput({300, 400});
        stick.InputChanged(Vec2{300, 400} + c.offset);
        Testing::ExpectNear(stick.NormalizedAdjustedPosition(), c.normalizedAdjusted);
        Testing::ExpectNear(stick.RawPosition(), c.raw);
        Testing::ExpectNear(stick.NormalizedRawPosition(), c.normalizedRaw);
        // The adjusted position is the normalized one times the width between the zones, 120 - 20
        // = 100: an offset of 70 reads 50.
        Testing::ExpectNear(stick.AdjustedPosition(), c.normalizedAdjusted * 100.0f);
    }
}

TEST(VirtualJoystickTest, ReleasingTellsTheLastValueThenZeroThenTheRelease) {
    VirtualJoystick stick = Stick();
    JoystickLog log(stick);
    stick.StartInput({100, 100});
    stick.InputChanged({170, 100});
    EXPECT_EQ(log.Take(), (Lines{"started(100,100)", "changed(0.5,0)"}))
        << "a touch starts at zero, which is no change";
    stick.InputReleased();
    EXPECT_EQ(log.Take(), (Lines{"before(0.5,0)", "changed(0,0)", "released"}));
    EXPECT_FALSE(stick.IsTouching());
    EXPECT_EQ(stick.StartPosition(), Vec2::Zero());
    EXPECT_EQ(stick.RawPosition(), Vec2::Zero());

    // Released while reading zero: the zero change is told all the same.
    stick.StartInput({100, 100});
    stick.InputChanged({105, 100});
    stick.InputReleased();
    // The offset of 5 lies inside the inner dead zone, so the move itself told nothing and the
    // only change comes from the release.
    EXPECT_EQ(log.Take(), (Lines{"started(100,100)", "before(0,0)", "changed(0,0)", "released"}));
}

TEST(VirtualJoystickTest, OnlyAChangeOfTheAdjustedPositionIsTold) {
    VirtualJoystick stick = Stick();
    JoystickLog log(stick);
    stick.StartInput({0, 0});
    stick.InputChanged({5, 0});
    stick.InputChanged({15, 5});  // raw offset moves inside the inner dead zone
    EXPECT_EQ(log.Take(), (Lines{"started(0,0)"}));
    Testing::ExpectNear(stick.RawPosition(), {15, 5});

    stick.InputChanged({130, 0});
    stick.InputChanged({140, 0});  // beyond the outer dead zone, same direction
    stick.InputChanged({300, 0});
    // Three moves, one event: 130, 140 and 300 are all past 120 and read (1,0). The raw offset
    // meanwhile goes on to its limit of 150.
    EXPECT_EQ(log.Take(), (Lines{"changed(1,0)"}));
    Testing::ExpectNear(stick.RawPosition(), {150, 0});

    stick.InputChanged({0, 300});  // a turn is a change
    EXPECT_EQ(log.Take(), (Lines{"changed(0,1)"}));

    // A new touch while touching restarts at the new point.
    stick.StartInput({500, 500});
    // The earlier touch ends without a "released"; all that is told of it is the drop from (0,1)
    // to zero.
    EXPECT_EQ(log.Take(), (Lines{"started(500,500)", "changed(0,0)"}));
}

TEST(VirtualJoystickTest, ResetIsSilentAndCancelSkipsTheReleaseGesture) {
    VirtualJoystick stick = Stick();
    JoystickLog log(stick);
    stick.StartInput({0, 0});
    stick.InputChanged({120, 0});
    log.Take();
    stick.ResetValues();
    // ResetValues clears the touch and the value but tells no listener, not even of the drop from
    // (1,0).
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(stick.IsTouching());
    EXPECT_EQ(stick.NormalizedAdjustedPosition(), Vec2::Zero());

    stick.StartInput({0, 0});
    stick.InputChanged({120, 0});
    log.Take();
    stick.CancelInput();
    // Unlike InputReleased there is no "before", so a listener that acts on the deflection at
    // release does not fire, even at full deflection.
    EXPECT_EQ(log.Take(), (Lines{"changed(0,0)", "released"}));
    stick.CancelInput();  // nothing held: nothing to tell
    EXPECT_TRUE(log.Take().empty());
}

TEST(VirtualJoystickTest, BrokenAuthoredSettingsNameTheirFileAndField) {
    Runtime runtime;
    Testing::TempDir dir;
    // The type has to be known before a template can name "SingleJoystick" as a component.
    Rollshot::Input::RegisterTypes();
    AssetDatabase& db = AssetDatabase::Install(runtime, dir.Path());
    std::filesystem::create_directories(dir.Path() / "templates");
    auto write = [&](const std::string& joystick) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before it is loaded.
        std::ofstream(dir.Path() / "templates/stick.json")
            << R"({"name": "Stick", "components": [{"type": "SingleJoystick", "_joystick": )"
            << joystick << "}]}";
    };
    write(R"({"_innerDeadzone": 30, "_outerDeadzone": 90, "_maxDistance": 100})");
    auto* stick =
        db.LoadTemplate("templates/stick").GetComponent<Rollshot::Input::SingleJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_FLOAT_EQ(stick->Stick().InnerDeadzone(), 30);
    EXPECT_FLOAT_EQ(stick->Stick().OuterDeadzone(), 90);
    EXPECT_FLOAT_EQ(stick->Stick().MaxDistance(), 100);

    // A second database, because the first has already loaded this template from the earlier text.
    AssetDatabase fresh(dir.Path());
    // Equal zones leave a width of 50 - 50 = 0 between them, so the load has to reject them.
    write(R"({"_innerDeadzone": 50, "_outerDeadzone": 50})");
    try {
        fresh.LoadTemplate("templates/stick");
        // Reached only if the load did not throw; FAIL records the failure and leaves the test.
        FAIL() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("stick.json"), std::string::npos) << e.what();
        // The message has to give the component's index, its field and both values, so that
        // whoever edits the file can find the entry.
        EXPECT_NE(
            std::string(e.what()).find("components[0]._joystick: _outerDeadzone (50) must exceed "
                                       "_innerDeadzone (50)"),
            std::string::npos)
            << e.what();
    }
}

}  // namespace
