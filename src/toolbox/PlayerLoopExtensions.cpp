/*
 * Inserts a step through the engine's frame loop, which returns the parent it was placed under,
 * and reduces that to a bool with an optional log line.
 */
#include "src/toolbox/PlayerLoopExtensions.h"

#include "engine/core/Log.h"

namespace Rollshot::Toolbox {

bool PlayerLoopExtensions::InsertAfter(Engine::FrameStep& system, const std::string& afterType,
                                       const Engine::FrameStep& newSystem, bool allowDuplicate,
                                       bool logModifications) {
    const Engine::FrameStep* parent = Engine::FrameLoop::InsertAfter(
        system, afterType, Engine::FrameStep(newSystem), allowDuplicate);
    // Null means the tree was left as it was, so nothing is logged.
    if (parent == nullptr) {
        return false;
    }
    if (logModifications) {
        // A parent with an empty type has no name to print, so the message names the root list
        // instead.
        if (parent->type.empty()) {
            Engine::Log::Info(
                "[Teskor.Toolbox] Injecting '{}' subsystem after '{}' in Root System List",
                newSystem.type, afterType);
        } else {
            Engine::Log::Info("[Teskor.Toolbox] Injecting '{}' subsystem after '{}' in '{}'",
                              newSystem.type, afterType, parent->type);
        }
    }
    return true;
}

}  // namespace Rollshot::Toolbox
