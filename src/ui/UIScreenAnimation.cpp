/*
 * Plays the open clip whenever the component is enabled, and on request the close clip followed by
 * a callback. _closing guards against a second close while the first is playing.
 */
#include "src/ui/UIScreenAnimation.h"

#include "src/toolbox/AnimatorExtensions.h"

namespace Rollshot::UI {

void UIScreenAnimation::DeclareFields(Engine::FieldTable<UIScreenAnimation>& f) {
    f.Field("animator", &UIScreenAnimation::animator);
    f.Field("openClip", &UIScreenAnimation::openClip);
    f.Field("closeClip", &UIScreenAnimation::closeClip);
}

void UIScreenAnimation::OnEnable() {
    // Nothing clears the flag when the close clip ends; without this reset a reopened screen could
    // not be closed with animation again.
    _closing = false;
    if (animator && openClip) {
        StartRoutine(Toolbox::AnimatorExtensions::PlayClip(*animator, *openClip));
    }
}

// `then` is taken by value so that the routine holds its own copy while it waits.
Engine::Routine UIScreenAnimation::Close(std::function<void()> then) {
    co_await Toolbox::AnimatorExtensions::PlayClip(*animator, *closeClip);
    then();
}

void UIScreenAnimation::PlayCloseThen(std::function<void()> then) {
    if (_closing) {
        return;
    }
    if (!animator || !closeClip || !IsActiveAndEnabled()) {
        then();
        return;
    }
    _closing = true;
    StartRoutine(Close(std::move(then)));
}

}  // namespace Rollshot::UI
