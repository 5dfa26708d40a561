#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Rollshot::Composition {

class Startup;

// Creates the project context, once, from the resource template "ProjectContext", the first time
// a context asks, and keeps it across scene loads.
class ProjectInitializer {
public:
    static constexpr const char* ProjectFilename = "ProjectContext";

    static ProjectInitializer& Instance();

    // Makes sure the project context exists, then calls `onComplete` (if given). Throws
    // "Cannot find ProjectContext file in Resources" when there is no such template.
    void Initialize(const std::function<void()>& onComplete);
    // Forgets the project context if `context` is its object.
    void NotifyContextDestroyed(Engine::SceneObject& context);

    bool Initialized() const { return _initialized; }
    // The project context's root object, or null.
    Engine::SceneObject* ProjectContext() const { return _projectContext.Get(); }

private:
    friend class Startup;
    // A new initialiser: once, at start-up, before the first scene.
    static void ReloadInstance();

    bool _initialized = false;
    Engine::Weak<Engine::SceneObject> _projectContext;
};

}  // namespace Rollshot::Composition
