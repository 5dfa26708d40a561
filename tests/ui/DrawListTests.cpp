/*
 * Checks what the interface hands to a renderer: UiDrawList turns the live canvases into an
 * ordered list of mesh and text items, placed in screen pixels. Tests build objects with the
 * fixture's helpers or from a JSON template, call Collect(), and look up vertices, sprites, fonts
 * and text through the same list. Text measuring, slider values and hits on partly filled images
 * are checked here too. Each Collect() replaces the contents, so items and vertices have to be
 * read before the next call.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;
using Testing::ExpectNear;

namespace {

// Mirrors its graphic left to right about the pivot.
class MirrorX : public Component, public IMeshModifier {
public:
    // Positions are relative to the pivot when this runs, so a corner 40 to the right lands 40 to
    // the left. Vertices keep their indices, so quad[0] ends up on the right.
    void ModifyMesh(std::vector<UiVertex>& vertices) override {
        for (UiVertex& v : vertices) {
            v.position.x = -v.position.x;
        }
    }
};

class DrawListTest : public Testing::UiTest {
protected:
    // Refills the one list owned by the fixture and returns a reference to it, so two calls give
    // the same object and their results cannot be compared with each other.
    const UiDrawList& Collect() {
        list.Collect();
        return list;
    }
    UiDrawList list;
};

TEST_F(DrawListTest, VisibleGraphicsAreListedBackToFrontInScreenPixels) {
    Canvas& canvas = MakeCanvas("Canvas");
    // Doubles sizes on the way to pixels: the 100 x 50 background becomes 200 x 100, and font size
    // 30 becomes 60.
    canvas.scaleFactor = 2;
    SceneObject& root = canvas.GetSceneObject();
    Image& background = Panel(root, "Background", {0, 0}, {100, 50});
    background.color = {1, 0, 0, 1};
    Image& icon = Panel(background.GetSceneObject(), "Icon", {10, 10}, {20, 20});
    icon.sprite = "icon";
    Text& label = Box(root, "Label", {0, 0}, {0, 0}, {0, 100}, {200, 40}, {0, 0})
                      .GetSceneObject()
                      .AddComponent<Text>();
    label.text = "Hi";
    label.font = "main";
    label.fontSize = 30;
    label.alignment = TextAnchor::MiddleCenter;

    // Four ways to be left out of the list: full transparency, an inactive object, a disabled
    // component and a width of zero.
    Panel(root, "Transparent", {0, 0}, {10, 10}).color = Color::Clear();
    Panel(root, "Hidden", {0, 0}, {10, 10}).GetSceneObject().SetActive(false);
    Panel(root, "Disabled", {0, 0}, {10, 10}).SetEnabled(false);
    Panel(root, "Empty", {0, 0}, {0, 10});
    // Made last but listed first, because order -1 puts this canvas beneath the other one.
    Canvas& below = MakeCanvas("Below", -1);
    Image& under = Panel(below.GetSceneObject(), "Under", {0, 0}, {10, 10});

    const UiDrawList& drawn = Collect();
    ASSERT_EQ(drawn.Items().size(), 4u);
    EXPECT_EQ(drawn.Items()[0].source, &under);
    EXPECT_EQ(drawn.Items()[1].source, &background);
    EXPECT_EQ(drawn.Items()[2].source, &icon);
    EXPECT_EQ(drawn.Items()[3].source, &label);

    const UiDrawItem& bg = drawn.Items()[1];
    EXPECT_EQ(bg.kind, UiDrawKind::Mesh);
    EXPECT_EQ(drawn.Sprite(bg), "");
    auto quad = drawn.VerticesOf(bg);
    ASSERT_EQ(quad.size(), 4u);
    // Corners run from bottom left to top left, top right and bottom right, with y growing
    // upwards.
    ExpectNear(quad[0].position, {0, 0});
    ExpectNear(quad[1].position, {0, 100});
    ExpectNear(quad[2].position, {200, 100});
    ExpectNear(quad[3].position, {200, 0});
    EXPECT_EQ(quad[2].color, (Color{1, 0, 0, 1}));
    ExpectNear(quad[2].uv, {1, 1});

    EXPECT_EQ(drawn.Sprite(drawn.Items()[2]), "icon");
    ExpectNear(drawn.VerticesOf(drawn.Items()[2])[0].position, {20, 20});
    ExpectNear(drawn.VerticesOf(drawn.Items()[2])[2].position, {60, 60});

    const UiDrawItem& text = drawn.Items()[3];
    EXPECT_EQ(text.kind, UiDrawKind::Text);
    EXPECT_EQ(drawn.Text(text), "Hi");
    EXPECT_EQ(drawn.Font(text), "main");
    EXPECT_FLOAT_EQ(text.fontSize, 60);
    EXPECT_EQ(text.alignment, TextAnchor::MiddleCenter);
    // A text item carries the corners of its box instead of a mesh. The box from y = 100 to 140
    // scales to 200 to 280.
    ExpectNear(text.corners[0], {0, 200});
    ExpectNear(text.corners[2], {400, 280});

    // The next frame's list replaces this one.
    background.GetSceneObject().SetActive(false);
    EXPECT_EQ(Collect().Items().size(), 2u);
}

TEST_F(DrawListTest, FilledImagesShowAndTakeHitsOnlyOnTheirFilledPart) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& bar = Panel(canvas.GetSceneObject(), "Bar", {0, 0}, {400, 20});
    bar.type = ImageType::Filled;
    bar.fillAmount = 0.25f;

    // Collect() runs before the argument list.Items()[0] is evaluated, an order C++17 guarantees,
    // so the index reads the fresh list.
    auto quad = Collect().VerticesOf(list.Items()[0]);
    // A quarter of 400 is 100 pixels. The uv stops at 0.25 as well, so the sprite is cut off
    // rather than squeezed.
    ExpectNear(quad[0].position, {0, 0});
    ExpectNear(quad[2].position, {100, 20});
    ExpectNear(quad[2].uv, {0.25f, 1});
    EXPECT_EQ(Events().Raycast({50, 10}), &bar);
    EXPECT_EQ(Events().Raycast({150, 10}), nullptr);

    bar.fillOrigin = 1;  // from the right
    quad = Collect().VerticesOf(list.Items()[0]);
    ExpectNear(quad[0].position, {300, 0});
    ExpectNear(quad[0].uv, {0.75f, 0});

    // An empty fill yields no item at all, not a quad of zero width.
    bar.fillAmount = 0;
    EXPECT_TRUE(Collect().Items().empty());
}

TEST_F(DrawListTest, MeshModifiersAndTintsApplyBeforeTheMeshIsListed) {
    Canvas& canvas = MakeCanvas("Canvas");
    // With its pivot (0, 0.5) at (100, 100), the box covers x 100 to 140 and y 90 to 110.
    // Mirroring moves the x range to 60 to 100.
    RectTransform& rect =
        Box(canvas.GetSceneObject(), "Arrow", {0, 0}, {0, 0}, {100, 100}, {40, 20}, {0, 0.5f});
    auto& image = rect.GetSceneObject().AddComponent<Image>();
    image.color = {1, 1, 1, 0.5f};
    image.SetTint({0.5f, 0.5f, 0.5f, 1});
    rect.GetSceneObject().AddComponent<MirrorX>();

    auto quad = Collect().VerticesOf(list.Items()[0]);
    ExpectNear(quad[0].position, {100, 90});
    ExpectNear(quad[2].position, {60, 110});
    // Colour and tint multiply per channel: 1 * 0.5 for red, green and blue, 0.5 * 1 for alpha.
    EXPECT_EQ(quad[0].color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(DrawListTest, TextMeasuresRoughlyUntilTheRendererKnowsTheFont) {
    Canvas& canvas = MakeCanvas("Canvas");
    Text& text = Box(canvas.GetSceneObject(), "T", {0, 0}, {0, 0}, {0, 0}, {10, 10})
                     .GetSceneObject()
                     .AddComponent<Text>();
    text.fontSize = 20;
    text.text = "Hello\nyou";
    // The estimate is half the font size per character and 1.2 times the font size per line: the
    // longest line gives 5 * 10 = 50, two lines give 2 * 24 = 48.
    ExpectNear(text.PreferredSize(), {50, 48});
    text.text = "é€";  // code points, not bytes
    ExpectNear(text.PreferredSize(), {20, 24});

    // Once measure is set, its answer replaces the estimate for both axes: 2 * 20 = 40 wide, and
    // 20 high instead of 24.
    TextMetrics::Instance().measure = [](std::string_view s, std::string_view, float size, float) {
        return Vec2{static_cast<float>(s.size()) * size, size};
    };
    text.text = "ab";
    ExpectNear(text.PreferredSize(), {40, 20});
}

TEST_F(DrawListTest, SlidersShowTheirValueAndFollowThePointer) {
    Canvas& canvas = MakeCanvas("Canvas");
    SceneObject& sliderObject =
        Box(canvas.GetSceneObject(), "Slider", {0, 0}, {0, 0}, {100, 100}, {400, 40}, {0, 0})
            .GetSceneObject();
    sliderObject.AddComponent<Image>().color = Color::Clear();  // the hit area
    RectTransform& fillArea = Box(sliderObject, "Fill Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform& fill = Box(fillArea.GetSceneObject(), "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    fill.GetSceneObject().AddComponent<Image>();
    auto& slider = sliderObject.AddComponent<Slider>();
    // The slider shows its value by resizing this rectangle within the fill area: 0.25 of 400 is
    // 100 pixels.
    slider.fillRect = &fill;
    std::vector<float> changes;
    auto sub = slider.onValueChanged.Subscribe([&](float v) { changes.push_back(v); });

    slider.SetValue(0.25f);
    Testing::ExpectRect(fill.ScreenBounds(), {100, 100, 100, 40});
    slider.SetValue(7);  // clamped
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);

    Down(0, {400, 120});  // three quarters along
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
    // The value becomes 302 / 400 = 0.755, although two pixels would be too few to start a drag.
    Move(0, {402, 120});  // every move counts, however small
    Move(0, {200, 120});
    Up(0, {200, 120});
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), 0.25f);
    // Two SetValue calls, the press and two moves make five. The release at the same spot adds
    // none.
    EXPECT_EQ(changes.size(), 5u);

    // Blocks the pointer only: code can still set the value, as happens below.
    slider.interactable = false;
    Down(0, {400, 120});
    Up(0, {400, 120});
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);

    slider.wholeNumbers = true;
    slider.maxValue = 10;
    slider.SetValueWithoutNotify(6.6f);
    EXPECT_FLOAT_EQ(slider.Value(), 7);
    EXPECT_EQ(changes.size(), 5u);
}

TEST_F(DrawListTest, AuthoredTemplatesBuildWorkingScreens) {
    Testing::TempDir dir;
    RegisterTypes();
    AssetDatabase& db = AssetDatabase::Install(runtime, dir.Path());
    std::filesystem::create_directories(dir.Path() / "templates");
    std::ofstream(dir.Path() / "templates/pause.json") << R"({
      "name": "Pause",
      "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1080, 1920], "sortingOrder": 3}
      ],
      "children": [
        {"name": "Resume",
         "components": [
           {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
            "pivot": [0.5, 0], "anchoredPosition": [0, 100], "sizeDelta": [400, 120]},
           {"type": "Image", "sprite": "button", "color": "#ff8800"},
           {"type": "Button", "targetGraphic": "#Resume"}
         ],
         "children": [
           {"name": "Label",
            "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
               "sizeDelta": [0, 0]},
              {"type": "Text", "text": "Resume", "fontSize": 48, "alignment": "MiddleCenter",
               "raycastTarget": false}
            ]}
         ]}
      ]
    })";
    // Half the reference size on both axes, so the scale is 0.5 however width and height are
    // weighed.
    SetScreen(540, 960);
    SceneObject& pause = runtime.Instantiate(db.LoadTemplate("templates/pause"));
    auto* button = pause.Find("Resume")->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    auto sub = button->onClick.Subscribe([&] { ++clicks; });

    // Half the reference size: the button spans 170..370 x 50..110.
    EXPECT_TRUE(Down(0, {270, 80}));
    // The label lies over the button, but its raycastTarget is false, so press and release reach
    // the button's own image.
    EXPECT_TRUE(Up(0, {270, 80}));
    EXPECT_EQ(clicks, 1);

    const UiDrawList& drawn = Collect();
    ASSERT_EQ(drawn.Items().size(), 2u);
    EXPECT_EQ(drawn.Sprite(drawn.Items()[0]), "button");
    ExpectNear(drawn.VerticesOf(drawn.Items()[0])[0].position, {170, 50});
    EXPECT_EQ(drawn.Text(drawn.Items()[1]), "Resume");
    EXPECT_FLOAT_EQ(drawn.Items()[1].fontSize, 24);
}

}  // namespace
