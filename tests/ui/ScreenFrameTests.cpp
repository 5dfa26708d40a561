#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "src/ui/RegisterTypes.h"
#include "src/ui/UIFrame.h"
#include "tests/support/TempDir.h"

namespace Testing::Screens {

std::vector<std::string> journal;

class Recorded : public Rollshot::UI::UIScreen<> {
protected:
    void OnCreated() override { journal.push_back(Name() + ".OnCreated"); }
    void OnOpened() override {
        journal.push_back(Name() + ".OnOpened " + (IsOpened() ? "opened" : "closed"));
    }
    void OnClosed() override { journal.push_back(Name() + ".OnClosed"); }
};
class HudScreen : public Recorded {
public:
    static void DeclareFields(Engine::FieldTable<HudScreen>&) {}
};
class MenuScreen : public Recorded {
public:
    static void DeclareFields(Engine::FieldTable<MenuScreen>&) {}
};
class ShopScreen : public Recorded {
public:
    static void DeclareFields(Engine::FieldTable<ShopScreen>&) {}
};
class StrayScreen : public Recorded {
public:
    static void DeclareFields(Engine::FieldTable<StrayScreen>&) {}
};
class RewardScreen : public Rollshot::UI::UIScreen<int> {
public:
    static void DeclareFields(Engine::FieldTable<RewardScreen>&) {}
    int Shown() const { return Parameters(); }

protected:
    void OnOpened() override {
        journal.push_back("Reward.OnOpened " + std::to_string(Parameters()));
    }
};
// Counts its creation callback, to see when it runs.
class CreationProbe : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<CreationProbe>&) {}
    void OnCreate() override { journal.push_back(GetSceneObject().Name() + ".probe"); }
};

}  // namespace Testing::Screens

using namespace Engine;
using namespace Testing::Screens;
using Rollshot::UI::UIFrame;
using Rollshot::UI::UIScreen;
using Rollshot::UI::UISettingsData;

namespace {

class ScreenFrameTest : public ::testing::Test {
protected:
    ScreenFrameTest() {
        journal.clear();
        Render::RegisterTypes();
        Engine::UI::RegisterTypes();
        Rollshot::UI::RegisterTypes();
        ClassRegistry::Register<HudScreen>();
        ClassRegistry::Register<MenuScreen>();
        ClassRegistry::Register<ShopScreen>();
        ClassRegistry::Register<StrayScreen>();
        ClassRegistry::Register<RewardScreen>();
        ClassRegistry::Register<CreationProbe>();
        Write("templates/ui/canvas.json", R"({"name": "Canvas", "components": [
            {"type": "RectTransform"}, {"type": "Canvas", "planeDistance": 50}]})");
        auto screen = [&](const std::string& file, const std::string& type, bool active) {
            Write("templates/ui/" + file + ".json",
                  R"({"name": ")" + type + R"(", "active": )" + (active ? "true" : "false") +
                      R"(, "components": [{"type": "RectTransform"}, {"type": "CreationProbe"},
                         {"type": ")" +
                      type + R"("}]})");
        };
        screen("hud", "HudScreen", true);
        screen("pause", "MenuScreen", false);
        screen("shop", "ShopScreen", true);
        screen("reward", "RewardScreen", true);
        Write("data/ui/game.json",
              R"({"type": "UISettingsData", "CanvasRoot": "@templates/ui/canvas",
            "screens": [
              {"UIScreen": "@templates/ui/hud", "CreateOnOpen": false},
              {"UIScreen": "@templates/ui/pause", "CreateOnOpen": false},
              {"UIScreen": "@templates/ui/shop", "CreateOnOpen": true, "DestroyOnClose": true},
              {"UIScreen": "@templates/ui/reward", "CreateOnOpen": true}]})");
        Write("anim/open.json", R"({"type": "AnimationClip", "length": 0.2, "curves": [
            {"path": "Panel", "property": "localScale", "curve": [[0, 0.5], [0.2, 1]]}]})");
        Write("anim/close.json", R"({"type": "AnimationClip", "length": 0.2, "curves": [
            {"path": "Panel", "component": "Image", "property": "color.a", "curve": [[0, 1], [0.2, 0]]}]})");
        Write("templates/ui/popup.json", R"({"name": "Popup", "components": [
            {"type": "RectTransform"}, {"type": "HudScreen"},
            {"type": "Animator", "updateMode": "UnscaledTime"},
            {"type": "UIScreenAnimation", "animator": "#", "openClip": "@anim/open",
             "closeClip": "@anim/close"}],
            "children": [{"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})");
        Write("data/ui/popup.json",
              R"({"type": "UISettingsData", "CanvasRoot": "@templates/ui/canvas",
            "screens": [{"UIScreen": "@templates/ui/popup", "CreateOnOpen": true}]})");
        Write("data/ui/nocanvas.json", R"({"type": "UISettingsData",
            "screens": [{"UIScreen": "@templates/ui/hud"}]})");
        Write("data/ui/twice.json",
              R"({"type": "UISettingsData", "CanvasRoot": "@templates/ui/canvas",
            "screens": [{"UIScreen": "@templates/ui/hud"}, {"UIScreen": "@templates/ui/hud"}]})");
        db = &AssetDatabase::Install(runtime, dir / "assets");
        sink = Log::AddSink([this](const LogEntry& e) {
            if (e.level == LogLevel::Warning) {
                warnings.push_back(e.message);
            }
        });
    }
    ~ScreenFrameTest() override { Log::RemoveSink(sink); }

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = dir / "assets" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    const UISettingsData& Settings(const std::string& name = "game") {
        return db->Load<UISettingsData>("data/ui/" + name);
    }
    template <typename F>
    static std::string ErrorOf(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    }

    Testing::TempDir dir;
    Runtime runtime;
    AssetDatabase* db = nullptr;
    UIFrame frame;
    std::vector<std::string> warnings;
    int sink = 0;
};

TEST_F(ScreenFrameTest, InitializeCreatesTheCanvasAndEagerScreensClosedInAuthoredOrder) {
    frame.Initialize(Settings(), nullptr);
    Engine::UI::Canvas* canvas = frame.CanvasRootInstance();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetSceneObject().Name(), "[UIFrame]");
    EXPECT_EQ(canvas->renderMode, Engine::UI::RenderMode::ScreenSpaceOverlay);  // as authored
    EXPECT_FLOAT_EQ(canvas->planeDistance, 50.0f);

    HudScreen& hud = frame.Get<HudScreen>();
    MenuScreen& pause = frame.Get<MenuScreen>();
    EXPECT_FALSE(hud.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(hud.IsOpened());
    const auto& children = canvas->GetSceneObject().Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].get(), &hud.GetSceneObject());
    EXPECT_EQ(children[1].get(), &pause.GetSceneObject());
    // An active template's own creation callbacks run while it is instantiated, before the
    // frame's OnCreated; an inactive one's wait for its first open.
    EXPECT_EQ(journal, (std::vector<std::string>{"HudScreen.probe", "HudScreen.OnCreated",
                                                 "MenuScreen.OnCreated"}));
    EXPECT_EQ(ErrorOf([&] { frame.Get<ShopScreen>(); }),
              "UIScreen Testing::Screens::ShopScreen is not created");
    journal.clear();
    frame.Open<MenuScreen>();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"MenuScreen.probe", "MenuScreen.OnOpened opened"}));
}

TEST_F(ScreenFrameTest, CameraMakesTheCanvasRenderThroughItAtPlaneDistanceOne) {
    Camera& camera = runtime.CreateObject("UICamera").AddComponent<Camera>();
    frame.Initialize(Settings(), &camera);
    Engine::UI::Canvas* canvas = frame.CanvasRootInstance();
    EXPECT_EQ(canvas->renderMode, Engine::UI::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera, &camera);
    EXPECT_FLOAT_EQ(canvas->planeDistance, 1.0f);
}

TEST_F(ScreenFrameTest, AuthoringErrors) {
    EXPECT_EQ(ErrorOf([&] { frame.Initialize(Settings("nocanvas"), nullptr); }),
              "A Canvas root needs to be provided in data");
    EXPECT_EQ(frame.CanvasRootInstance(), nullptr);
    EXPECT_FALSE(frame.IsRegistered(TypeKey::Of<HudScreen>()));

    UIFrame other;
    EXPECT_EQ(ErrorOf([&] { other.Initialize(Settings("twice"), nullptr); }),
              "An item with the same key has already been added. Key: "
              "Testing::Screens::HudScreen");

    UIFrame third;
    third.Initialize(Settings(), nullptr);
    EXPECT_EQ(ErrorOf([&] { third.Open<StrayScreen>(); }),
              "UIScreen Testing::Screens::StrayScreen is not registered");
    EXPECT_EQ(ErrorOf([&] { third.Close<StrayScreen>(); }),
              "UIScreen Testing::Screens::StrayScreen is not registered");
    // Registered but not created yet: Close names it "not registered" too.
    EXPECT_EQ(ErrorOf([&] { third.Close<ShopScreen>(); }),
              "UIScreen Testing::Screens::ShopScreen is not registered");
}

TEST_F(ScreenFrameTest, OpenRaisesFrameFirstThenOthersThenTheHookAndWarnsWhenOpenTwice) {
    frame.Initialize(Settings(), nullptr);
    journal.clear();
    std::vector<std::string> order;
    Subscription frameOpened =
        frame.OnOpened.Subscribe([&](UIScreen<>& s) { order.push_back("frame " + s.Name()); });
    HudScreen& hud = frame.Get<HudScreen>();
    Subscription listener = hud.OnOpenEvent.Subscribe([&](UIScreen<>& s) {
        order.push_back(std::string("listener ") + (s.IsOpened() ? "sees opened" : "sees closed"));
        EXPECT_TRUE(journal.empty());  // before the screen's own OnOpened
    });
    HudScreen& opened = frame.Open<HudScreen>();
    EXPECT_EQ(&opened, &hud);
    EXPECT_TRUE(hud.IsOpened());
    EXPECT_TRUE(hud.GetSceneObject().ActiveSelf());
    frame.Open<HudScreen>();
    EXPECT_EQ(order, (std::vector<std::string>{"frame HudScreen", "listener sees opened"}));
    EXPECT_EQ(journal, std::vector<std::string>{"HudScreen.OnOpened opened"});
    EXPECT_EQ(warnings,
              std::vector<std::string>{"UIScreen Testing::Screens::HudScreen already opened"});
}

TEST_F(ScreenFrameTest, CloseDeactivatesRaisesAndWarnsWhenClosedTwice) {
    frame.Initialize(Settings(), nullptr);
    int frameClosed = 0, screenClosed = 0;
    Subscription a = frame.OnClosed.Subscribe([&](UIScreen<>&) { ++frameClosed; });
    MenuScreen& pause = frame.Open<MenuScreen>();
    Subscription b = pause.OnCloseEvent.Subscribe([&](UIScreen<>&) { ++screenClosed; });
    journal.clear();
    pause.Close();  // a screen closing itself, as a resume button does
    EXPECT_FALSE(pause.IsOpened());
    EXPECT_FALSE(pause.GetSceneObject().ActiveSelf());
    frame.Close<MenuScreen>();
    EXPECT_EQ(frameClosed, 1);
    EXPECT_EQ(screenClosed, 1);
    EXPECT_EQ(journal, std::vector<std::string>{"MenuScreen.OnClosed"});
    EXPECT_EQ(warnings,
              std::vector<std::string>{"UIScreen Testing::Screens::MenuScreen already closed"});
    EXPECT_EQ(&frame.Get<MenuScreen>(), &pause);  // still created
}

TEST_F(ScreenFrameTest, LazyScreenIsCreatedOnOpenOnTopAndDestroyedOnCloseThenCreatedAfresh) {
    frame.Initialize(Settings(), nullptr);
    journal.clear();
    ShopScreen& first = frame.Open<ShopScreen>();
    EXPECT_EQ(journal, (std::vector<std::string>{"ShopScreen.probe", "ShopScreen.OnCreated",
                                                 "ShopScreen.OnOpened opened"}));
    EXPECT_EQ(frame.CanvasRootInstance()->GetSceneObject().Children().back().get(),
              &first.GetSceneObject());
    Weak<UIScreen<>> old(&first);
    int heardByOld = 0;
    Subscription s = first.OnOpenEvent.Subscribe([&](UIScreen<>&) { ++heardByOld; });
    frame.Close<ShopScreen>();
    EXPECT_TRUE(old.Exists());  // destroyed at the end of the frame
    EXPECT_EQ(ErrorOf([&] { frame.Get<ShopScreen>(); }),
              "UIScreen Testing::Screens::ShopScreen is not created");
    runtime.Frame();
    EXPECT_FALSE(old.Exists());
    journal.clear();
    ShopScreen& second = frame.Open<ShopScreen>();
    // A fresh screen, though the heap may hand it the old one's memory.
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(&frame.Get<ShopScreen>(), &second);
    EXPECT_EQ(journal[1], "ShopScreen.OnCreated");
    EXPECT_EQ(heardByOld, 0);
}

TEST_F(ScreenFrameTest, ParametersAreStoredBeforeTheOpenTestAndKeptAfterClose) {
    frame.Initialize(Settings(), nullptr);
    journal.clear();
    RewardScreen& reward = frame.Open<RewardScreen, int>(5);
    EXPECT_EQ(reward.Shown(), 5);
    frame.Open<RewardScreen, int>(9);
    EXPECT_TRUE(reward.IsOpened());
    EXPECT_EQ(reward.Shown(), 9);
    EXPECT_EQ(journal, (std::vector<std::string>{"RewardScreen.probe", "Reward.OnOpened 5"}));
    EXPECT_EQ(warnings,
              std::vector<std::string>{"UIScreen Testing::Screens::RewardScreen already opened"});
    frame.Close<RewardScreen>();
    EXPECT_EQ(reward.Shown(), 9);
}

TEST_F(ScreenFrameTest, ScreensOpenAndCloseThroughTheirAnimationsEvenWhenPaused) {
    frame.Initialize(Settings("popup"), nullptr);
    Time::SetTimeScale(0);  // a pause screen of a paused game
    HudScreen& popup = frame.Open<HudScreen>();
    SceneObject* panel = popup.GetSceneObject().Find("Panel");
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 0.5f);
    runtime.RunFrames(20);
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 1.0f);

    int closed = 0;
    Subscription s = popup.OnCloseEvent.Subscribe([&](UIScreen<>&) { ++closed; });
    popup.CloseAnimated();
    popup.CloseAnimated();  // a second tap while it goes is ignored
    runtime.RunFrames(3);
    EXPECT_TRUE(popup.IsOpened());
    EXPECT_LT(panel->GetComponent<Engine::UI::Image>()->color.a, 1.0f);
    runtime.RunFrames(20);
    EXPECT_FALSE(popup.IsOpened());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(warnings.empty());

    frame.Open<HudScreen>();  // the next open plays the open clip again from its start
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 0.5f);
}

}  // namespace
