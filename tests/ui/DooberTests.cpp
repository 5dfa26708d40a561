/*
 * Checks how a DooberPanel launches, moves, pools and cancels flying elements, by running a real
 * scene on a fixed clock. The fixture writes its assets as JSON into a temporary directory, loads
 * them through the asset database and keeps pointers to the panel and the element template. Tests
 * hand payloads to PlayDoober and step frames, while the payload callbacks record arrivals,
 * completion and cancellation in fixture members for comparison. Because every frame lasts Delta,
 * a number of frames stands for a known span of seconds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "src/ui/DooberElement.h"
#include "src/ui/DooberPanel.h"
#include "src/ui/RegisterTypes.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Rollshot::UI;
using Engine::Vec2;

// Seconds per frame. The 0.5 s flight takes about 30 frames, and the tolerance of 3 * Delta used
// below allows 0.05 s for launches and arrivals that fall on frame boundaries.
constexpr double Delta = 1.0 / 60.0;

// A portrait canvas with a full-screen panel whose flights last 0.5 s along a straight line, and
// an element template with an appear and a leave clip of 0.1 s.
class DooberTest : public ::testing::Test {
protected:
    DooberTest() : runtime(std::make_unique<Engine::FixedStepPlatform>(Delta)) {
        // The order matters: the JSON names components by type, so the types are registered before
        // anything is loaded, and the files are written before the database is asked for them.
        Engine::Render::RegisterTypes();
        Engine::UI::RegisterTypes();
        Rollshot::UI::RegisterTypes();
        Write("anim/pop", R"({"type": "AnimationClip", "length": 0.1, "curves": [
            {"path": "", "property": "localScale", "curve": [[0, 0.5], [0.1, 1]]}]})");
        // The root is authored inactive, so a copy has to be activated before Flying() counts it.
        // "#Icon:Image" points at the Image on the child called Icon.
        Write("templates/coin", R"({"name": "Coin", "active": false, "components": [
            {"type": "RectTransform"}, {"type": "Animator"},
            {"type": "DooberElement", "AnimIn": "@anim/pop", "AnimOut": "@anim/pop",
             "_images": ["#Icon:Image"]}],
            "children": [{"name": "Icon", "components": [{"type": "RectTransform"},
                                                           {"type": "Image"}]}]})");
        // The last key of _tweenCurve sets how long a flight takes: progress goes from 0 to 1 in
        // 0.5 s.
        Write("scenes/Panel", R"({"objects": [{"name": "Canvas", "components": [
            {"type": "RectTransform"}, {"type": "Canvas"}],
            "children": [{"name": "Panel", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
               "sizeDelta": [0, 0]},
              {"type": "DooberPanel", "_tweenCurve": [[0, 0], [0.5, 1]]}]}]}]})");
        Engine::AssetDatabase::Install(runtime, dir.Path());
        runtime.LoadSceneNow("Panel");
        panel =
            runtime.ActiveScene().FindRoot("Canvas")->Find("Panel")->GetComponent<DooberPanel>();
        coin = Engine::AssetDatabase::Instance()
                   .LoadTemplate("templates/coin")
                   .GetComponent<DooberElement>();
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded right away. The path is given without its extension, as asset names are.
    void Write(const std::string& path, const std::string& json) {
        std::filesystem::path file = dir.Path() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    // The callbacks capture this and write to fixture members, so a payload must not report after
    // the fixture is gone.
    std::shared_ptr<DooberPayload<>> Payload(Vec2 from, Vec2 to) {
        auto payload = std::make_shared<DooberPayload<Vec2, Vec2>>("coin", Vec2{64, 64}, from, to);
        // f is the share delivered so far, not the share of one element: a burst of three reports
        // 1/3, 2/3 and 1. Both vectors grow together, so arrivalTimes[i] belongs to arrivals[i].
        payload->DooberReachedTarget = [this](float f) {
            arrivals.push_back(f);
            arrivalTimes.push_back(Engine::Time::GameTime());
        };
        payload->DooberCompleted = [this] {
            ++completed;
            completedTime = Engine::Time::GameTime();
        };
        payload->DooberCancelled = [this] { ++cancelled; };
        return payload;
    }
    // Looks at direct children only and skips inactive ones, so an element that has landed and
    // been pooled no longer counts.
    int Flying() const {
        int n = 0;
        for (const auto& child : panel->GetSceneObject().Children()) {
            n += child->ActiveSelf() && child->GetComponent<DooberElement>() ? 1 : 0;
        }
        return n;
    }

    // Declared before runtime and therefore destroyed after it, so the asset files outlast the
    // runtime that loads them.
    Testing::TempDir dir;
    Engine::Runtime runtime;
    DooberPanel* panel = nullptr;
    const DooberElement* coin = nullptr;
    std::vector<float> arrivals;
    std::vector<double> arrivalTimes;
    int completed = 0;
    double completedTime = 0;
    int cancelled = 0;
};

TEST_F(DooberTest, OneElementFliesStraightToItsTargetAndReportsTheWholeAmount) {
    auto payload = Payload({100, 200}, {900, 1800});
    double start = Engine::Time::GameTime();
    panel->PlayDoober(payload);
    ASSERT_EQ(Flying(), 1);  // the plain default element, with no clips
    // One second is twice the flight time, so a second, unwanted arrival would show up too.
    runtime.RunFrames(60);
    ASSERT_EQ(arrivals, std::vector<float>{1.0f});
    EXPECT_NEAR(arrivalTimes[0] - start, 0.5, 3 * Delta);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(panel->ActivePayloadCount(), 0u);
}

TEST_F(DooberTest, ABurstIsStaggeredAndOnlyItsFirstElementPlaysItsLeaveClip) {
    auto payload = Payload({540, 100}, {540, 1800});
    payload->SetPrefab(coin);
    double start = Engine::Time::GameTime();
    // Three elements over 0.6 s leave 0.6 / 3 = 0.2 s between launches. The first leaves inside
    // the call, so one is flying before any frame has run.
    panel->PlayDoober(payload, 3, 0.6f);
    EXPECT_EQ(Flying(), 1);
    // 13 frames are 0.217 s: the second launch at 0.2 s has happened, the third at 0.4 s has not.
    runtime.RunFrames(13);  // past 0.2 s
    EXPECT_EQ(Flying(), 2);
    runtime.RunFrames(120);
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_NEAR(arrivals[0], 1.0f / 3, 1e-6f);
    EXPECT_NEAR(arrivals[1], 2.0f / 3, 1e-6f);
    EXPECT_FLOAT_EQ(arrivals[2], 1.0f);
    // Appear 0.1 s, fly 0.5 s, after the launch delays 0, 0.2 and 0.4 s.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(arrivalTimes[i] - start, 0.6 + 0.2 * i, 3 * Delta) << i;
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Flying(), 0);
    // The first element's leave clip ends at 0.7 s; the last element, without one, is pooled on
    // arrival at 1.0 s and the payload completes then (a leave clip would take it to 1.1 s).
    EXPECT_NEAR(completedTime - start, 1.0, 3 * Delta);
}

TEST_F(DooberTest, AnEmptyBurstCompletesAtOnce) {
    panel->PlayDoober(Payload({0, 0}, {1, 1}), 0, 1);
    runtime.RunFrames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(arrivals.empty());
}

TEST_F(DooberTest, APlaceNoProviderKnowsIsLoggedAndNothingFlies) {
    Engine::LogCapture log;
    // With no provider for int, the start cannot be resolved. The second payload has a usable
    // start but a std::string target. Each is refused with one error that names the end that
    // failed.
    auto payload =
        std::make_shared<DooberPayload<>>("coin", Vec2{64, 64}, std::any(42), std::any(Vec2{1, 1}));
    payload->DooberCompleted = [this] { ++completed; };
    panel->PlayDoober(payload);
    auto second = std::make_shared<DooberPayload<>>("coin", Vec2{64, 64}, std::any(Vec2{1, 1}),
                                                    std::any(std::string("counter")));
    panel->PlayDoober(second);
    runtime.RunFrames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Flying(), 0);
    std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Non-Fatal: Position is null for origin object"), std::string::npos);
    EXPECT_NE(errors[1].find("Non-Fatal: Position is null for target object"), std::string::npos);
}

TEST_F(DooberTest, DisablingThePanelCancelsEveryFlightAndNothingFollows) {
    auto first = Payload({0, 0}, {500, 500});
    auto second = Payload({0, 0}, {800, 800});
    second->SetPrefab(coin);
    panel->PlayDoober(first);
    // Two elements over 0.2 s launch 0.1 s apart, so after 10 frames (0.167 s) both are out, and
    // no flight of 0.5 s has landed.
    panel->PlayDoober(second, 2, 0.2f);
    runtime.RunFrames(10);
    ASSERT_GT(Flying(), 0);
    panel->GetSceneObject().SetActive(false);
    // Cancellation happens inside SetActive, before another frame runs, and is reported once per
    // payload: two calls for three elements.
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(panel->ActivePayloadCount(), 0u);
    panel->GetSceneObject().SetActive(true);
    // 1.5 s is longer than the old flights needed, so a leftover tween would show as an arrival.
    runtime.RunFrames(90);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Flying(), 0);  // the old elements are gone; the pools start empty
    panel->PlayDoober(Payload({0, 0}, {10, 10}));
    runtime.RunFrames(60);
    EXPECT_EQ(completed, 1);
}

TEST_F(DooberTest, AnOvershootingCurveNeverCarriesTheElementPastItsTarget) {
    // The curve peaks at 1.5 after 0.3 s. Over the 1000 pixels from 100 to 1100, an unclamped
    // element would reach y = 1600, which is 640 above the panel's centre.
    Write("scenes/Overshoot", R"({"objects": [{"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"name": "Panel", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "DooberPanel", "_tweenCurve": [[0, 0], [0.3, 1.5], [0.5, 1]]}]}]}]})");
    runtime.LoadSceneNow("Overshoot");
    // The new scene has its own panel, so the pointer set by the fixture must be replaced before
    // use.
    panel = runtime.ActiveScene().FindRoot("Canvas")->Find("Panel")->GetComponent<DooberPanel>();
    auto payload = Payload({540, 100}, {540, 1100});
    panel->PlayDoober(payload);
    Engine::SceneObject* element = nullptr;
    for (const auto& child : panel->GetSceneObject().Children()) {
        if (child->ActiveSelf() && child->GetComponent<DooberElement>()) {
            element = child.get();
        }
    }
    ASSERT_NE(element, nullptr);
    float highest = -1e9f;
    // The flight ends after about 30 of these 40 frames. Reading element afterwards relies on a
    // landed element being pooled instead of destroyed.
    for (int i = 0; i < 40; ++i) {
        runtime.RunFrames(1);
        highest = std::max(highest, element->GetTransform().LocalPosition().y);
    }
    // The panel's centre is at 960: the target is 140 above it.
    EXPECT_LE(highest, 140.0f + 1e-3f);
    EXPECT_EQ(arrivals.size(), 1u);
}

// Gives the same point for any int, so the place where an element starts tells which provider was
// asked.
struct Fixed : DooberPositionProvider<int> {
    explicit Fixed(int priority, Vec2 at) : priority(priority), at(at) {}
    int DooberProviderPriority() const override { return priority; }
    std::optional<Vec2> GetScreenPosition(const int&, Engine::Camera*) override { return at; }
    int priority;
    Vec2 at;
};

TEST_F(DooberTest, ProvidersAreKeptOnceAndAskedHighestPriorityFirst) {
    auto low = std::make_shared<Fixed>(0, Vec2{0, 0});
    auto high = std::make_shared<Fixed>(5, Vec2{540, 960});
    panel->TryRegisterPositionProvider<int>(low);
    panel->TryRegisterPositionProvider<int>(low);
    EXPECT_EQ(panel->ProviderCount(typeid(int)), 1u);
    // Added after low yet asked first, because 5 outranks 0. Had low answered, the element would
    // start at screen y = 0, which is -960 from the centre.
    panel->TryRegisterPositionProvider<int>(high);
    auto payload =
        std::make_shared<DooberPayload<int, Vec2>>("coin", Vec2{64, 64}, 7, Vec2{540, 1800});
    std::vector<float> ys;
    panel->PlayDoober(payload);
    Engine::SceneObject* element = nullptr;
    for (const auto& child : panel->GetSceneObject().Children()) {
        if (child->ActiveSelf() && child->GetComponent<DooberElement>()) {
            element = child.get();
        }
    }
    ASSERT_NE(element, nullptr);
    // Started at the high-priority provider's point: the panel's centre.
    EXPECT_NEAR(element->GetTransform().LocalPosition().y, 0.0f, 1e-3f);
    // Removing a given provider succeeds once and then returns false. Without an argument, the
    // call removes what is left for int, here low, and returns false when nothing remains.
    EXPECT_TRUE(panel->UnregisterPositionProvider<int>(
        std::shared_ptr<IDooberPositionProvider<int>>(high)));
    EXPECT_FALSE(panel->UnregisterPositionProvider<int>(
        std::shared_ptr<IDooberPositionProvider<int>>(high)));
    EXPECT_TRUE(panel->UnregisterPositionProvider<int>());
    EXPECT_FALSE(panel->UnregisterPositionProvider<int>());
    // A provider handed the wrong kind is a type error.
    Vector2Provider points;
    EXPECT_THROW(points.GetScreenPosition(std::any(3), nullptr), std::bad_any_cast);
}

}  // namespace
