/*
 * Builds the project context from its template on the first request and keeps it across scene
 * loads. One static slot holds the initialiser; Initialize sets the flag and the weak reference,
 * and NotifyContextDestroyed clears both, so the next Initialize builds the context again.
 */
#include "src/composition/ProjectInitializer.h"

#include <memory>
#include <stdexcept>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"

namespace Rollshot::Composition {
namespace {
std::unique_ptr<ProjectInitializer>& Slot() {
    static std::unique_ptr<ProjectInitializer> instance;
    return instance;
}

Engine::SceneObject* FindProjectTemplate() {
    auto* assets = Engine::Runtime::Instance().FindService<Engine::AssetDatabase>();
    return assets ? assets->FindResource(ProjectInitializer::ProjectFilename) : nullptr;
}
}  // namespace

ProjectInitializer& ProjectInitializer::Instance() {
    if (!Slot()) {
        ReloadInstance();
    }
    return *Slot();
}

// Destroys the previous initialiser, so references obtained earlier from Instance() dangle.
void ProjectInitializer::ReloadInstance() {
    Slot() = std::make_unique<ProjectInitializer>();
}

void ProjectInitializer::Initialize(const std::function<void()>& onComplete) {
    if (!_initialized) {
        Engine::SceneObject* projectTemplate = FindProjectTemplate();
        if (!projectTemplate) {
            throw std::runtime_error("Cannot find ProjectContext file in Resources");
        }
        // Set first: the project context's own context runs Initialize while it is created.
        _initialized = true;
        Engine::Runtime& runtime = Engine::Runtime::Instance();
        Engine::SceneObject* instance = nullptr;
        // Without the reset, a failed creation would make later calls report completion with no
        // context behind them.
        try {
            instance = &runtime.Instantiate(*projectTemplate);
        } catch (...) {
            _initialized = false;
            throw;
        }
        _projectContext.Reset(instance);
        runtime.DontDestroyOnLoad(*instance);
    }
    // Runs on each call, including one nested inside Instantiate, when _projectContext is not yet
    // set.
    if (onComplete) {
        onComplete();
    }
}

void ProjectInitializer::NotifyContextDestroyed(Engine::SceneObject& context) {
    if (_projectContext.Raw() == &context && _projectContext.Exists()) {
        _projectContext.Reset();
        _initialized = false;
    }
}

}  // namespace Rollshot::Composition
