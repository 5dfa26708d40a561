#pragma once

#include <optional>

#include "engine/input/Input.h"

namespace Engine::Sdl {

// Our key for an SDL scancode (Key::Unknown for keys the game does not know).
Key KeyFromScancode(int scancode);
// Our button for an SDL game controller button.
std::optional<GamepadButton> ButtonFromSdl(int button);

}  // namespace Engine::Sdl
