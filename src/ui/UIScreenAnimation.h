#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"

namespace Rollshot::UI {

// How a screen comes and goes: `openClip` plays on `animator` every time the screen's object is
// activated (its open), and `closeClip` before a UIScreen::CloseAnimated() closes it. Both play
// outside the animator's states; give the animator the unscaled update mode so that screens of a
// paused game still move. Missing clips mean no animation. The open clip should set everything
// the close clip changes (a fade back in), since the next open starts from where closing left.
class UIScreenAnimation : public Engine::Component {
public:
    Engine::Animator* animator = nullptr;
    const Engine::AnimationClip* openClip = nullptr;
    const Engine::AnimationClip* closeClip = nullptr;

    static void DeclareFields(Engine::FieldTable<UIScreenAnimation>& f);

    // Plays the close clip and then runs `then` (at once without a clip). A second call while
    // closing is ignored.
    void PlayCloseThen(std::function<void()> then);
    bool IsClosing() const { return _closing; }

    void OnEnable() override;

private:
    Engine::Routine Close(std::function<void()> then);
    bool _closing = false;
};

}  // namespace Rollshot::UI
