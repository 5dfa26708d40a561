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

}  // namespace Engine
