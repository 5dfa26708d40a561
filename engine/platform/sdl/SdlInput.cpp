#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlKeys.h"

namespace Engine {
namespace {

std::optional<int> MousePointer(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return Input::MousePointerId;
        case SDL_BUTTON_RIGHT:
            return -2;
        case SDL_BUTTON_MIDDLE:
            return -3;
        default:
            return std::nullopt;
    }
}

float Axis(int16_t value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    _windowWidth = std::max(windowWidth, 1);
    _windowHeight = std::max(windowHeight, 1);
    _drawableWidth = std::max(drawableWidth, 1);
    _drawableHeight = std::max(drawableHeight, 1);
}

void SdlInput::SetGamepad(int32_t instanceId) {
    _gamepad = instanceId;
    _stickX = _stickY = 0;
}

void SdlInput::Reset() {
    _fingers.clear();
    _stickX = _stickY = 0;
}

float SdlInput::PixelX(float windowX) const {
    return windowX * static_cast<float>(_drawableWidth) / static_cast<float>(_windowWidth);
}

float SdlInput::PixelY(float windowY) const {
    // SDL counts from the top; screen positions count from the bottom.
    return static_cast<float>(_drawableHeight) -
           windowY * static_cast<float>(_drawableHeight) / static_cast<float>(_windowHeight);
}

bool SdlInput::Translate(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) {
                input.KeyDown(Sdl::KeyFromScancode(e.key.keysym.scancode));
            }
            return true;
        case SDL_KEYUP:
            input.KeyUp(Sdl::KeyFromScancode(e.key.keysym.scancode));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events SDL makes up from touches would count every finger twice.
            if (e.button.which != SDL_TOUCH_MOUSEID) {
                if (auto id = MousePointer(e.button.button)) {
                    Vec2 p{PixelX(static_cast<float>(e.button.x)),
                           PixelY(static_cast<float>(e.button.y))};
                    if (e.type == SDL_MOUSEBUTTONDOWN) {
                        input.PointerDown(*id, p);
                    } else {
                        input.PointerUp(*id, p);
                    }
                }
            }
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                Vec2 p{PixelX(static_cast<float>(e.motion.x)),
                       PixelY(static_cast<float>(e.motion.y))};
                input.SetMousePosition(p);
                const std::pair<Uint32, int> held[] = {{SDL_BUTTON_LMASK, Input::MousePointerId},
                                                       {SDL_BUTTON_RMASK, -2},
                                                       {SDL_BUTTON_MMASK, -3}};
                for (auto [mask, id] : held) {
                    if (e.motion.state & mask) {
                        input.PointerMove(id, p);
                    }
                }
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions come as fractions of the window.
            Vec2 p{e.tfinger.x * static_cast<float>(_drawableWidth),
                   (1.0f - e.tfinger.y) * static_cast<float>(_drawableHeight)};
            auto it = _fingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (it == _fingers.end()) {
                    int id = 0;
                    while (std::any_of(_fingers.begin(), _fingers.end(),
                                       [id](const auto& f) { return f.second == id; })) {
                        ++id;
                    }
                    it = _fingers.emplace(e.tfinger.fingerId, id).first;
                }
                input.PointerDown(it->second, p);
            } else if (it != _fingers.end()) {
                if (e.type == SDL_FINGERMOTION) {
                    input.PointerMove(it->second, p);
                } else {
                    input.PointerUp(it->second, p);
                    _fingers.erase(it);
                }
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.which == _gamepad) {
                if (auto b = Sdl::ButtonFromSdl(e.cbutton.button)) {
                    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                        input.GamepadButtonDown(*b);
                    } else {
                        input.GamepadButtonUp(*b);
                    }
                }
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which == _gamepad) {
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    _stickX = Axis(e.caxis.value);
                } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    _stickY = -Axis(e.caxis.value);  // SDL's y grows downwards
                }
                input.SetGamepadLeftStick({_stickX, _stickY});
            }
            return true;
        default:
            return false;
    }
}

}  // namespace Engine
