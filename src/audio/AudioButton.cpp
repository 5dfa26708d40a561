#include "src/audio/AudioButton.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "src/audio/IClickable.h"

namespace Rollshot::Audio {

void AudioButton::DeclareFields(Engine::FieldTable<AudioButton>& f) {
    f.Field("clickAudioData", &AudioButton::clickAudioData);
}

void AudioButton::OnCreate() {
    IClickable* button = GetComponent<IClickable>();
    if (!button) {
        Engine::Log::Warning("AudioButton on {} has no button to listen to",
                             GetSceneObject().Name());
        return;
    }
    _clickSubscription = button->OnClick().Subscribe([this] { OnClick(); });
}

void AudioButton::OnClick() const {
    if (clickAudioData) {
        clickAudioData->Play();
    }
}

}  // namespace Rollshot::Audio
