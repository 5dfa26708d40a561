/*
 * Window and app events pushed into SDL's own queue come out as engine lifecycle callbacks, which
 * these tests record as words in one vector. The fixture builds the runtime on a hidden window,
 * subscribes, then runs and discards one frame. Each test pushes events and calls Frame, since
 * nothing is recorded until a frame handles the queue. Comparing the whole vector checks order as
 * well as content.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace {

// A real SDL window, off screen, whose window-manager events the test sends itself: what a
// phone or a desktop does to the app must reach the engine's lifecycle events in order.
class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the platform is built, because SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            Engine::SdlPlatformOptions options;
            options.hidden = true;
            options.vsync = false;
            auto platform = std::make_unique<Engine::SdlPlatform>(options);
            // Taken before the move: the runtime owns the platform afterwards, and this pointer is
            // good only while the runtime lives.
            sdl = platform.get();
            runtime = std::make_unique<Engine::Runtime>(std::move(platform));
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen window on this machine: " << e.what();
        }
        focus = runtime->ApplicationFocus.Subscribe(
            [this](bool focused) { events.push_back(focused ? "focus" : "focus lost"); });
        pause = runtime->ApplicationPause.Subscribe(
            [this](bool paused) { events.push_back(paused ? "pause" : "resume"); });
        quit = runtime->ApplicationQuit.Subscribe([this] { events.push_back("quit"); });
        runtime->Frame();
        events.clear();
    }

    void Send(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = SDL_GetWindowID(sdl->Window());
        SDL_PushEvent(&e);
    }

    Engine::SdlPlatform* sdl = nullptr;
    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<std::string> events;
    // Declared after the runtime and the vector, so the subscriptions are destroyed before either.
    Engine::Subscription focus, pause, quit;
};

TEST_F(AppLifecycleTest, LosingFocusPausesAndRegainingItResumes) {
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    runtime->Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"focus lost", "pause"}));
    events.clear();
    runtime->Frame();
    EXPECT_TRUE(events.empty()) << "reported once";
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    runtime->Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"resume", "focus"}));
}

TEST_F(AppLifecycleTest, MinimisingPausesAndClosingQuits) {
    Send(SDL_WINDOWEVENT_MINIMIZED);
    runtime->Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"pause"}));
    Send(SDL_WINDOWEVENT_RESTORED);
    runtime->Frame();
    Send(SDL_WINDOWEVENT_CLOSE);
    runtime->Frame();
    // The list was not cleared after the first check, so it still begins with that pause.
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(runtime->QuitRequested());
}

TEST_F(AppLifecycleTest, GoingToTheBackgroundPauses) {
    SDL_Event e{};
    e.type = SDL_APP_DIDENTERBACKGROUND;
    SDL_PushEvent(&e);
    runtime->Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"focus lost", "pause"}));
}

}  // namespace
