/*
 * Checks the layout groups, content fitter, safe area and scrolling of the UI engine against
 * rectangles worked out by hand. The tests build small object trees under one canvas on a 1000 by
 * 1000 screen, force a canvas update and compare positions. The update must come after the last
 * change, because the tests read rectangles without waiting for a frame. The scroll tests add
 * pointer input and run frames, since gliding and springing back take time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;
using Testing::ExpectNear;
using Testing::ExpectRect;

namespace {

class LayoutTest : public Testing::UiTest {
protected:
    LayoutTest() { SetScreen(1000, 1000); }
    // Creates the canvas on first use and hands out the same one afterwards, so that all boxes of
    // a test share one root.
    SceneObject& Root() {
        if (!_canvas) {
            _canvas = &MakeCanvas("Canvas");
        }
        return _canvas->GetSceneObject();
    }
    // Both anchors sit at the parent's centre, so `size` is the real size and does not stretch
    // with the parent.
    RectTransform& Fixed(SceneObject& parent, const char* name, Vec2 size) {
        return Box(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    }
    // The rectangle in the parent's space, its lower-left corner from the parent's upper-left.
    static Rect InParent(RectTransform& child) {
        Rect r = child.GetRect();
        Vec3 p = child.GetTransform().LocalPosition();
        RectTransform* parent = child.GetSceneObject().Parent()->GetComponent<RectTransform>();
        Rect pr = parent->GetRect();
        // Measuring from the parent's top makes y negative going down: a child 50 high that starts
        // 30 below the top has its lower edge at -80.
        return {p.x + r.x - pr.xMin(), p.y + r.y - pr.yMax(), r.width, r.height};
    }

private:
    Canvas* _canvas = nullptr;
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenFromTheTopWithPaddingAndSpacing) {
    RectTransform& box = Fixed(Root(), "Box", {300, 400});
    auto& group = box.GetSceneObject().AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom. The width left for children is 300 - 10 - 20 = 270.
    group.padding = {10, 20, 30, 0};
    group.spacing = 5;
    // Otherwise the spare 400 - 155 = 245 units of height would be shared out and the children
    // would not keep their preferred heights.
    group.childForceExpandHeight = false;
    RectTransform& a = Fixed(box.GetSceneObject(), "A", {0, 0});
    a.GetSceneObject().AddComponent<LayoutElement>().preferredHeight = 50;
    RectTransform& b = Fixed(box.GetSceneObject(), "B", {0, 0});
    b.GetSceneObject().AddComponent<LayoutElement>().preferredHeight = 70;
    // An inactive child must add neither height nor another spacing; the preferred height of 155
    // below would show it.
    Fixed(box.GetSceneObject(), "Hidden", {0, 0}).GetSceneObject().SetActive(false);
    Canvas::ForceUpdateCanvases();
    ExpectRect(InParent(a), {10, -80, 270, 50});  // full width inside the padding
    // The first child ends at -80, so with 5 of spacing and a height of 70 this one ends at -155.
    ExpectRect(InParent(b), {10, -155, 270, 70});
    EXPECT_FLOAT_EQ(group.PreferredHeight(), 30 + 50 + 5 + 70);
}

TEST_F(LayoutTest, HorizontalGroupSharesTheSurplusByFlexibleSizes) {
    RectTransform& bar = Fixed(Root(), "Bar", {400, 100});
    auto& group = bar.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    group.childForceExpandWidth = false;
    group.childForceExpandHeight = false;
    // The group leaves the heights of 40 and 60 alone and only places the children, centred in the
    // bar's 100.
    group.childControlHeight = false;
    group.childAlignment = TextAnchor::MiddleCenter;
    RectTransform& icon = Fixed(bar.GetSceneObject(), "Icon", {0, 40});
    icon.GetSceneObject().AddComponent<LayoutElement>().preferredWidth = 100;
    RectTransform& grow = Fixed(bar.GetSceneObject(), "Grow", {0, 60});
    auto& e = grow.GetSceneObject().AddComponent<LayoutElement>();
    e.preferredWidth = 50;
    e.flexibleWidth = 1;
    Canvas::ForceUpdateCanvases();
    ExpectRect(InParent(icon), {0, -70, 100, 40});  // centred in the height it was given
    // The preferred widths take 100 + 50 of 400. The surplus of 250 goes to the one flexible
    // child, making it 300 wide.
    ExpectRect(InParent(grow), {100, -80, 300, 60});
    e.flexibleWidth = 0;  // no one flexible: the row is centred
    Canvas::ForceUpdateCanvases();
    // With nobody to take the surplus of 250, half of it goes before the row: the icon starts at
    // 125.
    ExpectRect(InParent(icon), {125, -70, 100, 40});
}

TEST_F(LayoutTest, FitterSizesToTextAndTheGroupAroundIt) {
    RectTransform& chip = Fixed(Root(), "Chip", {10, 10});
    auto& group = chip.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
    group.padding = {20, 20, 10, 10};
    auto& fitter = chip.GetSceneObject().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = FitMode::PreferredSize;
    fitter.verticalFit = FitMode::PreferredSize;
    Text& label =
        Fixed(chip.GetSceneObject(), "Label", {0, 0}).GetSceneObject().AddComponent<Text>();
    label.text = "1,250";
    label.fontSize = 40;  // 20 a letter, 48 a line
    Canvas::ForceUpdateCanvases();
    // Five letters of 20 plus 40 of side padding make 140, and one line of 48 plus 20 makes 68.
    // The starting size of 10 by 10 plays no part.
    ExpectNear(chip.GetRect().Size(), {5 * 20 + 40, 48 + 20});
}

TEST_F(LayoutTest, SafeAreaKeepsControlsClearOfTheNotch) {
    RectTransform& safe = Box(Root(), "Safe", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    safe.GetSceneObject().AddComponent<SafeArea>();
    Canvas::ForceUpdateCanvases();
    ExpectRect(safe.ScreenBounds(), {0, 0, 1000, 1000});  // a desktop window: all of it
    Screen::SetSafeAreaInsets(0, 34, 0, 88);
    Canvas::ForceUpdateCanvases();
    // 1000 - 34 - 88 = 878 units of height remain, starting 34 above the bottom edge.
    ExpectRect(safe.ScreenBounds(), {0, 34, 1000, 878});
    Screen::SetSafeAreaInsets(800, 0, 800, 0);  // insets larger than the screen stay inside it
    ScreenArea area = Screen::SafeArea();
    // 800 + 800 is more than the width of 1000, so the width stops at 0 instead of going negative,
    // while x stays at the left inset.
    EXPECT_EQ(area.width, 0);
    EXPECT_EQ(area.x, 800);
}

// A 200-unit window over a 1000-unit column, dragged and let go.
class ScrollTest : public LayoutTest {
protected:
    ScrollTest() {
        // The window covers x 100 to 400 and y 100 to 300 on screen. The content hangs from its
        // top edge, so its anchored y is 0 at the start and 1000 - 200 = 800 at the far end.
        view = &Box(Root(), "View", {0, 0}, {0, 0}, {100, 100}, {300, 200}, {0, 0});
        view->GetSceneObject().AddComponent<Image>();
        view->GetSceneObject().AddComponent<RectMask2D>();
        scroll = &view->GetSceneObject().AddComponent<ScrollRect>();
        content =
            &Box(view->GetSceneObject(), "Content", {0, 1}, {1, 1}, {0, 0}, {0, 1000}, {0.5f, 1});
        scroll->content = content;
        Canvas::ForceUpdateCanvases();
    }
    // Moves in equal steps with a frame after each, so that a speed can build up. No frame runs
    // between the last move and the release, which keeps the finger from seeming to rest first.
    void Drag(float fromY, float toY, int steps) {
        Down(0, {250, fromY});
        for (int i = 1; i <= steps; ++i) {
            Move(0,
                 {250, fromY + (toY - fromY) * static_cast<float>(i) / static_cast<float>(steps)});
            runtime.Frame();
        }
        Up(0, {250, toY});
    }
    RectTransform* view;
    RectTransform* content;
    ScrollRect* scroll;
};

TEST_F(ScrollTest, DragMovesTheContentAndItGlidesOnThenSlowsDown) {
    Drag(150, 250, 5);  // 100 up
    EXPECT_NEAR(content->anchoredPosition.y, 100, 1e-3f);
    EXPECT_GT(scroll->Velocity().y, 100);
    float before = content->anchoredPosition.y;
    // The finger is already up, so any movement in this frame comes from the remaining speed.
    runtime.Frame();
    float glide = content->anchoredPosition.y - before;
    EXPECT_GT(glide, 0);
    runtime.RunFrames(300);
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0);
    // 800 is the content's height less the window's, with a little room for rounding.
    EXPECT_LE(content->anchoredPosition.y, 800.01f);  // never past the far end once settled
}

TEST_F(ScrollTest, PulledPastTheTopItSpringsBack) {
    Drag(250, 150, 5);  // pull down at the top
    EXPECT_LT(content->anchoredPosition.y, 0);
    // The finger travelled 100 down, so less than 100 means that the content lagged behind it.
    EXPECT_GT(content->anchoredPosition.y, -100);  // resisting the finger
    runtime.RunFrames(60);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
    EXPECT_FALSE(scroll->Overshoot().y != 0 && std::fabs(scroll->Overshoot().y) > 0.5f);
}

TEST_F(ScrollTest, TheMaskClipsWhatLiesOutsideTheWindow) {
    // Its top lies 150 below the content's top, which is at y 300 on screen, so the row begins at
    // 150.
    Image& row =
        Box(content->GetSceneObject(), "Row", {0, 1}, {1, 1}, {0, -150}, {0, 100}, {0.5f, 1})
            .GetSceneObject()
            .AddComponent<Image>();
    row.color = {1, 0, 0, 1};
    Canvas::ForceUpdateCanvases();
    UiDrawList list;
    list.Collect();
    const UiDrawItem* drawn = nullptr;
    for (const UiDrawItem& item : list.Items()) {
        if (item.source == &row) {
            drawn = &item;
        }
    }
    ASSERT_NE(drawn, nullptr);
    auto quad = list.VerticesOf(*drawn);
    // The row spans y 150 down to 50 on screen; the window starts at 100.
    ExpectNear(quad[0].position, {100, 100});
    ExpectNear(quad[1].position, {100, 150});
    // The lower half of the row is cut off, so the texture starts halfway up as well: (100 - 50) /
    // 100 = 0.5. Without this the image would be squeezed, not clipped.
    ExpectNear(quad[0].uv, {0, 0.5f});
    // Only the part in the window takes taps.
    EXPECT_EQ(Events().Raycast({200, 120}), &row);
    // y 70 is inside the row's own rectangle but below the window, so the mask has to block the
    // tap too.
    EXPECT_NE(Events().Raycast({200, 70}), &row);
}

}  // namespace
