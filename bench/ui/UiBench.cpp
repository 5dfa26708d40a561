/*
 * Measures pointer input on the UI: a drag over a busy canvas together with the frame and its draw
 * list, and bare taps without a frame. Each benchmark builds its canvas through CreateUiObject,
 * feeds the event system a few events to warm up, and then repeats the same input inside an
 * allocation scope.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTypes.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

// A handler with next to no work of its own, so the time measured is that of finding and calling
// it.
class DragSink : public Component, public IPointerDownHandler, public IDragHandler {
public:
    Vec2 last;
    void OnPointerDown(PointerEventData& e) override { last = e.position; }
    void OnDrag(PointerEventData& e) override { last = e.position; }
};

// One frame of a busy heads-up display: a finger dragging on a full-screen stick area under
// `range` icons with labels, and the draw list collected for the renderer.
void BM_UiFrameWithDrag(benchmark::State& state) {
    Runtime runtime;
    Screen::SetSize(1080, 1920);
    SceneObject& canvas = CreateUiObject("Canvas").GetSceneObject();
    canvas.AddComponent<Canvas>().uiScaleMode = ScaleMode::ScaleWithScreenSize;
    RectTransform& area = CreateUiObject("Area", &canvas);
    // Anchors at opposite corners with a zero sizeDelta stretch the area over the whole canvas,
    // whatever its scaled size is.
    area.anchorMin = {0, 0};
    area.anchorMax = {1, 1};
    area.sizeDelta = {0, 0};
    // Drawn invisibly, the image is there to give the pointer something to hit.
    area.GetSceneObject().AddComponent<Image>().color = Color::Clear();
    area.GetSceneObject().AddComponent<DragSink>();
    for (int i = 0; i < state.range(0); ++i) {
        RectTransform& icon = CreateUiObject("Icon", &canvas);
        icon.anchorMin = icon.anchorMax = {0, 1};
        // Fills rows of ten from the top left corner: icon 23 lies at x = 40 + 3 * 100 = 340 and y
        // = -40 - 2 * 100 = -240. The division is an integer one, which gives the row.
        icon.anchoredPosition = {40.0f + static_cast<float>(i % 10) * 100, -40.0f - (i / 10) * 100};
        icon.sizeDelta = {80, 80};
        auto& image = icon.GetSceneObject().AddComponent<Image>();
        image.sprite = "heart";
        // The icons come after the area and lie over it; as raycast targets they would take the
        // pointer away from it.
        image.raycastTarget = false;
        RectTransform& label = CreateUiObject("Label", &icon.GetSceneObject());
        label.anchorMin = {0, 0};
        label.anchorMax = {1, 1};
        label.sizeDelta = {0, 0};
        auto& text = label.GetSceneObject().AddComponent<Text>();
        text.text = std::to_string(i);
        text.raycastTarget = false;
    }
    EventSystem& events = EventSystem::Instance();
    UiDrawList& list = UiDrawList::Instance();
    // The drag needs a press first. No release follows, so every later move belongs to the same
    // drag.
    events.Pointer(0, {300, 300}, PointerPhase::Down);
    float x = 300;
    for (int i = 0; i < 3; ++i) {
        events.Pointer(0, {x += 1, 300}, PointerPhase::Move);
        runtime.Frame();
        list.Collect();
    }
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            // Moves one pixel per frame so that each event has a new position, and jumps back to
            // 300 after 901, which keeps the finger well inside the 1080 wide screen.
            x = x > 900 ? 300 : x + 1;
            events.Pointer(0, {x, 300}, PointerPhase::Move);
            runtime.Frame();
            list.Collect();
            benchmark::DoNotOptimize(list.Items().size());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiFrameWithDrag)->Arg(100);

// A press and release on a button-sized target: two raycasts through the canvas tree.
void BM_UiTap(benchmark::State& state) {
    Runtime runtime;
    Screen::SetSize(1080, 1920);
    SceneObject& canvas = CreateUiObject("Canvas").GetSceneObject();
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < state.range(0); ++i) {
        RectTransform& box = CreateUiObject("Box", &canvas);
        // A grid of ten columns in steps of 50: box 99 is offset by {450, 450} from its anchor.
        box.anchoredPosition = {static_cast<float>(i % 10) * 50, static_cast<float>(i / 10) * 50};
        box.GetSceneObject().AddComponent<Image>();
    }
    canvas.Children().back()->AddComponent<DragSink>();
    EventSystem& events = EventSystem::Instance();
    // Whole taps, so the loop starts with no pointer held down.
    for (int i = 0; i < 3; ++i) {
        events.Pointer(0, {540, 960}, PointerPhase::Down);
        events.Pointer(0, {540, 960}, PointerPhase::Up);
    }
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            // No frame runs between the events, so this leaves out layout and drawing.
            events.Pointer(0, {540, 960}, PointerPhase::Down);
            events.Pointer(0, {540, 960}, PointerPhase::Up);
        }
    }
}
BENCHMARK(BM_UiTap)->Arg(100);

}  // namespace
