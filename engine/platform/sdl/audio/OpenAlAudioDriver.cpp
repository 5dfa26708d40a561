/*
 * Plays clips through OpenAL sources, with a null driver as fallback when no device opens. Open
 * sets up device and context, and the voice methods make that context current before they touch a
 * source. A voice number is a slot index plus one, leaving 0 for "no voice"; Get maps it back and
 * gives null for a number not in use, which callers treat as nothing to do. Play takes the clip's
 * buffer from a cache keyed by clip id, sets the parameters and starts the source. SetPaused
 * relies on each slot's held mark to resume just the voices it silenced.
 */
#include "engine/platform/sdl/audio/OpenAlAudioDriver.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDriver.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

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
    // Slots are reused rather than erased, so the numbers of other voices never shift. The source
    // is meaningful only while used is true. Adding a slot can move the vector's storage, so a
    // VoiceSlot pointer must not be kept across CreateVoice.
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

std::unique_ptr<OpenAlAudioDriver> OpenAlAudioDriver::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context that exists but cannot be made current is destroyed before its device is closed;
    // OpenAL will not close a device that still has contexts.
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioDriver>(new OpenAlAudioDriver(device, context));
}

OpenAlAudioDriver::OpenAlAudioDriver(ALCdevice* device, ALCcontext* context)
    : _device(device), _context(context) {
    // Needs the current context that Open has just set, since listener calls act on whichever
    // context is current.
    alListenerf(AL_GAIN, 1.0f);
}

OpenAlAudioDriver::~OpenAlAudioDriver() {
    MakeCurrent();
    // Sources first: a buffer still attached to one cannot be deleted.
    for (VoiceSlot& v : _voices) {
        if (v.used) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
    }
    for (auto& [id, buffer] : _buffers) {
        alDeleteBuffers(1, &buffer);
    }
    // The context must stop being current before it can be destroyed, and the device closes last
    // because the context belongs to it.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

const char* OpenAlAudioDriver::DeviceName() const {
    const ALCchar* name = alcGetString(_device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

void OpenAlAudioDriver::MakeCurrent() const {
    if (alcGetCurrentContext() != _context) {
        alcMakeContextCurrent(_context);
    }
}

// With two slots, voices 1 and 2 pass the range check and 3 does not. A slot whose voice was
// destroyed also gives null.
const OpenAlAudioDriver::VoiceSlot* OpenAlAudioDriver::Get(Voice voice) const {
    if (voice == 0 || voice > _voices.size() || !_voices[voice - 1].used) {
        return nullptr;
    }
    return &_voices[voice - 1];
}

OpenAlAudioDriver::VoiceSlot* OpenAlAudioDriver::Get(Voice voice) {
    return const_cast<VoiceSlot*>(static_cast<const OpenAlAudioDriver*>(this)->Get(voice));
}

AudioDriver::Voice OpenAlAudioDriver::CreateVoice() {
    MakeCurrent();
    // Clears an error left by an earlier call, so that the check below reports on alGenSources
    // alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        return 0;  // the device has no source left
    }
    // Not placed in space: at the listener, whatever it is.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    // A rolloff of zero keeps distance from changing the volume, leaving gain as the only control.
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // Takes the first free slot before growing the list, so a destroyed voice's number is handed
    // out again.
    for (size_t i = 0; i < _voices.size(); ++i) {
        if (!_voices[i].used) {
            _voices[i] = VoiceSlot{source, true, false};
            return static_cast<Voice>(i + 1);
        }
    }
    _voices.push_back(VoiceSlot{source, true, false});
    return static_cast<Voice>(_voices.size());
}

void OpenAlAudioDriver::DestroyVoice(Voice voice) {
    VoiceSlot* v = Get(voice);
    if (!v) {
        return;
    }
    MakeCurrent();
    alSourceStop(v->source);
    alDeleteSources(1, &v->source);
    *v = VoiceSlot{};
}

// Expects the context to be current already, which Play sees to. Returns 0 on failure; only
// successful uploads enter the cache, so a failed clip is tried again at its next Play.
unsigned OpenAlAudioDriver::BufferFor(const AudioClip& clip) {
    if (auto it = _buffers.find(clip.Id()); it != _buffers.end()) {
        return it->second;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    auto data = clip.Data();
    // Samples are 16-bit and the size is in bytes: 44100 stereo frames take 44100 * 2 * 2 = 176400
    // bytes.
    alBufferData(buffer, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 static_cast<ALsizei>(data.size_bytes()), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Warning("Cannot load sound {} into the audio device", clip.Name());
        return 0;
    }
    _buffers.emplace(clip.Id(), buffer);
    return buffer;
}

void OpenAlAudioDriver::Play(Voice voice, const AudioClip& clip, const VoiceParams& params) {
    VoiceSlot* v = Get(voice);
    if (!v) {
        return;
    }
    MakeCurrent();
    // OpenAL refuses a new buffer on a playing or paused source, so the source is stopped first.
    // This also makes a repeated Play start from the beginning.
    alSourceStop(v->source);
    v->held = false;
    if (clip.Frames() == 0) {
        return;  // nothing to hear: stopped at once
    }
    ALuint buffer = BufferFor(clip);
    if (buffer == 0) {
        return;
    }
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    // Set before starting, so the first samples already have the right gain, pitch and looping.
    SetParams(voice, params);
    alSourcePlay(v->source);
    if (_paused) {
        // A voice started during a pause is left paused and held: IsPlaying reports true for it,
        // and SetPaused(false) lets it sound.
        alSourcePause(v->source);
        v->held = true;
    }
}

void OpenAlAudioDriver::Stop(Voice voice) {
    if (VoiceSlot* v = Get(voice)) {
        MakeCurrent();
        alSourceStop(v->source);
        v->held = false;
    }
}

void OpenAlAudioDriver::SetParams(Voice voice, const VoiceParams& params) {
    VoiceSlot* v = Get(voice);
    if (!v) {
        return;
    }
    MakeCurrent();
    alSourcef(v->source, AL_GAIN, params.gain);
    // OpenAL accepts only positive pitch, hence the lower bound.
    alSourcef(v->source, AL_PITCH, params.pitch < MinimumPitch ? MinimumPitch : params.pitch);
    alSourcei(v->source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlAudioDriver::IsPlaying(Voice voice) const {
    const VoiceSlot* v = Get(voice);
    if (!v) {
        return false;
    }
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    // A voice held by the driver's pause still counts as playing, so a caller waiting for the end
    // of a sound does not take a pause for it.
    return state == AL_PLAYING || (state == AL_PAUSED && v->held);
}

float OpenAlAudioDriver::PlaybackPosition(Voice voice) const {
    const VoiceSlot* v = Get(voice);
    if (!v) {
        return 0.0f;
    }
    MakeCurrent();
    ALfloat seconds = 0.0f;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioDriver::Update(double /*realSeconds*/) {
    // OpenAL mixes on its own thread; nothing to advance here.
}

void OpenAlAudioDriver::SetPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    MakeCurrent();
    for (VoiceSlot& v : _voices) {
        if (!v.used) {
            continue;
        }
        if (paused) {
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            // Voices that already ended or never started are not marked, so resuming does not
            // start them.
            if (state == AL_PLAYING) {
                alSourcePause(v.source);
                v.held = true;
            }
        } else if (v.held) {
            // On a paused source this continues from where it stopped instead of restarting.
            alSourcePlay(v.source);
            v.held = false;
        }
    }
}

}  // namespace

std::unique_ptr<AudioDriver> CreateOpenAlAudioDriver() {
    return OpenAlAudioDriver::Open();
}

std::unique_ptr<AudioDriver> CreateDesktopAudioDriver() {
    if (auto driver = OpenAlAudioDriver::Open()) {
        Log::Info("Audio: OpenAL on {}", driver->DeviceName());
        return driver;
    }
    Log::Warning("No audio device could be opened; the game runs without sound");
    return std::make_unique<NullAudioDriver>();
}

}  // namespace Engine
