#include <stdexcept>

#include "src/app/Window.h"

namespace Rollshot::App {

namespace {
constexpr const char* kNoWindow = "this build has no window; run it with --headless";
}

bool HasWindow() {
    return false;
}

std::unique_ptr<Engine::Platform> OpenWindow(const std::optional<WindowSize>&) {
    throw std::runtime_error(kNoWindow);
}

std::filesystem::path WindowDataDir() {
    throw std::runtime_error(kNoWindow);
}

void InstallWindowDevices(Engine::Platform&) {}

void SaveScreenshot(Engine::Platform&, const std::filesystem::path&) {
    throw std::runtime_error(kNoWindow);
}

}  // namespace Rollshot::App
