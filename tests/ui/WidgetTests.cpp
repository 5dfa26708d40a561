/*
 * Checks mesh modifiers, an undrawn graphic that still takes hits, content fitting through nested
 * parents, and rotation over time, all against hand-worked numbers. Most mesh tests call
 * ModifyMesh directly on a vertex list, while one goes through UiDrawList to see the modifier
 * reach the drawn quad. The fitter tests build a chain of three rectangles and compare heights
 * after a known number of layout passes, so an extra pass would change what they measure. The
 * rotation test steps the runtime frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "src/ui/NonDrawingGraphic.h"
#include "src/ui/ReverseContentSizeFitter.h"
#include "src/ui/RotateOverTime.h"
#include "src/ui/UIFlip.h"
#include "src/ui/UIRotate.h"
#include "src/ui/UIScreen.h"
#include "src/ui/UIScreenAnimation.h"
#include "tests/ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;
using Rollshot::UI::NonDrawingGraphic;
using Rollshot::UI::ReverseContentSizeFitter;
using Rollshot::UI::UIFlip;
using Rollshot::UI::UIRotate;
using Testing::ExpectNear;

namespace {

class WidgetTest : public Testing::UiTest {
protected:
    // A 100 x 50 rectangle with `pivot`, in a canvas, with an image and a quad at its corners.
    RectTransform& Quad(Vec2 pivot = {0.5f, 0.5f}) {
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& rect = Box(canvas.GetSceneObject(), "Quad", {0.5f, 0.5f}, {0.5f, 0.5f},
                                  {0, 0}, {100, 50}, pivot);
        rect.GetSceneObject().AddComponent<Image>();
        Rect r = rect.GetRect();
        // Cleared so that a second Quad call in one test holds only the new corners. They are
        // relative to the pivot: x runs from -50 to 50 for a centred pivot, but from 0 to 100 for
        // {0, 0}.
        vertices.clear();
        AddQuad(vertices, r, Color::White(), {0, 0}, {1, 1});
        return rect;
    }
    std::vector<UiVertex> vertices;
};

// A quarter turn is clockwise and scaled to the rectangle, so corners land on corners: (50, 25)
// goes to (50, -25). A rigid turn would give (25, -50), outside the 100 x 50 area.
TEST_F(WidgetTest, RotateTurnsWithinTheRectangle) {
    RectTransform& rect = Quad();
    auto& rotate = rect.GetSceneObject().AddComponent<UIRotate>();
    // Corners: lower-left, upper-left, upper-right, lower-right.
    std::vector<UiVertex> before = vertices;
    // A new UIRotate must leave the mesh as it is, which also lets the next step reuse the same
    // vertices without a reset.
    rotate.ModifyMesh(vertices);  // Zero
    for (size_t i = 0; i < 4; ++i) {
        ExpectNear(vertices[i].position, before[i].position);
    }
    rotate.SetRotation(UIRotate::Rotation::Ninety);
    rotate.ModifyMesh(vertices);
    ExpectNear(vertices[2].position, {50, -25});  // top-right to bottom-right
    ExpectNear(vertices[0].position, {-50, 25});
    ExpectNear(vertices[2].uv, before[2].uv);  // only positions move
    // ModifyMesh works in place, so without this reset the half turn would be added to the quarter
    // turn.
    vertices = before;
    rotate.SetRotation(UIRotate::Rotation::OneEighty);
    rotate.ModifyMesh(vertices);
    ExpectNear(vertices[0].position, before[2].position);
    ExpectNear(vertices[1].position, before[3].position);
    vertices = before;
    rotate.SetRotation(UIRotate::Rotation::TwoSeventy);
    rotate.ModifyMesh(vertices);
    ExpectNear(vertices[2].position, {-50, 25});
}

TEST_F(WidgetTest, RotateAboutPivotOrCentre) {
    {
        // With a centred pivot both turning points coincide, so the setting must make no
        // difference.
        RectTransform& rect = Quad();
        auto& rotate = rect.GetSceneObject().AddComponent<UIRotate>();
        rotate.SetRotation(UIRotate::Rotation::Ninety);
        std::vector<UiVertex> withPivot = vertices, withCentre = vertices;
        rotate.ModifyMesh(withPivot);
        rotate.SetUsePivot(false);
        rotate.ModifyMesh(withCentre);
        for (size_t i = 0; i < 4; ++i) {
            ExpectNear(withPivot[i].position, withCentre[i].position);
        }
    }
    // Pivot in the lower-left corner: the rectangle runs from (0,0) to (100,50) and turns
    // about (0,0), or about its centre (50,25) without the pivot.
    RectTransform& rect = Quad({0, 0});
    auto& rotate = rect.GetSceneObject().AddComponent<UIRotate>();
    rotate.SetRotation(UIRotate::Rotation::Ninety);
    std::vector<UiVertex> v = vertices;
    rotate.ModifyMesh(v);
    // The corner (100, 50) is a full width and height from the pivot, so the turn carries it below
    // the rectangle.
    ExpectNear(v[2].position, {100, -50});
    rotate.SetUsePivot(false);
    v = vertices;
    rotate.ModifyMesh(v);
    // Seen from the centre (50, 25) the corner is offset by (50, 25), which turns to (50, -25) and
    // gives (100, 0), the lower-right corner.
    ExpectNear(v[2].position, {100, 0});
}

TEST_F(WidgetTest, FlipMirrorsAboutTheCentreLinesWhateverThePivot) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect = Box(canvas.GetSceneObject(), "Flag", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                              {100, 60}, {0.5f, 0.5f});
    auto& flip = rect.GetSceneObject().AddComponent<UIFlip>();
    // The second vertex lies inside the rectangle, so the test covers mirroring of positions and
    // not just swapping of corners.
    std::vector<UiVertex> v{{{-50, 0}, {0.1f, 0.2f}, Color::White()},
                            {{10, 0}, {0, 0}, Color::White()},
                            {{-50, -30}, {0, 0}, Color::White()}};
    std::vector<UiVertex> same = v;
    flip.ModifyMesh(same);
    ExpectNear(same[1].position, {10, 0});
    flip.SetFlip(true, false);
    flip.ModifyMesh(v);
    ExpectNear(v[0].position, {50, 0});
    ExpectNear(v[1].position, {-10, 0});
    ExpectNear(v[0].uv, {0.1f, 0.2f});
    flip.SetFlip(true, true);
    std::vector<UiVertex> corner{{{-50, -30}, {0, 0}, Color::White()}};
    flip.ModifyMesh(corner);
    ExpectNear(corner[0].position, {50, 30});
    // The rectangle now spans x 0 to 100 and y -60 to 0, so (0, -60) must go to (100, 0).
    // Mirroring about the pivot would give (0, 60).
    rect.pivot = {0, 1};  // the same rectangle's corner, now relative to another pivot
    Rect r = rect.GetRect();
    corner = {{{r.xMin(), r.yMin()}, {0, 0}, Color::White()}};
    flip.ModifyMesh(corner);
    ExpectNear(corner[0].position, {r.xMax(), r.yMax()});
}

TEST_F(WidgetTest, ModifiersApplyToTheDrawnMesh) {
    RectTransform& rect = Quad();
    rect.GetSceneObject().AddComponent<UIFlip>().SetFlip(true, false);
    rect.GetSceneObject().GetComponent<Image>()->fillAmount = 0.25f;
    rect.GetSceneObject().GetComponent<Image>()->type = ImageType::Filled;
    UiDrawList list;
    list.Collect();
    // An ASSERT, because the next line indexes the first item and must not run on an empty list.
    ASSERT_EQ(list.Items().size(), 1u);
    auto quad = list.VerticesOf(list.Items()[0]);
    // The left quarter, mirrored to the right quarter: x from 515 to 540 on a 1080 screen.
    EXPECT_NEAR(quad[0].position.x, 540 + 50, 1e-3f);
    // The quad spans 490 to 590 on screen and its filled quarter 490 to 515. Mirrored about 540,
    // the left edge goes to 590 and the right edge to 565.
    EXPECT_NEAR(quad[3].position.x, 540 + 25, 1e-3f);
}

TEST_F(WidgetTest, NonDrawingGraphicDrawsNothingButTakesHits) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& rect =
        Box(canvas.GetSceneObject(), "Touch", {0, 0}, {0, 0}, {0, 0}, {200, 200}, {0, 0});
    auto& graphic = rect.GetSceneObject().AddComponent<NonDrawingGraphic>();
    // The version must stay put through both dirty calls, since there is no mesh or material to
    // rebuild.
    uint64_t version = graphic.Version();
    graphic.SetVerticesDirty();
    graphic.SetMaterialDirty();
    EXPECT_EQ(graphic.Version(), version);
    UiDrawList list;
    list.Collect();
    EXPECT_TRUE(list.Items().empty());
    // Hit testing uses the rectangle, 0 to 200 on both axes, and doesn't depend on a draw item
    // existing.
    EXPECT_EQ(Events().Raycast({100, 100}), &graphic);
    EXPECT_EQ(Events().Raycast({300, 100}), nullptr);
}

// Outer and Middle fit their content (a column each); Inner is a wrapped label that fits its
// height. Growing the label and relaying out only the label's own subtree resizes the parents
// too when its fitter is a reverse one.
class NestedFitters : public WidgetTest {
protected:
    template <typename Fitter>
    void Build() {
        Canvas& canvas = MakeCanvas("Canvas");
        outer = &Column(canvas.GetSceneObject(), "Outer");
        middle = &Column(outer->GetSceneObject(), "Middle");
        inner = &Box(middle->GetSceneObject(), "Inner", {0, 1}, {0, 1}, {0, 0}, {200, 10}, {0, 1});
        label = &inner->GetSceneObject().AddComponent<Text>();
        label->fontSize = 20;  // 24 units a line and 10 a letter with the estimate
        label->text = "one";
        auto& fitter = inner->GetSceneObject().AddComponent<Fitter>();
        fitter.verticalFit = FitMode::PreferredSize;
        // Exactly one pass, so the heights a test reads after Build show what a single pass
        // achieves from the starting height of 10.
        Canvas::ForceUpdateCanvases();
    }
    RectTransform& Column(SceneObject& parent, const std::string& name) {
        RectTransform& rect = Box(parent, name, {0, 1}, {0, 1}, {0, 0}, {220, 10}, {0, 1});
        auto& group = rect.GetSceneObject().AddComponent<VerticalLayoutGroup>();
        // The group leaves its children's sizes alone, so each height comes from that child's own
        // fitter.
        group.childControlWidth = group.childControlHeight = false;
        group.childForceExpandWidth = group.childForceExpandHeight = false;
        // Adds 5 above and 5 below, so a fitted column is 10 taller than its content.
        group.padding = {0, 0, 5, 5};
        rect.GetSceneObject().AddComponent<ContentSizeFitter>().verticalFit =
            FitMode::PreferredSize;
        return rect;
    }
    float Height(RectTransform& r) { return r.GetRect().height; }

    // Set by Build, which a test must call before using any of them.
    RectTransform *outer, *middle, *inner;
    Text* label;
};

TEST_F(NestedFitters, FullPassFitsTheWholeChainOnlyWithTheReverseFitter) {
    // Parents fit before their children in a pass, so plain fitters lag a pass behind.
    Build<ContentSizeFitter>();
    EXPECT_FLOAT_EQ(Height(*inner), 24);
    // Middle was fitted while Inner was still 10 high: 10 + 10 = 20.
    EXPECT_FLOAT_EQ(Height(*middle), 20);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(Height(*middle), 34);
    // Outer was fitted around Middle's old 20, before Middle grew to 34 in this same pass. It
    // would need another pass to reach 44.
    EXPECT_FLOAT_EQ(Height(*outer), 30);
}

TEST_F(NestedFitters, ReverseFitterFitsTheChainInOnePass) {
    Build<ReverseContentSizeFitter>();
    EXPECT_FLOAT_EQ(Height(*inner), 24);
    EXPECT_FLOAT_EQ(Height(*middle), 34);
    // Each level adds its padding of 10 to the new height below it: 24, 34, 44.
    EXPECT_FLOAT_EQ(Height(*outer), 44);
}

TEST_F(NestedFitters, ReverseFitterResizesBothParentsInTheSamePass) {
    Build<ReverseContentSizeFitter>();
    // At 10 a letter the 200 wide label breaks after "four": 18 letters, then 14, so 2 x 24 = 48.
    label->text = "one two three four five six seven";  // two lines of at most 20 letters
    // Only Inner is passed in, so the new heights of Middle and Outer must come from the reverse
    // fitter reaching upwards.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*inner);
    EXPECT_FLOAT_EQ(Height(*inner), 48);
    EXPECT_FLOAT_EQ(Height(*middle), 58);
    EXPECT_FLOAT_EQ(Height(*outer), 68);
}

TEST_F(NestedFitters, PlainFitterLeavesItsParentsAlone) {
    Build<ContentSizeFitter>();
    label->text = "one two three four five six seven";
    // Middle is fitted around the old label height of 24 and becomes 34, then Inner grows to 48.
    // That leaves Middle short of the 58 it would need, so a fitter that did resize its parent
    // would show up below.
    Canvas::ForceUpdateCanvases();
    float middleBefore = Height(*middle);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*inner);
    EXPECT_FLOAT_EQ(Height(*inner), 48);
    EXPECT_FLOAT_EQ(Height(*middle), middleBefore);
}

// The parent has no fitter of its own, so it keeps its 300 while the label shrinks from 200 to 90.
TEST_F(WidgetTest, ReverseFitterWithoutFittedParentIsAPlainFitter) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& parent =
        Box(canvas.GetSceneObject(), "Parent", {0, 1}, {0, 1}, {0, 0}, {300, 300}, {0, 1});
    RectTransform& rect =
        Box(parent.GetSceneObject(), "Label", {0, 1}, {0, 1}, {0, 0}, {200, 10}, {0, 1});
    rect.GetSceneObject().AddComponent<Text>().text = "hello";
    rect.GetSceneObject().AddComponent<ReverseContentSizeFitter>().horizontalFit =
        FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(rect.GetRect().width, 5 * 18.0f);  // five letters at half of 36
    EXPECT_FLOAT_EQ(parent.GetRect().width, 300.0f);
}

TEST_F(WidgetTest, RotateOverTimeTurnsAQuarterASecondAndUnscaledKeepsGoingWhenPaused) {
    SceneObject& scaled = runtime.CreateObject("Scaled");
    SceneObject& unscaled = runtime.CreateObject("Unscaled");
    auto& a = scaled.AddComponent<Rollshot::UI::RotateOverTime>();
    a.SetSpeed(90);
    auto& b = unscaled.AddComponent<Rollshot::UI::RotateOverTime>();
    b.SetSpeed(90);
    b.SetUseUnscaledTime(true);
    // Rounded rather than truncated, so float error in the division can't lose a frame.
    int perSecond = static_cast<int>(std::lround(1.0f / Time::FixedDeltaTime));
    runtime.RunFrames(1);  // Start
    // Read after the first frame, so that only the frames counted below enter the difference.
    float before = scaled.GetTransform().LocalEulerAngles().z;
    runtime.RunFrames(perSecond);
    float turned = scaled.GetTransform().LocalEulerAngles().z - before;
    // Expected from the actual frame step, about 90 degrees in total. It is read before the time
    // scale drops to 0.
    EXPECT_NEAR(turned, 90.0f * Time::DeltaTime() * static_cast<float>(perSecond), 0.05f);
    Time::SetTimeScale(0);
    float pausedScaled = scaled.GetTransform().LocalEulerAngles().z;
    Quat pausedUnscaled = unscaled.GetTransform().LocalRotation();
    runtime.RunFrames(10);
    EXPECT_FLOAT_EQ(scaled.GetTransform().LocalEulerAngles().z, pausedScaled);
    // Compares rotations by the angle between them, which is unaffected by Euler angles wrapping
    // round.
    EXPECT_GT(Quat::Angle(pausedUnscaled, unscaled.GetTransform().LocalRotation()), 1.0f);
}

}  // namespace
