#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Rollshot::Audio {

// One pooled player: an audio source, and an event raised on every frame on which that source
// is not playing (the AudioManager takes the controller back on the first of them).
class AudioController : public Engine::Component {
public:
    Engine::Event<AudioController&> OnComplete;

    // Added at creation (or at first use, for a controller made while a scene is being built).
    Engine::AudioSource& AudioSource() const;

    void OnCreate() override;
    void Update() override;

private:
    mutable Engine::AudioSource* _audioSource = nullptr;
};

}  // namespace Rollshot::Audio
