#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Runtime.h"
#include "engine/platform/sdl/DebugConsoleView.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/audio/OpenAlAudioDriver.h"
#include "engine/platform/sdl/audio/SdlHapticsDriver.h"
#include "src/app/Window.h"

namespace Rollshot::App {

bool HasWindow() {
    return true;
}

std::unique_ptr<Engine::Platform> OpenWindow(const std::optional<WindowSize>& size) {
    Engine::SdlPlatformOptions options;
    if (size) {
        options.width = size->width;
        options.height = size->height;
    }
    return std::make_unique<Engine::SdlPlatform>(options);
}

std::filesystem::path WindowDataDir() {
    return Engine::Sdl::PreferencePath();
}

void InstallWindowDevices(Engine::Platform& window) {
    auto& sdl = static_cast<Engine::SdlPlatform&>(window);
    sdl.SyncScreen();
    // A service, so that it goes before the window and its GL context do.
    Engine::Runtime::Instance().SetService(std::make_shared<Engine::DebugConsoleView>(sdl));
    Engine::AudioSystem::Instance().SetDriver(Engine::CreateDesktopAudioDriver());
    Engine::Haptics::Instance().SetDriver(std::make_unique<Engine::SdlHapticsDriver>());
}

void SaveScreenshot(Engine::Platform& window, const std::filesystem::path& file) {
    static_cast<Engine::SdlPlatform&>(window).SaveScreenshot(file);
}

}  // namespace Rollshot::App
