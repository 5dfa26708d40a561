#pragma once

#include "engine/core/Routine.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"

namespace Rollshot::Toolbox {

class AnimatorExtensions {
public:
    // A routine for the caller to start: plays `clip` once on `animator` outside its state
    // machine, suspending a frame at a time until the clip's length has played, then lets the
    // animator go back to its states. The pose of the last frame played stays. A clip of length
    // 0 poses its start and ends at once. If the animator goes away first, the routine ends; if
    // the routine is stopped, the playback ends with it.
    static Engine::Routine PlayClip(Engine::Animator& animator, const Engine::AnimationClip& clip);
};

}  // namespace Rollshot::Toolbox
