#pragma once

#include "src/app/GameTypes.h"
#include "src/app/Options.h"

namespace Engine {
class Runtime;
}

namespace Rollshot::App {

// The work of the earliest start-up hook, before the first scene loads.
void InstallStartupHooks(Engine::Runtime& runtime);
// Runs the game as the command line asks; returns the process's exit code.
int RunGame(const Options& options);

}  // namespace Rollshot::App
