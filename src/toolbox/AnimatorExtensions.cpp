#include "src/toolbox/AnimatorExtensions.h"

#include <memory>

namespace Rollshot::Toolbox {

Engine::Routine AnimatorExtensions::PlayClip(Engine::Animator& animator,
                                             const Engine::AnimationClip& clip) {
    std::shared_ptr<Engine::ClipPlayback> playback = animator.PlayClipDirect(clip);
    while (playback->IsAlive() && playback->Time() < clip.Length()) {
        co_await Engine::NextFrame{};
    }
    playback->Destroy();
}

}  // namespace Rollshot::Toolbox
