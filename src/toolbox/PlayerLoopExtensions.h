#pragma once

#include <string>

#include "engine/core/FrameLoop.h"

namespace Rollshot::Toolbox {

class PlayerLoopExtensions {
public:
    // Inserts `newSystem` right after the first step of type `afterType` found depth first below
    // `system`. False when there is no such step, or when `allowDuplicate` is false and a sibling
    // of that step already has `newSystem`'s type (then nothing changes).
    static bool InsertAfter(Engine::FrameStep& system, const std::string& afterType,
                            const Engine::FrameStep& newSystem, bool allowDuplicate,
                            bool logModifications);
};

}  // namespace Rollshot::Toolbox
