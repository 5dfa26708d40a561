#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "src/app/Options.h"

namespace Engine {
class Platform;
}

namespace Rollshot::App {

// The window the game draws into, where this build has one (a build for a phone's core alone, or
// for a machine without SDL, runs headless only).
bool HasWindow();
// Opens the window (of `size`, or a phone's portrait screen); throws with a message a player can
// read when it cannot.
std::unique_ptr<Engine::Platform> OpenWindow(const std::optional<WindowSize>& size);
// Where a windowed game keeps its progress: the platform's own place for the app's data.
std::filesystem::path WindowDataDir();
// Sizes the screen and puts the real audio and haptics devices behind the window.
void InstallWindowDevices(Engine::Platform& window);
// Writes the window's last frame as a PNG.
void SaveScreenshot(Engine::Platform& window, const std::filesystem::path& file);

}  // namespace Rollshot::App
