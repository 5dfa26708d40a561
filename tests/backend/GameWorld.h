#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "src/backend/ITermsDialogView.h"
#include "src/backend/LantrelWrapper.h"
#include "src/composition/ProjectContext.h"

namespace Testing {

// Answers the terms dialog from a script: each Present takes the next answer, or waits for one
// when the script is empty.
class ScriptedTermsView final : public Rollshot::Backend::ITermsDialogView {
public:
    std::deque<bool> answers;
    int presented = 0;

    void Present(int version, std::function<void(bool)> onDismissed) override;
    // Answers the dialog that is waiting; false when none is.
    bool Answer(bool accepted);
    bool Waiting() const { return static_cast<bool>(_waiting); }
    int lastVersion = 0;

private:
    std::function<void(bool)> _waiting;
};

// Writes backend.json in `dataDir` pointing the game at `url`.
void WriteBackendSettings(const std::filesystem::path& dataDir, const std::string& url,
                          const std::string& secret = "s3cr3t-for-tests-only");

// The whole game, headless, on the shipped content, with its data in `dataDir` and the terms
// answered by `terms`.
class GameWorld {
public:
    explicit GameWorld(const std::filesystem::path& dataDir);
    ~GameWorld();

    Engine::Runtime& Runtime() { return *_runtime; }
    ScriptedTermsView& Terms() { return *_terms; }
    // Loads the boot scene, as the game does without --scene.
    void Boot();
    // Runs frames until `done` holds; false if it did not within `wallSeconds` of real time.
    bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10);
    void RunFrames(int count);
    std::string SceneName();
    bool AtHome() { return SceneName() == "HomeScene"; }

    Rollshot::Composition::ProjectContext* Project();
    Rollshot::Backend::LantrelWrapper* Wrapper();

private:
    std::unique_ptr<Engine::Runtime> _runtime;
    std::shared_ptr<ScriptedTermsView> _terms;
};

}  // namespace Testing
