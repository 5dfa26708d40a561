#pragma once

#include <vector>

#include "engine/audio/AudioDriver.h"

namespace Engine {

// Plays nothing but keeps time: a voice plays for its clip's length divided by its pitch, in
// real time (the way a sound card does, whatever the game's time scale), then stops. Loops play
// until stopped.
class NullAudioDriver final : public AudioDriver {
public:
    const char* Name() const override { return "null"; }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Play(Voice voice, const AudioClip& clip, const VoiceParams& params) override;
    void Stop(Voice voice) override;
    void SetParams(Voice voice, const VoiceParams& params) override;
    bool IsPlaying(Voice voice) const override;
    float PlaybackPosition(Voice voice) const override;
    void Update(double realSeconds) override;
    void SetPaused(bool paused) override { _paused = paused; }

    int VoiceCount() const;
    // What a voice was last given (tests).
    VoiceParams Params(Voice voice) const;

private:
    struct State {
        bool used = false;
        bool playing = false;
        double position = 0;  // seconds into the clip
        double length = 0;
        VoiceParams params;
    };
    State* Get(Voice voice);
    const State* Get(Voice voice) const;

    std::vector<State> _voices;
    bool _paused = false;
};

}  // namespace Engine
