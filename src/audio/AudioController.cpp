#include "src/audio/AudioController.h"

#include "engine/core/SceneObject.h"

namespace Rollshot::Audio {

void AudioController::OnCreate() {
    AudioSource();
}

Engine::AudioSource& AudioController::AudioSource() const {
    if (!_audioSource) {
        // A copy of the controller template already carries the template's source.
        _audioSource = GetComponent<Engine::AudioSource>();
        if (!_audioSource) {
            _audioSource = &GetSceneObject().AddComponent<Engine::AudioSource>();
        }
    }
    return *_audioSource;
}

void AudioController::Update() {
    if (_audioSource && !_audioSource->IsPlaying()) {
        OnComplete.Raise(*this);
    }
}

}  // namespace Rollshot::Audio
