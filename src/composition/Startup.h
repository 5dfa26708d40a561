#pragma once

namespace Engine {
class Runtime;
}

namespace Rollshot::Composition {

// The earliest start-up hook, run once before the first scene loads: a new, empty injector
// container, a new project initialiser, the toolbox's frame-loop hooks and main-thread dispatch.
class Startup {
public:
    static void Install(Engine::Runtime& runtime);
    // Makes the library's components known to content: AutoBinder, AutoInjector, RoutineRunner.
    static void RegisterTypes();
};

}  // namespace Rollshot::Composition
