/*
 * Drives the whole game headless for the backend tests. The constructor readies a runtime and puts
 * a scripted terms view in it before Boot loads a scene, so settings for a data directory belong
 * on disk first. RunUntil and RunFrames then advance the game, while the view answers dialogs from
 * its queue or holds the callback for Answer.
 */
#include "tests/backend/GameWorld.h"

#include <chrono>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "src/app/Game.h"
#include "src/composition/ProjectInitializer.h"

namespace Testing {

void ScriptedTermsView::Present(int version, std::function<void(bool)> onDismissed) {
    ++presented;
    lastVersion = version;
    if (answers.empty()) {
        _waiting = std::move(onDismissed);
        return;
    }
    bool answer = answers.front();
    // Popped before the callback runs, so a callback that presents the dialog again takes the next
    // answer and not this one twice.
    answers.pop_front();
    onDismissed(answer);
}

bool ScriptedTermsView::Answer(bool accepted) {
    if (!_waiting) {
        return false;
    }
    // Emptied before the call, so a callback that presents the dialog again can store a new one
    // without its being cleared afterwards.
    auto callback = std::move(_waiting);
    _waiting = nullptr;
    callback(accepted);
    return true;
}

void WriteBackendSettings(const std::filesystem::path& dataDir, const std::string& url,
                          const std::string& secret) {
    std::filesystem::create_directories(dataDir);
    nlohmann::json json = {{"environment", "Development"},
                           {"development_url", url},
                           {"client_id", "test-client"},
                           {"client_secret", secret}};
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(dataDir / "backend.json") << json.dump();
}

GameWorld::GameWorld(const std::filesystem::path& dataDir)
    : _runtime(std::make_unique<Engine::Runtime>()), _terms(std::make_shared<ScriptedTermsView>()) {
    _runtime->SetPersistentDataPath(dataDir);
    Rollshot::App::RegisterGameTypes();
    const char* assets = std::getenv("ROLLSHOT_ASSETS");
    Engine::AssetDatabase::Install(*_runtime, assets ? assets : "assets");
    Rollshot::App::InstallStartupHooks(*_runtime);
    _runtime->SetService<Rollshot::Backend::ITermsDialogView>(_terms);
}

GameWorld::~GameWorld() {
    _runtime->Quit();
}

void GameWorld::Boot() {
    _runtime->LoadSceneNow("Boot");
}

// Checks `done` before the clock, so a condition that already holds succeeds without running a
// frame, even with a limit of zero.
bool GameWorld::RunUntil(const std::function<bool()>& done, double wallSeconds) {
    auto giveUp = std::chrono::steady_clock::now() +
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(wallSeconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        _runtime->Frame();
        // Headless frames take no time; give the network thread room.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void GameWorld::RunFrames(int count) {
    _runtime->RunFrames(count);
}

std::string GameWorld::SceneName() {
    return _runtime->ActiveScene().Name();
}

Rollshot::Composition::ProjectContext* GameWorld::Project() {
    // Null until a project context exists, which callers have to expect before Boot.
    Engine::SceneObject* project =
        Rollshot::Composition::ProjectInitializer::Instance().ProjectContext();
    return project ? project->GetComponent<Rollshot::Composition::ProjectContext>() : nullptr;
}

Rollshot::Backend::LantrelWrapper* GameWorld::Wrapper() {
    Engine::SceneObject* project =
        Rollshot::Composition::ProjectInitializer::Instance().ProjectContext();
    return project ? project->GetComponent<Rollshot::Backend::LantrelWrapper>() : nullptr;
}

}  // namespace Testing
