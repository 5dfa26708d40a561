#pragma once

#include <AL/alc.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDriver.h"

namespace Engine {

// Sound through OpenAL Soft: one OpenAL source per voice, one buffer per clip (kept until the
// driver goes). Sounds are not placed in space; every voice plays at the listener.
class OpenAlAudioDriver final : public AudioDriver {
public:
    // Null when there is no device or it cannot be opened.
    static std::unique_ptr<OpenAlAudioDriver> Open();
    ~OpenAlAudioDriver() override;

    const char* Name() const override { return "OpenAL"; }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Play(Voice voice, const AudioClip& clip, const VoiceParams& params) override;
    void Stop(Voice voice) override;
    void SetParams(Voice voice, const VoiceParams& params) override;
    bool IsPlaying(Voice voice) const override;
    float PlaybackPosition(Voice voice) const override;
    void Update(double realSeconds) override;
    void SetPaused(bool paused) override;

    // The device's name as OpenAL reports it.
    const char* DeviceName() const;

private:
    OpenAlAudioDriver(ALCdevice* device, ALCcontext* context);
    struct VoiceSlot {
        unsigned source = 0;
        bool used = false;
        bool held = false;  // paused by SetPaused, resumed by it
    };
    const VoiceSlot* Get(Voice voice) const;
    VoiceSlot* Get(Voice voice);
    unsigned BufferFor(const AudioClip& clip);
    void MakeCurrent() const;

    ALCdevice* _device;
    ALCcontext* _context;
    std::vector<VoiceSlot> _voices;
    std::unordered_map<uint64_t, unsigned> _buffers;
    bool _paused = false;
};

// The desktop's audio driver: OpenAL when a device opens, else the null driver with a warning,
// so that the game runs on machines without sound.
std::unique_ptr<AudioDriver> CreateDesktopAudioDriver();

}  // namespace Engine
