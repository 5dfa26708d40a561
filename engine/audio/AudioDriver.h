#pragma once

#include <cstdint>

namespace Engine {

class AudioClip;

// What a voice plays with: the gain already includes the mixer groups.
struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

// The sound device behind the audio sources: voices that play one clip at a time. Two drivers:
// the null driver (headless runs and machines without a device) and OpenAL on the desktop.
// Everything runs on the main thread.
class AudioDriver {
public:
    using Voice = uint32_t;  // 0: none
    static constexpr float MinimumPitch = 0.01f;

    virtual ~AudioDriver() = default;

    virtual const char* Name() const = 0;
    // 0 when the device has no voice left.
    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice voice) = 0;
    // Plays `clip` from its start (cutting what the voice played before).
    virtual void Play(Voice voice, const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetParams(Voice voice, const VoiceParams& params) = 0;
    // True from Play until the clip has ended (never for a loop) or Stop; a voice held by
    // SetPaused still counts as playing.
    virtual bool IsPlaying(Voice voice) const = 0;
    // Seconds into the clip.
    virtual float PlaybackPosition(Voice voice) const = 0;
    // Once per frame with the real seconds since the previous call.
    virtual void Update(double realSeconds) = 0;
    // Holds every voice (the application went to the background) and resumes them.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace Engine
