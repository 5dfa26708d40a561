/*
 * Checks that input is queued as it is fed and handed out once per frame. Calls such as
 * PointerDown and KeyDown only record a change; the input step of the next Frame applies the
 * changes in order, raises OnPointer and OnKey, and leaves the state ready for the components'
 * Update. The fixture writes each pointer event as a line of text into one list, so a test can
 * compare a whole frame with the lines it expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using namespace Engine;

namespace {

// Gives lines such as "1 up 5,5 canceled". Coordinates lose their fraction, so the tests feed
// whole numbers.
std::string Describe(const PointerEvent& e) {
    const char* phase = e.phase == PointerPhase::Down   ? "down"
                        : e.phase == PointerPhase::Move ? "move"
                                                        : "up";
    std::string s = std::to_string(e.pointerId) + " " + phase + " " +
                    std::to_string(static_cast<int>(e.position.x)) + "," +
                    std::to_string(static_cast<int>(e.position.y));
    return e.canceled ? s + " canceled" : s;
}

class InputTest : public ::testing::Test {
protected:
    InputTest() : input(Input::Instance()) {
        sub = input.OnPointer.Subscribe(
            [this](const PointerEvent& e) { seen.push_back(Describe(e)); });
    }
    // Declared before the reference to Input, so the runtime exists by the time the constructor
    // asks for the instance.
    Runtime runtime;
    Input& input;
    std::vector<std::string> seen;
    // Declared last and so destroyed first, while the list its callback writes to is still there.
    Subscription sub;
};

// Reads the input state in its Update, as the game's components do.
class Reader : public Component {
public:
    // Borrowed, and must be set before the first frame. Pointing it at the fixture's list puts
    // updates and events into one order.
    std::vector<std::string>* log = nullptr;
    void Update() override {
        auto& input = Input::Instance();
        log->push_back("update: touch 0 " + std::string(input.IsPointerDown(0) ? "down" : "up") +
                       ", " + std::to_string(input.PointerEvents().size()) + " events");
    }
};

TEST_F(InputTest, ChangesArriveInOrderInTheNextInputStepBeforeTheUpdates) {
    auto& reader = runtime.CreateObject("Reader").AddComponent<Reader>();
    reader.log = &seen;
    input.PointerDown(0, {10, 20});
    input.PointerDown(Input::MousePointerId, {500, 500});
    input.PointerMove(0, {15, 25});
    input.PointerMove(0, {30, 40});
    EXPECT_TRUE(seen.empty()) << "nothing is delivered while fed";
    // The state waits for the input step as well, not only the events.
    EXPECT_FALSE(input.IsPointerDown(0));

    runtime.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"0 down 10,20", "-1 down 500,500", "0 move 15,25",
                                              "0 move 30,40", "update: touch 0 down, 4 events"}));
    ASSERT_EQ(input.PointerEvents().size(), 4u);
    // The delta is from the move before, (15, 25) to (30, 40), and not from the press, which has a
    // field of its own.
    EXPECT_EQ(input.PointerEvents()[3].delta, Vec2(15, 15));
    EXPECT_EQ(input.PointerEvents()[3].pressPosition, Vec2(10, 20));
    // The mouse is down too but is not a touch.
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.MousePosition(), Vec2(500, 500));

    seen.clear();
    input.PointerUp(0, {31, 41});
    input.PointerUp(Input::MousePointerId, {501, 500});
    runtime.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"0 up 31,41", "-1 up 501,500",
                                              "update: touch 0 up, 2 events"}));
    EXPECT_TRUE(input.Pointers().empty());

    seen.clear();
    // Events last for one frame; without new input the list is empty again.
    runtime.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"update: touch 0 up, 0 events"}));
}

TEST_F(InputTest, StreamsStayBalanced) {
    input.PointerMove(3, {1, 1});  // never went down
    input.PointerUp(4, {1, 1});
    input.PointerDown(1, {5, 5});
    input.PointerDown(1, {50, 50});  // a second down without an up ends the first press
    runtime.Frame();
    // Pointers 3 and 4 leave no trace. The press that was cut short gets a canceled up at its last
    // position, so each down has its up before the next down.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 down 5,5", "1 up 5,5 canceled", "1 down 50,50"}));
    EXPECT_EQ(input.PointerPosition(1), Vec2(50, 50));
    EXPECT_EQ(input.PointerPosition(3), std::nullopt);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingHeldAfterWhatWasQueued) {
    input.PointerDown(0, {1, 1});
    input.PointerDown(1, {2, 2});
    input.KeyDown(Key::W);
    input.SetGamepadLeftStick({0, 1});
    runtime.Frame();
    seen.clear();
    std::vector<std::pair<Key, bool>> keys;
    // Subscribed after W went down, so the release is the only key change it hears.
    auto keySub = input.OnKey.Subscribe([&](Key k, bool down) { keys.emplace_back(k, down); });

    input.PointerMove(1, {3, 3});
    // The release takes its place in the queue behind the move, which is why pointer 1 is let go
    // at 3,3 and not at 2,2.
    input.ReleaseAll();  // the window lost focus
    runtime.Frame();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"1 move 3,3", "0 up 1,1 canceled", "1 up 3,3 canceled"}));
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_EQ(keys, (std::vector<std::pair<Key, bool>>{{Key::W, false}}));
    // The stick has no up event of its own; it goes back to the centre along with the rest.
    EXPECT_EQ(input.MoveVector(), Vec2(0, 0));
}

TEST_F(InputTest, KeysAreHeldPressedAndReleasedByFrame) {
    input.KeyDown(Key::Space);
    runtime.Frame();
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.RollPressed());
    runtime.Frame();
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyDown(Key::Space)) << "pressed for one frame only";
    EXPECT_FALSE(input.RollPressed());

    // A tap inside one frame still counts as pressed, and as released.
    input.KeyDown(Key::Enter);
    input.KeyUp(Key::Enter);
    // Space has been held since the first frame, so its release stands beside a key that was
    // pressed and released at once.
    input.KeyUp(Key::Space);
    runtime.Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Enter));
    EXPECT_TRUE(input.GetKeyUp(Key::Enter));
    EXPECT_FALSE(input.GetKey(Key::Enter));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));

    // The roll answers to the gamepad's A as well as to Space.
    input.GamepadButtonDown(GamepadButton::A);
    runtime.Frame();
    EXPECT_TRUE(input.RollPressed());
}

TEST_F(InputTest, MoveVectorFromKeysOrTheStick) {
    struct Case {
        std::vector<Key> keys;
        Vec2 stick;
        Vec2 expected;
    };
    // About 0.707 on each axis gives a diagonal of length 1.
    const float d = std::sqrt(0.5f);
    std::vector<Case> cases = {
        {{Key::W}, {}, {0, 1}},          // up
        {{Key::Down}, {}, {0, -1}},      // down
        {{Key::W, Key::D}, {}, {d, d}},  // diagonals are not longer
        {{Key::A, Key::D}, {}, {0, 0}},  // opposite keys cancel
        {{}, {0.1f, 0.1f}, {0, 0}},      // inside the dead zone
        {{}, {0, -1}, {0, -1}},          // full stick
        {{}, {0.6f, 0}, {0.5f, 0}},      // the dead zone is taken out of the range
        {{Key::W}, {0.6f, 0}, {0, 1}},   // the longer one wins
    };
    // A new Runtime for each case, with the instance asked for after it, keeps the keys of one
    // case out of the next. The stick's 0.6 becoming 0.5 fits a dead zone of 0.2: (0.6 - 0.2) / (1
    // - 0.2).
    for (const Case& c : cases) {
        Runtime local;
        Input& in = Input::Instance();
        for (Key k : c.keys) {
            in.KeyDown(k);
        }
        in.SetGamepadLeftStick(c.stick);
        local.Frame();
        Vec2 v = in.MoveVector();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
    }
}

TEST_F(InputTest, ChangesFedDuringDeliveryWaitForTheNextFrame) {
    auto feed = input.OnPointer.Subscribe([this](const PointerEvent& e) {
        if (e.phase == PointerPhase::Down) {
            // Fed from inside the delivery. Handling it at once would change the queue's work
            // under way, so the up is seen one frame after its down.
            input.PointerUp(e.pointerId, e.position);
        }
    });
    input.PointerDown(2, {7, 7});
    runtime.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"2 down 7,7"}));
    runtime.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"2 down 7,7", "2 up 7,7"}));
}

}  // namespace
