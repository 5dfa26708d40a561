/*
 * Turns the screen's safe area into anchors, one axis per layout call. Dividing by the screen's
 * size gives fractions of the parent, and zeroing sizeDelta and anchoredPosition leaves the
 * rectangle exactly on those anchors, whatever was set before. Without a RectTransform nothing
 * happens.
 */
#include "engine/ui/SafeArea.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void SafeArea::SetLayoutHorizontal() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    ScreenArea safe = Screen::SafeArea();
    auto width = static_cast<float>(Screen::Width());
    // On a screen 1000 wide, a safe area at x 50 with width 900 gives anchors 0.05 and 0.95.
    rect->anchorMin.x = static_cast<float>(safe.x) / width;
    rect->anchorMax.x = static_cast<float>(safe.x + safe.width) / width;
    rect->sizeDelta.x = 0;
    rect->anchoredPosition.x = 0;
}

void SafeArea::SetLayoutVertical() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    ScreenArea safe = Screen::SafeArea();
    auto height = static_cast<float>(Screen::Height());
    rect->anchorMin.y = static_cast<float>(safe.y) / height;
    rect->anchorMax.y = static_cast<float>(safe.y + safe.height) / height;
    rect->sizeDelta.y = 0;
    rect->anchoredPosition.y = 0;
}

}  // namespace Engine::UI
