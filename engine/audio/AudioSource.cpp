/*
 * Plays one clip at a time through a driver voice that the source owns. The voice is created by
 * the first Play that needs it, survives Stop and disabling, and goes back to the driver when the
 * source is destroyed. Setters store their value and push the combined parameters to the voice if
 * there is one; otherwise the next Play picks them up.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

AudioSource::~AudioSource() {
    ReleaseVoice();
}

void AudioSource::DeclareFields(FieldTable<AudioSource>& f) {
    f.Field("clip", &AudioSource::_clip);
    f.Field("volume", &AudioSource::_volume);
    f.Field("pitch", &AudioSource::_pitch);
    f.Field("loop", &AudioSource::_loop);
    f.Field("mixerGroup", &AudioSource::_mixerGroup);
    f.Field("playOnAwake", &AudioSource::_playOnAwake);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    PushParams();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch;
    PushParams();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    PushParams();
}

void AudioSource::SetMixerGroup(const AudioMixerGroup* group) {
    _mixerGroup = group;
    PushParams();
}

float AudioSource::EffectiveVolume() const {
    // Clamped again because the authored field is declared without a range and does not pass
    // through SetVolume. A source at 0.5 in a group at 0.4 is heard at 0.2.
    float volume = std::clamp(_volume, 0.0f, 1.0f);
    return _mixerGroup ? volume * _mixerGroup->EffectiveVolume() : volume;
}

VoiceParams AudioSource::Params() const {
    // A pitch of zero or below plays at the driver's minimum, while the stored pitch stays as set.
    return VoiceParams{EffectiveVolume(), std::max(_pitch, AudioDriver::MinimumPitch), _loop};
}

void AudioSource::PushParams() {
    if (!_system || _voice == 0) {
        return;
    }
    VoiceParams params = Params();
    // Compares with what the voice last received, so unchanged values cost no driver call.
    if (params.gain != _pushed.gain || params.pitch != _pushed.pitch ||
        params.loop != _pushed.loop) {
        _system->Driver().SetParams(_voice, params);
        _pushed = params;
    }
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play a disabled audio source ({})", GetSceneObject().Name());
        return;
    }
    if (!_clip) {
        Log::Warning("Audio source {} has no clip to play", GetSceneObject().Name());
        return;
    }
    if (!_system || _voice == 0) {
        AudioSystem& system = AudioSystem::Instance();
        AudioDriver::Voice voice = system.Driver().CreateVoice();
        // Nothing has been stored yet, so a later Play asks for a voice again.
        if (voice == 0) {
            Log::Warning("No voice left for audio source {}", GetSceneObject().Name());
            return;
        }
        _system = &system;
        _voice = voice;
        system.Attach(*this);
    }
    // Recorded before playing, so that PushParams compares with what this Play handed over.
    _pushed = Params();
    _system->Driver().Play(_voice, *_clip, _pushed);
}

void AudioSource::Stop() {
    if (_system && _voice != 0) {
        _system->Driver().Stop(_voice);
    }
}

bool AudioSource::IsPlaying() const {
    return _system && _voice != 0 && _system->Driver().IsPlaying(_voice);
}

float AudioSource::Time() const {
    return _system && _voice != 0 ? _system->Driver().PlaybackPosition(_voice) : 0.0f;
}

void AudioSource::OnEnable() {
    // Runs at every enable, not just the first, and starts the clip from its beginning. Checking
    // the clip here avoids the warning in Play.
    if (_playOnAwake && _clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

// Called from both OnDestroy and the destructor; clearing the members makes the second call do
// nothing.
void AudioSource::ReleaseVoice() {
    if (_system && _voice != 0) {
        _system->Driver().DestroyVoice(_voice);
        _system->Detach(*this);
    }
    _system = nullptr;
    _voice = 0;
}

}  // namespace Engine
