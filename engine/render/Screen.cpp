/*
 * Keeps the screen's size, density and insets in one state object held by the runtime. Setters
 * clean up single values, while SafeArea fits the insets to the current size on every read, so
 * size and insets can be set in either order.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Engine {
namespace {
ScreenState& State() {
    return Runtime::Instance().Service<ScreenState>();
}
}  // namespace

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
float Screen::Dpi() {
    return State().dpi;
}
void Screen::SetSize(int width, int height) {
    State().width = std::max(width, 1);
    State().height = std::max(height, 1);
}
void Screen::SetDpi(float dpi) {
    State().dpi = dpi > 0 ? dpi : DefaultDpi;
}

ScreenArea Screen::SafeArea() {
    const ScreenState& s = State();
    int left = std::clamp(s.insetLeft, 0, s.width);
    // The left inset takes its share first: on a width of 1080, insets of 800 and 600 become 800
    // and 280, leaving width 0, never negative.
    int right = std::clamp(s.insetRight, 0, s.width - left);
    int bottom = std::clamp(s.insetBottom, 0, s.height);
    int top = std::clamp(s.insetTop, 0, s.height - bottom);
    return {left, bottom, s.width - left - right, s.height - bottom - top};
}

void Screen::SetSafeAreaInsets(int left, int bottom, int right, int top) {
    ScreenState& s = State();
    s.insetLeft = std::max(left, 0);
    s.insetBottom = std::max(bottom, 0);
    s.insetRight = std::max(right, 0);
    s.insetTop = std::max(top, 0);
}

}  // namespace Engine
