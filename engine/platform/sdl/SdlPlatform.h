#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Platform.h"
#include "engine/platform/sdl/SdlInput.h"

struct SDL_Window;
union SDL_Event;
struct _SDL_GameController;

namespace Engine {

class FontLibrary;
class GlFrameTarget;
class GlRenderer;
class Input;

struct SdlPlatformOptions {
    std::string title = "Rollshot";
    // Window size in screen points (more pixels on high-DPI screens).
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // No window on screen (tools); everything else as usual.
    bool hidden = false;
    // Multisampling of the offscreen frame (0: none); lowered to what the device offers.
    int samples = 4;
    // Skips OpenGL ES and asks for desktop OpenGL 3.3 core at once (for checking that path).
    bool desktopGl = false;
};

// The desktop (and phone) platform: an SDL window with an OpenGL ES 3.0 context (desktop OpenGL
// 3.3 core where ES is missing), paced to the target frame rate, drawing the render world with
// the main camera; touch, mouse, keyboard and gamepad fed to the Input service; focus and the
// window's close button reported to the engine. The user interface (UiDrawList) is drawn over
// the scene, its text in the fonts of FontLibrary, whose metrics it installs as the engine's
// TextMetrics so that layout measures what is drawn.
//
// Create it before the runtime and hand it over:
//     auto platform = std::make_unique<SdlPlatform>(options);   // throws when there is no window
//     SdlPlatform& sdl = *platform;
//     Runtime runtime(std::move(platform));
//     sdl.SyncScreen();   // the screen size, before the first scene is built
//     ... run frames ...
//     sdl.SaveScreenshot("shot.png");   // the last frame drawn
// F1 toggles the debug view (DebugDraw).
class SdlPlatform final : public Platform {
public:
    // Throws std::runtime_error with SDL's reason when no window or context can be made.
    explicit SdlPlatform(SdlPlatformOptions options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    double BeginFrame(const TimeState& time) override;
    void PollInput(Runtime& engine) override;
    void Render(Runtime& engine) override;
    bool QuitRequested() const override { return _quitRequested; }
    bool IsHeadless() const override { return false; }

    // Sets Screen to the drawable size of the window and installs the text metrics (the running
    // engine's). PollInput does it every frame; call it once after creating the runtime so that
    // the first scene sees them.
    void SyncScreen();

    // Writes the last frame drawn as a PNG. Throws std::runtime_error
    // "cannot write screenshot FILE: REASON" when there is no frame or the file cannot be written.
    void SaveScreenshot(const std::filesystem::path& file) const;
    bool HasFrame() const { return _hasFrame; }

    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)".
    const std::string& GraphicsDescription() const { return _graphics; }
    bool IsGles() const { return _gles; }
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    SDL_Window* Window() const { return _window; }
    void* GlContext() const { return _context; }
    const GlRenderer& Renderer() const { return *_renderer; }
    FontLibrary& Fonts() const { return *_fonts; }

    // Sees every SDL event before the game (the debug console). Returning true keeps a press or
    // a move from the game; releases always reach it, so nothing stays held.
    void SetEventHook(std::function<bool(const SDL_Event&)> hook) { _eventHook = std::move(hook); }
    // Drawn into the frame after the scene and the debug view (the debug console).
    void SetOverlay(std::function<void()> overlay) { _overlay = std::move(overlay); }

private:
    void CreateWindowAndContext();
    void HandleEvent(const SDL_Event& e, Runtime& engine, Input& input);
    void UpdateLifecycle(Runtime& engine);
    void OpenGamepad(int deviceIndex);
    void CloseGamepad();
    void UpdateDrawableSize();
    void InstallTextMetrics();

    SdlPlatformOptions _options;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _gles = true;
    std::string _graphics;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<GlFrameTarget> _target;
    // Shared with the engine's TextMetrics, which may outlive the platform.
    std::shared_ptr<FontLibrary> _fonts;
    int _windowWidth = 0, _windowHeight = 0;
    int _drawableWidth = 0, _drawableHeight = 0;
    uint64_t _lastFrame = 0;
    bool _quitRequested = false;
    bool _hasFrame = false;
    bool _glErrorLogged = false;
    // Lifecycle as last reported.
    bool _focused = true, _minimized = false, _background = false;
    bool _reportedFocus = true, _reportedPause = false;
    _SDL_GameController* _gamepad = nullptr;
    int32_t _gamepadId = -1;
    SdlInput _input;
    std::function<bool(const SDL_Event&)> _eventHook;
    std::function<void()> _overlay;
};

namespace Sdl {
// The persistent data directory SDL gives the game ("Rollshot"/"Rollshot" under the user's data
// folder), created when missing. Throws std::runtime_error when SDL cannot give one.
std::filesystem::path PreferencePath();
}  // namespace Sdl

}  // namespace Engine
