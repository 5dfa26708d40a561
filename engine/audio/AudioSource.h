#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDriver.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSystem;

// Plays one clip at a time through the engine's audio driver, routed through a mixer group.
// Authored fields: "clip" ("@audio/shot"), "volume" (0..1), "pitch" (playback speed: a clip
// plays for its length divided by it), "loop", "mixerGroup" ("@audio/mixer/sfx"),
// "playOnAwake". Disabling the source or its object stops it.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    static void DeclareFields(FieldTable<AudioSource>& f);

    const AudioClip* Clip() const { return _clip; }
    // Takes effect at the next Play.
    void SetClip(const AudioClip* clip) { _clip = clip; }
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    const AudioMixerGroup* MixerGroup() const { return _mixerGroup; }
    void SetMixerGroup(const AudioMixerGroup* group);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Plays the clip from its start. Needs an active, enabled source with a clip.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip.
    float Time() const;
    // The volume heard: own volume times the mixer groups'.
    float EffectiveVolume() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    VoiceParams Params() const;
    void PushParams();
    void ReleaseVoice();

    const AudioClip* _clip = nullptr;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    const AudioMixerGroup* _mixerGroup = nullptr;
    bool _playOnAwake = false;

    AudioSystem* _system = nullptr;
    AudioDriver::Voice _voice = 0;
    VoiceParams _pushed;
};

}  // namespace Engine
