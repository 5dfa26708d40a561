/*
 * Measures layout and draw list collection for a full screen of widgets that does not change
 * between frames. The tree nests a horizontal group per row in one vertical group, with a fitter
 * that sets the column's height from its content. Building the tree and the first three frames
 * happen before the allocation scope opens, so the loop shows the recurring cost alone.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTypes.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

// Returns the rect so that a caller can chain the component it wants onto the new object. For a
// stretched child the size is relative to its anchors, not absolute.
RectTransform& Child(SceneObject& parent, const char* name, Vec2 size) {
    RectTransform& r = CreateUiObject(name, &parent);
    r.sizeDelta = size;
    return r;
}

// A phone screen of 200 widgets: a column of 25 rows (sliced panel, each a row of icon, label
// with a coin glyph, wrapped caption, filled bar with its back and a badge) laid out by layout
// groups and a fitter every frame, then collected into the draw list.
void BM_UiCanvas200Widgets(benchmark::State& state) {
    Runtime runtime;
    Screen::SetSize(1080, 1920);
    // 32 x 32 pixels of four bytes, 4096 in all, every one 255: opaque white.
    std::vector<uint8_t> white(32 * 32 * 4, 255);
    SpriteAtlas::Instance().AddImage("panel", 32, 32, white.data(), {12, 12}, {12, 12});
    SceneObject& canvas = CreateUiObject("Canvas").GetSceneObject();
    canvas.AddComponent<Canvas>().uiScaleMode = ScaleMode::ScaleWithScreenSize;
    RectTransform& column = CreateUiObject("Column", &canvas);
    // Both anchors lie on the top edge, and the pivot is at the top, so the column hangs from
    // there and grows downwards. Its width is the canvas's less 40; the height of 0 is only a
    // start, as the fitter sets it.
    column.anchorMin = {0, 1};
    column.anchorMax = {1, 1};
    column.pivot = {0.5f, 1};
    column.sizeDelta = {-40, 0};
    auto& group = column.GetSceneObject().AddComponent<VerticalLayoutGroup>();
    group.spacing = 8;
    // Keeps the rows at their preferred height instead of sharing out spare space among them.
    group.childForceExpandHeight = false;
    column.GetSceneObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    int widgets = 0;
    for (int i = 0; i < 25; ++i) {
        RectTransform& row = Child(column.GetSceneObject(), "Row", {0, 70});
        auto& panel = row.GetSceneObject().AddComponent<Image>();
        panel.sprite = "panel";
        panel.type = ImageType::Sliced;
        auto& rowGroup = row.GetSceneObject().AddComponent<HorizontalLayoutGroup>();
        // With 8 above and below, a row of 70 leaves 54 for its content, the height given to the
        // icon and the texts.
        rowGroup.padding = {12, 12, 8, 8};
        rowGroup.spacing = 10;
        rowGroup.childForceExpandWidth = false;
        auto& element = row.GetSceneObject().AddComponent<LayoutElement>();
        // 25 rows of 70 and 24 gaps of 8 ask for 25 * 70 + 24 * 8 = 1942 in height, which is what
        // the fitter has to arrive at before any padding of the column.
        element.preferredHeight = 70;
        SceneObject& r = row.GetSceneObject();
        Child(r, "Icon", {54, 54}).GetSceneObject().AddComponent<Image>().sprite = "coin";
        auto& label = Child(r, "Label", {200, 54}).GetSceneObject().AddComponent<Text>();
        // The glyph tag makes the text mix sprites and characters; row 3 reads as a coin followed
        // by 75.
        label.text = "<sprite name=\"coin\"> " + std::to_string(i * 25);
        label.fontSize = 30;
        auto& caption = Child(r, "Caption", {300, 54}).GetSceneObject().AddComponent<Text>();
        caption.text = "A caption long enough to wrap onto two lines";
        caption.fontSize = 20;
        // The one flexible element in the row, so the width left over goes to the caption.
        caption.GetSceneObject().AddComponent<LayoutElement>().flexibleWidth = 1;
        RectTransform& back = Child(r, "BarBack", {160, 20});
        back.GetSceneObject().AddComponent<Image>().color = {0, 0, 0, 0.5f};
        RectTransform& fill = Child(back.GetSceneObject(), "Fill", {0, 0});
        // Stretched over its back with no extra size, so the visible part depends on fillAmount
        // alone.
        fill.anchorMin = {0, 0};
        fill.anchorMax = {1, 1};
        auto& bar = fill.GetSceneObject().AddComponent<Image>();
        bar.type = ImageType::Filled;
        // Each row has another fill level, from 0 in the first to 24 * 0.04 = 0.96 in the last.
        bar.fillAmount = 0.04f * static_cast<float>(i);
        Child(r, "Badge", {40, 40}).GetSceneObject().AddComponent<Image>().sprite = "circle";
        widgets += 8;  // row panel, icon, label, caption, back, fill, badge, the row's group
    }
    UiDrawList& list = UiDrawList::Instance();
    for (int i = 0; i < 3; ++i) {
        runtime.Frame();
        list.Collect();
    }
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            runtime.Frame();  // the layout pass runs in the frame's render step
            list.Collect();
            benchmark::DoNotOptimize(list.Items().size());
        }
    }
    state.counters["widgets"] = widgets;
    // The count is 25 * 8 = 200, so the reported rate is widgets per second.
    state.SetItemsProcessed(state.iterations() * widgets);
}
BENCHMARK(BM_UiCanvas200Widgets);

}  // namespace
