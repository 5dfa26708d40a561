#pragma once

namespace Engine {
class Runtime;
}

namespace Rollshot::Toolbox {

// The toolbox's part of the earliest start-up hook, run once before the first scene loads: the
// frame-loop hooks and the main-thread dispatch state.
class Startup {
public:
    static void Install(Engine::Runtime& runtime);
};

}  // namespace Rollshot::Toolbox
