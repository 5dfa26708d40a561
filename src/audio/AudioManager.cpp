#include "src/audio/AudioManager.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace Rollshot::Audio {

Engine::Weak<AudioManager> AudioManager::_instance;

AudioManager& AudioManager::Instance() {
    if (AudioManager* live = _instance.Get()) {
        return *live;
    }
    Engine::Runtime& runtime = Engine::Runtime::Instance();
    Engine::SceneObject& object = runtime.CreateObject("AudioManager");
    AudioManager& manager = object.AddComponent<AudioManager>();
    _instance.Reset(&manager);
    runtime.DontDestroyOnLoad(object);
    manager.Initialize();
    return manager;
}

void AudioManager::Initialize() {
    Engine::Runtime& runtime = Engine::Runtime::Instance();
    Engine::SceneObject& prefab = runtime.CreateObject("AudioControllerPrefab");
    _audioControllerPrefab = &prefab.AddComponent<AudioController>();
    prefab.GetTransform().SetParent(&GetTransform(), false);

    if (!_pool) {
        _pool = std::make_unique<Toolbox::GenericPool<AudioController*>>(
            [this] {
                Engine::Runtime& rt = Engine::Runtime::Instance();
                AudioController& controller = rt.Instantiate(*_audioControllerPrefab);
                rt.DontDestroyOnLoad(controller.GetSceneObject());
                // Subscribed once for the controller's life, so that a play allocates nothing.
                _completeSubscriptions.push_back(controller.OnComplete.Subscribe(
                    [this](AudioController& completed) { OnAudioComplete(completed); }));
                return &controller;
            },
            nullptr,
            // An idle controller is switched off, so it neither plays nor reports completing.
            [](AudioController* idle) { idle->GetSceneObject().SetActive(false); });
    }
    _pool->ClearPool();
    _loopedAudio.clear();
}

void AudioManager::Play(const AudioData& audioData) {
    AudioController* controller = _pool->Get();
    controller->GetSceneObject().SetActive(true);

    // Not the simulation's source: whether a sound plays must not change the run.
    Engine::Random& random = Engine::Random::Cosmetic();
    const auto& clips = audioData.Clips();
    // An asset without clips fails here; the controller, not playing, comes back next frame.
    const Engine::AudioClip* clip =
        clips.at(static_cast<size_t>(random.Range(static_cast<int>(clips.size()))));

    float volume = audioData.Volume();
    if (audioData.RandomizeVolume()) {
        volume = random.Range(audioData.Volume(), audioData.MaxVolume());
    }
    float pitch = audioData.Pitch();
    if (audioData.RandomizePitch()) {
        pitch = random.Range(audioData.Pitch(), audioData.MaxPitch());
    }

    Engine::AudioSource& source = controller->AudioSource();
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.SetClip(clip);
    source.SetMixerGroup(audioData.MixerChannel());
    source.SetLoop(audioData.Looped());
    source.Play();

    if (audioData.Looped()) {
        _loopedAudio[&audioData].push_back(controller);
    }
}

void AudioManager::OnAudioComplete(AudioController& audioController) {
    _pool->Pool(&audioController);
}

void AudioManager::Stop(const AudioData& audioData) {
    auto it = _loopedAudio.find(&audioData);
    if (it == _loopedAudio.end()) {
        return;
    }
    for (AudioController* controller : it->second) {
        controller->AudioSource().Stop();
    }
    it->second.clear();
}

size_t AudioManager::LoopedCount(const AudioData& audioData) const {
    auto it = _loopedAudio.find(&audioData);
    return it == _loopedAudio.end() ? 0 : it->second.size();
}

void AudioManager::OnDestroy() {
    if (_instance.Raw() == this) {
        _instance.Reset();
    }
    _completeSubscriptions.clear();
}

}  // namespace Rollshot::Audio
