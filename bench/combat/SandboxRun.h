#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"

namespace Rollshot::Combat {
class ProjectileController;
class ProjectileManager;
}  // namespace Rollshot::Combat

namespace Bench {

// Makes the game's component types known, as the game does at start-up, with a project context
// of the benchmarks' own (a routine runner, as the game's provides).
void RegisterGameTypes();

// The game's content and the benchmarks' own (bench/content) copied next to a project context of
// its own, removed afterwards.
class ContentCopy {
public:
    ContentCopy();
    ~ContentCopy();
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;
    const std::filesystem::path& Path() const { return _dir; }

private:
    std::filesystem::path _dir;
};

// The sandbox with 600 projectiles of both sides in flight: as shots hit the walls and stop,
// TopUp launches new ones from around the arena so that 600 stay up. The hero is protected, so
// the run stays the same however long it lasts.
class SandboxRun {
public:
    explicit SandboxRun(std::unique_ptr<Engine::Platform> platform);
    SandboxRun(const SandboxRun&) = delete;
    SandboxRun& operator=(const SandboxRun&) = delete;

    void TopUp();
    // Frames until the pools of shots and effects, the contact records and the physics have
    // grown to what the run needs.
    void Warm(int frames = 3000);
    void Frame() {
        TopUp();
        _runtime.Frame();
    }
    Engine::Runtime& Runtime() { return _runtime; }
    int Launched() const { return _launched; }
    size_t InFlight() const;

private:
    ContentCopy _content;
    Engine::Runtime _runtime;
    Rollshot::Combat::ProjectileManager* _projectiles = nullptr;
    Rollshot::Combat::ProjectileController* _arrow = nullptr;
    Rollshot::Combat::ProjectileController* _orb = nullptr;
    int _launched = 0;
};

}  // namespace Bench
