#include "engine/platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/FontLibrary.h"
#include "engine/platform/sdl/GlFrameTarget.h"
#include "engine/platform/sdl/GlRenderer.h"
#include "engine/platform/sdl/SdlKeys.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#endif

namespace Engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The leak checker names a leak by the library it came from, which it cannot once SDL has
// unloaded that library at shutdown. In the sanitizer build, the system's GL and D-Bus libraries
// SDL loaded stay mapped until the process ends, so that the suppressions file can name them.
void KeepSystemLibrariesLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            for (std::string_view part :
                 {"libEGL", "libGL", "libgallium", "_dri.so", "libglapi", "libLLVM", "libdbus"}) {
                if (name.find(part) != std::string_view::npos) {
                    static_cast<std::vector<std::string>*>(out)->emplace_back(name);
                    break;
                }
            }
            return 0;
        },
        &names);
    for (const std::string& name : names) {
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
#else
void KeepSystemLibrariesLoaded() {}
#endif

}  // namespace

SdlPlatform::SdlPlatform(SdlPlatformOptions options)
    : _options(std::move(options)), _fonts(std::make_shared<FontLibrary>()) {
    // Touch and mouse stay apart: a finger is not also a mouse, nor the other way round.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Real pixels on high-DPI Windows screens too (other systems go by ALLOW_HIGHDPI).
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
    try {
        CreateWindowAndContext();
    } catch (...) {
        if (_context) {
            SDL_GL_DeleteContext(_context);
        }
        if (_window) {
            SDL_DestroyWindow(_window);
        }
        SDL_Quit();
        throw;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("no gamepad support: {}", SDL_GetError());
    }
}

SdlPlatform::~SdlPlatform() {
    CloseGamepad();
    // GL objects go while their context is still there.
    _renderer.reset();
    _target.reset();
    KeepSystemLibrariesLoaded();
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_Quit();
}

void SdlPlatform::CreateWindowAndContext() {
    struct Attempt {
        int profile, major, minor;
        const char* name;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
                                {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"}};
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= _options.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= _options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    std::string errors;
    for (const Attempt& a : attempts) {
        if (_options.desktopGl && a.profile == SDL_GL_CONTEXT_PROFILE_ES) {
            continue;
        }
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window =
            SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(_options.width, 1), std::max(_options.height, 1), flags);
        if (!_window) {
            errors += std::string(errors.empty() ? "" : "; ") + a.name + ": " + SDL_GetError();
            continue;
        }
        _context = SDL_GL_CreateContext(_window);
        if (!_context) {
            errors += std::string(errors.empty() ? "" : "; ") + a.name + ": " + SDL_GetError();
            SDL_DestroyWindow(_window);
            _window = nullptr;
            continue;
        }
        break;
    }
    if (!_context) {
        throw std::runtime_error("cannot open a window with OpenGL ES 3.0 or OpenGL 3.3: " +
                                 errors);
    }
    SDL_GL_MakeCurrent(_window, _context);
    _gles = !epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
    if (version < (_gles ? 30 : 33)) {
        throw std::runtime_error("the OpenGL context is version " + std::to_string(version / 10) +
                                 "." + std::to_string(version % 10) + ", too old");
    }
    _graphics = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " (" +
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")";
    if (SDL_GL_SetSwapInterval(_options.vsync ? 1 : 0) != 0 && _options.vsync) {
        Log::Warning("vsync is not available: {}", SDL_GetError());
    }
    _renderer = std::make_unique<GlRenderer>(_gles);
    _target = std::make_unique<GlFrameTarget>(_options.samples);
    UpdateDrawableSize();
    Log::Info("window {}x{} ({}x{} pixels), {}", _windowWidth, _windowHeight, _drawableWidth,
              _drawableHeight, _graphics);
}

void SdlPlatform::UpdateDrawableSize() {
    SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    _input.SetSizes(_windowWidth, _windowHeight, _drawableWidth, _drawableHeight);
}

void SdlPlatform::InstallTextMetrics() {
    UI::TextMetrics& metrics = UI::TextMetrics::Instance();
    if (metrics.measure) {
        return;
    }
    metrics.measure = [fonts = _fonts](std::string_view text, std::string_view font, float fontSize,
                                       float lineSpacing) {
        return fonts->Measure(text, font, fontSize, lineSpacing);
    };
}

void SdlPlatform::SyncScreen() {
    UpdateDrawableSize();
    if (!Runtime::CurrentOrNull()) {
        return;
    }
    InstallTextMetrics();
    if (_drawableWidth <= 0 || _drawableHeight <= 0) {
        return;
    }
    Screen::SetSize(_drawableWidth, _drawableHeight);
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &dpi, nullptr, nullptr) == 0 &&
        dpi > 0) {
        Screen::SetDpi(dpi);
    }
}

double SdlPlatform::BeginFrame(const TimeState& time) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (_minimized) {
        SDL_Delay(10);  // nothing is drawn: do not spin
    }
    uint64_t now = SDL_GetPerformanceCounter();
    if (time.targetFrameRate > 0 && _lastFrame) {
        double period = 1.0 / time.targetFrameRate;
        double elapsed = static_cast<double>(now - _lastFrame) / frequency;
        if (elapsed < period) {
            double wait = period - elapsed;
            if (wait > 0.002) {
                SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000.0));
            }
            // The last moment spun out for an even pace.
            while (static_cast<double>(SDL_GetPerformanceCounter() - _lastFrame) / frequency <
                   period) {
            }
            now = SDL_GetPerformanceCounter();
        }
    }
    double delta = _lastFrame
                       ? static_cast<double>(now - _lastFrame) / frequency
                       : (time.targetFrameRate > 0 ? 1.0 / time.targetFrameRate : 1.0 / 60.0);
    _lastFrame = now;
    return delta;
}

void SdlPlatform::PollInput(Runtime& engine) {
    Input& input = engine.Service<Input>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        bool release = e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONUP ||
                       e.type == SDL_FINGERUP || e.type == SDL_CONTROLLERBUTTONUP;
        bool lifecycle = e.type == SDL_QUIT || e.type == SDL_WINDOWEVENT ||
                         (e.type >= SDL_APP_TERMINATING && e.type <= SDL_APP_DIDENTERFOREGROUND);
        if (_eventHook && _eventHook(e) && !release && !lifecycle) {
            continue;
        }
        HandleEvent(e, engine, input);
    }
    UpdateLifecycle(engine);
    SyncScreen();
}

void SdlPlatform::HandleEvent(const SDL_Event& e, Runtime& engine, Input& input) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F1) {
        DebugDraw::Instance().Toggle();
    }
    if (_input.Translate(e, input)) {
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            _quitRequested = true;
            engine.Quit();
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            _background = true;
            input.ReleaseAll();
            _input.Reset();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _background = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    _quitRequested = true;
                    engine.Quit();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    input.ReleaseAll();
                    _input.Reset();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimized = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimized = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!_gamepad) {
                OpenGamepad(e.cdevice.which);
                input.SetGamepadConnected(_gamepad != nullptr);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (_gamepad && e.cdevice.which == _gamepadId) {
                CloseGamepad();
                input.SetGamepadConnected(false);
                input.SetGamepadLeftStick({});
            }
            break;
        default:
            break;
    }
}

void SdlPlatform::UpdateLifecycle(Runtime& engine) {
    bool focus = _focused && !_background;
    bool paused = !focus || _minimized;
    // Losing: focus first, then pause; coming back: the other way round.
    if (!focus && _reportedFocus) {
        _reportedFocus = false;
        engine.NotifyFocus(false);
    }
    if (paused != _reportedPause) {
        _reportedPause = paused;
        engine.NotifyPause(paused);
    }
    if (focus && !_reportedFocus) {
        _reportedFocus = true;
        engine.NotifyFocus(true);
    }
}

void SdlPlatform::OpenGamepad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    _gamepad = SDL_GameControllerOpen(deviceIndex);
    if (!_gamepad) {
        Log::Warning("cannot open gamepad {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    _gamepadId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(_gamepad));
    _input.SetGamepad(_gamepadId);
}

void SdlPlatform::CloseGamepad() {
    if (_gamepad) {
        SDL_GameControllerClose(_gamepad);
        _gamepad = nullptr;
        _gamepadId = -1;
        _input.SetGamepad(-1);
    }
}

void SdlPlatform::Render(Runtime& engine) {
    UpdateDrawableSize();
    if (_minimized || _drawableWidth <= 0 || _drawableHeight <= 0) {
        return;
    }
    if (!_target->Resize(_drawableWidth, _drawableHeight)) {
        if (!_glErrorLogged) {
            _glErrorLogged = true;
            Log::Error("cannot make the offscreen frame of {}x{} pixels", _drawableWidth,
                       _drawableHeight);
        }
        return;
    }
    _target->BeginDrawing();
    _renderer->Draw(RenderWorld::Instance(), Camera::Main(), engine.FindService<DebugDraw>(),
                    _drawableWidth, _drawableHeight);
    InstallTextMetrics();
    UI::UiDrawList& ui = UI::UiDrawList::Instance();
    ui.Collect();
    _renderer->DrawUi(ui, *_fonts, _drawableWidth, _drawableHeight);
    if (_overlay) {
        try {
            _overlay();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    _target->Present(_drawableWidth, _drawableHeight);
    if (GLenum error = glGetError(); error != GL_NO_ERROR && !_glErrorLogged) {
        _glErrorLogged = true;  // once: a broken driver would say it every frame
        Log::Error("OpenGL error 0x{:04x} while drawing a frame", error);
    }
    SDL_GL_SwapWindow(_window);
    _hasFrame = true;
}

void SdlPlatform::SaveScreenshot(const std::filesystem::path& file) const {
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("cannot write screenshot " + file.string() + ": " + why);
    };
    if (!_hasFrame) {
        fail("no frame has been drawn");
    }
    std::vector<uint8_t> pixels;
    if (!_target->ReadPixels(pixels)) {
        fail("the frame cannot be read back");
    }
    int w = _target->Width(), h = _target->Height();
    if (!stbi_write_png(file.string().c_str(), w, h, 4, pixels.data(), w * 4)) {
        fail("the file cannot be written");
    }
}

namespace Sdl {

std::filesystem::path PreferencePath() {
    char* path = SDL_GetPrefPath("Rollshot", "Rollshot");
    if (!path) {
        throw std::runtime_error(std::string("no persistent data directory: ") + SDL_GetError());
    }
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

}  // namespace Sdl

}  // namespace Engine
