#include "src/toolbox/AnimatorExtensions.h"

#include <memory>

namespace Rollshot::Toolbox {
namespace {

// Ends the playback however the routine ends: run out, or stopped with its owner.
struct PlaybackRelease {
    std::shared_ptr<Engine::ClipPlayback> playback;
    ~PlaybackRelease() { playback->Destroy(); }
};

}  // namespace

Engine::Routine AnimatorExtensions::PlayClip(Engine::Animator& animator,
                                             const Engine::AnimationClip& clip) {
    PlaybackRelease release{animator.PlayClipDirect(clip)};
    while (release.playback->IsAlive() && release.playback->Time() < clip.Length()) {
        co_await Engine::NextFrame{};
    }
}

}  // namespace Rollshot::Toolbox
