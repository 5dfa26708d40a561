#include "src/toolbox/PlayerLoopExtensions.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Rollshot::Toolbox {

bool PlayerLoopExtensions::InsertAfter(Engine::FrameStep& system, const std::string& afterType,
                                       const Engine::FrameStep& newSystem, bool allowDuplicate,
                                       bool logModifications) {
    auto& children = system.children;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].type == afterType) {
            if (!allowDuplicate &&
                std::any_of(children.begin(), children.end(),
                            [&](const Engine::FrameStep& s) { return s.type == newSystem.type; })) {
                return false;
            }
            children.insert(children.begin() + static_cast<std::ptrdiff_t>(i) + 1, newSystem);
            if (logModifications) {
                if (system.type.empty()) {
                    Engine::Log::Info(
                        "[Teskor.Toolbox] Injecting '{}' subsystem after '{}' in Root "
                        "System List",
                        newSystem.type, afterType);
                } else {
                    Engine::Log::Info(
                        "[Teskor.Toolbox] Injecting '{}' subsystem after '{}' in '{}'",
                        newSystem.type, afterType, system.type);
                }
            }
            return true;
        }
        if (InsertAfter(children[i], afterType, newSystem, allowDuplicate, logModifications)) {
            return true;
        }
    }
    return false;
}

}  // namespace Rollshot::Toolbox
