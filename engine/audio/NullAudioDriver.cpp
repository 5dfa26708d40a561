/*
 * Simulates playback without sound by advancing a position for each playing voice. Voices live in
 * reusable slots, and public calls reach them through Get, so an unknown or destroyed voice is
 * ignored or answered with a default. Update moves time on unless the driver is paused.
 */
#include "engine/audio/NullAudioDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {

AudioDriver::Voice NullAudioDriver::CreateVoice() {
    // The first free slot is reused before the list grows. A voice is its slot index plus one, so
    // 0 can mean no voice.
    for (size_t i = 0; i < _voices.size(); ++i) {
        if (!_voices[i].used) {
            _voices[i] = State{};
            _voices[i].used = true;
            return static_cast<Voice>(i + 1);
        }
    }
    _voices.push_back(State{});
    _voices.back().used = true;
    return static_cast<Voice>(_voices.size());
}

void NullAudioDriver::DestroyVoice(Voice voice) {
    if (State* s = Get(voice)) {
        *s = State{};
    }
}

// The pointer is for immediate use, as CreateVoice may grow the list and move the slots.
NullAudioDriver::State* NullAudioDriver::Get(Voice voice) {
    if (voice == 0 || voice > _voices.size() || !_voices[voice - 1].used) {
        return nullptr;
    }
    return &_voices[voice - 1];
}

const NullAudioDriver::State* NullAudioDriver::Get(Voice voice) const {
    return const_cast<NullAudioDriver*>(this)->Get(voice);
}

void NullAudioDriver::Play(Voice voice, const AudioClip& clip, const VoiceParams& params) {
    if (State* s = Get(voice)) {
        s->playing = true;
        s->position = 0;
        s->length = clip.Length();
        s->params = params;
    }
}

void NullAudioDriver::Stop(Voice voice) {
    if (State* s = Get(voice)) {
        s->playing = false;
        s->position = 0;
    }
}

void NullAudioDriver::SetParams(Voice voice, const VoiceParams& params) {
    if (State* s = Get(voice)) {
        s->params = params;
    }
}

bool NullAudioDriver::IsPlaying(Voice voice) const {
    const State* s = Get(voice);
    return s && s->playing;
}

float NullAudioDriver::PlaybackPosition(Voice voice) const {
    const State* s = Get(voice);
    return s ? static_cast<float>(s->position) : 0.0f;
}

void NullAudioDriver::Update(double realSeconds) {
    if (_paused || realSeconds <= 0) {
        return;
    }
    // Frame deltas add up in floats; a clip this close to its end has ended.
    constexpr double kTolerance = 1e-6;
    for (State& s : _voices) {
        if (!s.used || !s.playing) {
            continue;
        }
        // At pitch 2, half a real second moves the position by 1 second. MinimumPitch keeps a zero
        // or negative pitch from halting or reversing the voice.
        s.position += realSeconds * std::max(s.params.pitch, MinimumPitch);
        if (s.position + kTolerance < s.length) {
            continue;
        }
        if (s.params.loop) {
            // Carries the overshoot into the next round: position 2.3 in a clip of length 2
            // becomes 0.3. A zero length is kept away from fmod, which would give NaN.
            s.position = s.length > 0 ? std::fmod(s.position, s.length) : 0;
        } else {
            s.playing = false;
            s.position = 0;
        }
    }
}

int NullAudioDriver::VoiceCount() const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const State& s) { return s.used; }));
}

VoiceParams NullAudioDriver::Params(Voice voice) const {
    const State* s = Get(voice);
    return s ? s->params : VoiceParams{};
}

}  // namespace Engine
