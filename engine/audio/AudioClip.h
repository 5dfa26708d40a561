#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace Engine {

// A decoded sound: 16-bit samples, interleaved when it has two channels. Clips are immutable and
// shared; the AudioClipLibrary owns the ones content refers to.
class AudioClip {
public:
    // Decodes a WAV or OGG file (mono or stereo). Throws AssetError "<displayName>: what".
    static AudioClip Load(const std::filesystem::path& file, std::string displayName);
    // Interleaved samples in [-1, 1] (clipped outside).
    static AudioClip FromSamples(std::string name, int channels, int sampleRate,
                                 std::span<const float> samples);
    static AudioClip Silence(std::string name, float seconds, int channels = 1,
                             int sampleRate = 22050);

    AudioClip(AudioClip&&) noexcept = default;
    AudioClip& operator=(AudioClip&&) noexcept = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Seconds at normal pitch.
    float Length() const {
        return _frequency > 0 ? static_cast<float>(Frames()) / static_cast<float>(_frequency) : 0;
    }
    int Channels() const { return _channels; }
    // Sample frames per second.
    int Frequency() const { return _frequency; }
    // Samples per channel.
    int64_t Frames() const {
        return _channels > 0 ? static_cast<int64_t>(_data.size()) / _channels : 0;
    }
    std::span<const int16_t> Data() const { return _data; }
    // Unique for the process, so that drivers can keep their own copy of the samples.
    uint64_t Id() const { return _id; }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> data);

    std::string _name;
    int _channels = 1;
    int _frequency = 22050;
    std::vector<int16_t> _data;
    uint64_t _id = 0;
};

// Authored as "@audio/shot": the sound file assets/audio/shot.wav (or .ogg), loaded once through
// the running engine's AudioClipLibrary.
template <>
struct FieldCodec<const AudioClip*> {
    static void Read(const Json& v, const AudioClip*& out, ReadContext& ctx);
    static void Copy(const AudioClip* const& from, const AudioClip*& to, const CloneMap&) {
        to = from;
    }
};

}  // namespace Engine
