/*
 * Inserts and removes steps in a FrameStep tree by type name, using recursive searches that
 * compare a step before looking into its children.
 */
#pragma once

#include <string>

#include "engine/core/FrameLoop.h"

namespace Engine::AudioDetail {

// Puts `step` right after the first step of type `after` (depth first), or at the end.
inline void InsertStepAfter(FrameStep& root, const std::string& after, FrameStep step) {
    struct Walk {
        // True ends the search at each level above, so the step is moved from once. False means
        // the step was not touched, which lets the caller still append it at the end of the root.
        static bool Insert(FrameStep& parent, const std::string& after, FrameStep& step) {
            for (size_t i = 0; i < parent.children.size(); ++i) {
                if (parent.children[i].type == after) {
                    parent.children.insert(parent.children.begin() + static_cast<long>(i) + 1,
                                           std::move(step));
                    return true;
                }
                if (Insert(parent.children[i], after, step)) {
                    return true;
                }
            }
            return false;
        }
    };
    if (!Walk::Insert(root, after, step)) {
        root.children.push_back(std::move(step));
    }
}

// Erasing shifts the later elements down, so the loop over this list ends at its first match
// instead of going on with a stale index.
inline void RemoveStep(FrameStep& parent, const std::string& type) {
    for (size_t i = 0; i < parent.children.size(); ++i) {
        if (parent.children[i].type == type) {
            parent.children.erase(parent.children.begin() + static_cast<long>(i));
            return;
        }
        RemoveStep(parent.children[i], type);
    }
}

}  // namespace Engine::AudioDetail
