#pragma once

namespace Engine {

// A rectangle of the screen in pixels, from its lower-left corner.
struct ScreenArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenArea&) const = default;
};

// The size of the drawing surface in pixels, as the camera and the user interface see it. The
// window platform sets it from the drawable size (physical pixels on high-DPI screens); headless
// runs keep a phone's portrait 1080 x 1920 unless a test sets another. Screen positions put the
// origin at the bottom-left corner, x to the right, y up.
class Screen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;
    static constexpr float DefaultDpi = 160.0f;

    static int Width();
    static int Height();
    // Dots per inch of the display (160 when unknown).
    static float Dpi();
    // Sizes below one pixel are taken as one.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // The part of the screen clear of notches and rounded corners, where controls belong: the
    // whole screen unless the platform says otherwise (a desktop window is all safe). It is
    // kept inside the screen.
    static ScreenArea SafeArea();
    // Insets from the left, bottom, right and top edges (a phone's platform layer sets them).
    static void SetSafeAreaInsets(int left, int bottom, int right, int top);
};

// The running engine's screen (a service of the runtime).
struct ScreenState {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    float dpi = Screen::DefaultDpi;
    int insetLeft = 0, insetBottom = 0, insetRight = 0, insetTop = 0;
};

}  // namespace Engine
