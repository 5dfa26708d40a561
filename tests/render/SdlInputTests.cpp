// SDL events made by hand, turned into input: no window is opened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlInput.h"

using namespace Engine;

namespace {

// Passes hand-made SDL events through SdlInput into the Input of a real runtime and records the
// pointer events that come out as short strings, so that a whole sequence can be compared at once.
class SdlInputTest : public ::testing::Test {
protected:
    // `runtime` is declared first and so exists before Input::Instance() is called here.
    SdlInputTest() : input(Input::Instance()) {
        // A high-DPI window: 400 x 300 points, 800 x 600 pixels.
        sdl.SetSizes(400, 300, 800, 600);
        sub = input.OnPointer.Subscribe([this](const PointerEvent& e) {
            const char* phase = e.phase == PointerPhase::Down   ? "down"
                                : e.phase == PointerPhase::Move ? "move"
                                                                : "up";
            // One entry reads "id phase x,y", as in "0 down 200,450". The casts drop fractions of
            // a pixel.
            seen.push_back(std::to_string(e.pointerId) + " " + phase + " " +
                           std::to_string(static_cast<int>(e.position.x)) + "," +
                           std::to_string(static_cast<int>(e.position.y)));
        });
    }

    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        EXPECT_TRUE(sdl.Translate(e, input));
    }
    // Serves for both press and release, in window points from the top left. `which` names the
    // mouse, and SDL_TOUCH_MOUSEID marks events that SDL makes up from touches.
    void Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        EXPECT_TRUE(sdl.Translate(e, input));
    }
    // `state` is the mask of buttons held during the motion; 0 means hovering.
    void Motion(int x, int y, Uint32 state) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        EXPECT_TRUE(sdl.Translate(e, input));
    }

    Runtime runtime;
    Input& input;
    SdlInput sdl;
    std::vector<std::string> seen;
    // Declared last and so destroyed first: the callback uses `seen` through `this` and must be
    // gone before it.
    Subscription sub;
};

TEST_F(SdlInputTest, FingersGetTheLowestFreeIdAndPixelsFromTheBottomLeft) {
    // 0.25 * 800 = 200 across, and 600 - 0.25 * 600 = 450 up from the bottom.
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 9001, 0.5f, 0.0f);
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.0f);
    Finger(SDL_FINGERDOWN, 7, 1.0f, 1.0f);       // takes the id 0 that was freed
    Finger(SDL_FINGERMOTION, 1234, 0.1f, 0.1f);  // never went down
    runtime.Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"0 down 200,450", "1 down 400,300", "0 move 400,600",
                                              "0 up 400,600", "0 down 800,0"}));
    // Fingers 42 and 7 are still down. The one that moved without going down was not added.
    EXPECT_EQ(sdl.FingerCount(), 2);
}

TEST_F(SdlInputTest, MouseButtonsArePointersWhileHeldAndTouchMiceAreIgnored) {
    Motion(10, 10, 0);  // hovering: a position, no pointer
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100);
    // One motion with two buttons held gives two moves, one for each pointer. The point (150, 50)
    // is pixel (300, 100), which is 500 from the bottom.
    Motion(150, 50, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 50);
    // Translate still returns true for it, as the helper checks, but no pointer goes down and the
    // mouse position stays at (300, 500).
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID);
    runtime.Frame();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"-1 down 200,400", "-2 down 200,400", "-1 move 300,500",
                                        "-2 move 300,500", "-1 up 300,500"}));
    EXPECT_EQ(input.MousePosition(), Vec2(300, 500));
    EXPECT_TRUE(input.IsPointerDown(-2));
}

TEST_F(SdlInputTest, KeysByPlaceAndRepeatsIgnored) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // The scancode is the place of the key, whatever letter the layout puts there; `keysym.sym` is
    // left unset.
    e.key.keysym.scancode = SDL_SCANCODE_W;
    sdl.Translate(e, input);
    runtime.Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    e.key.repeat = 1;
    sdl.Translate(e, input);
    runtime.Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::W)) << "a held key repeating is not pressed again";
    // No longer newly pressed but still held, so it goes on moving.
    EXPECT_EQ(input.MoveVector(), Vec2(0, 1));

    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    // False tells the caller that the event was not input.
    EXPECT_FALSE(sdl.Translate(window, input));
}

TEST_F(SdlInputTest, OnlyTheOpenGamepadCountsAndItsStickPointsUp) {
    sdl.SetGamepad(3);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.which = 3;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's Y axis is negative upwards, so the full value of -32767 has to be scaled to -1 and
    // flipped to give +1.
    axis.caxis.value = -32767;  // pushed away from the player
    sdl.Translate(axis, input);
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.which = 4;  // another pad
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    sdl.Translate(button, input);
    runtime.Frame();
    EXPECT_NEAR(input.MoveVector().y, 1.0f, 1e-5f);
    EXPECT_FALSE(input.RollPressed());
    // The same event from the open pad now counts, so it was the id that held it back before.
    button.cbutton.which = 3;
    sdl.Translate(button, input);
    runtime.Frame();
    EXPECT_TRUE(input.RollPressed());
}

}  // namespace
