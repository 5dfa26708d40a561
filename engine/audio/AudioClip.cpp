/*
 * Turns sound files, float samples or a stretch of silence into 16-bit clips held in memory. Each
 * of the three factories checks the channel count and sample rate before handing its samples to
 * the private constructor, which gives the clip its id. The field codec at the end ties clips to
 * authored content: it resolves a reference to a pointer into the AudioClipLibrary, which in turn
 * calls Load here for a path it has not cached.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/audio/AudioClipLibrary.h"

namespace Engine {
namespace {

// Starts at 1, so the first clips never get 0, the default of the id field.
std::atomic<uint64_t> s_nextId{1};

// Longer sounds belong in a stream, not in memory.
constexpr int64_t kMaxFrames = int64_t{48000} * 60 * 10;

}  // namespace

// The id is drawn once, here. The defaulted moves copy it, so a clip keeps its id when it is moved
// into the library.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> data)
    : _name(std::move(name)),
      _channels(channels),
      _frequency(frequency),
      _data(std::move(data)),
      _id(s_nextId++) {}

AudioClip AudioClip::Load(const std::filesystem::path& file, std::string displayName) {
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
    if (!handle) {
        throw AssetError(displayName + ": cannot read the sound: " + sf_strerror(nullptr));
    }
    // Closes the handle on every way out, including the throws below.
    struct Closer {
        SNDFILE* h;
        ~Closer() { sf_close(h); }
    } closer{handle};
    if (info.channels < 1 || info.channels > 2) {
        throw AssetError(displayName + ": " + std::to_string(info.channels) +
                         " channels; only mono and stereo sounds are supported");
    }
    if (info.samplerate <= 0) {
        throw AssetError(displayName + ": no sample rate");
    }
    // The limit counts frames, not time: 28,800,000 frames last ten minutes at 48000 Hz but about
    // 21.8 at 22050 Hz. It must be checked before the count sizes the buffer.
    if (info.frames < 0 || info.frames > kMaxFrames) {
        throw AssetError(displayName + ": too long for a sound effect (" +
                         std::to_string(info.frames) + " frames)");
    }
    std::vector<int16_t> data(static_cast<size_t>(info.frames) * info.channels);
    sf_count_t read = sf_readf_short(handle, data.data(), info.frames);
    if (read < 0) {
        throw AssetError(displayName + ": cannot decode the sound: " + sf_strerror(handle));
    }
    // A file that ends early keeps what it has.
    data.resize(static_cast<size_t>(read) * info.channels);
    std::string name = file.stem().string();
    return AudioClip(std::move(name), info.channels, info.samplerate, std::move(data));
}

AudioClip AudioClip::FromSamples(std::string name, int channels, int sampleRate,
                                 std::span<const float> samples) {
    if (channels < 1 || channels > 2 || sampleRate <= 0) {
        throw std::invalid_argument("sound \"" + name +
                                    "\": needs 1 or 2 channels and a positive sample rate");
    }
    // Drops an incomplete last frame: 5 samples in stereo keep 4, which is 2 frames.
    std::vector<int16_t> data(samples.size() - samples.size() % channels);
    for (size_t i = 0; i < data.size(); ++i) {
        float s = std::clamp(samples[i], -1.0f, 1.0f);
        // 0.5 scales to 16383.5 and rounds to 16384; the ends of the range give 32767 and -32767.
        data[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return AudioClip(std::move(name), channels, sampleRate, std::move(data));
}

AudioClip AudioClip::Silence(std::string name, float seconds, int channels, int sampleRate) {
    if (channels < 1 || channels > 2 || sampleRate <= 0) {
        throw std::invalid_argument("sound \"" + name +
                                    "\": needs 1 or 2 channels and a positive sample rate");
    }
    // Negative lengths count as 0. Half a second at 22050 Hz is 11025 frames, so 22050 samples in
    // stereo.
    auto frames = static_cast<size_t>(std::lround(std::max(0.0f, seconds) * sampleRate));
    return AudioClip(std::move(name), channels, sampleRate,
                     std::vector<int16_t>(frames * channels, 0));
}

void FieldCodec<const AudioClip*>::Read(const Json& v, const AudioClip*& out, ReadContext& ctx) {
    if (ctx.IsNull(v)) {
        out = nullptr;
        return;
    }
    std::string ref = ctx.ReadReference(v);
    if (ref[0] != '@') {
        ctx.Fail("expected a sound reference \"@path\"");
    }
    try {
        out = &AudioClipLibrary::Instance().Load(std::string_view(ref).substr(1));
    } catch (const AssetError& e) {
        ctx.Fail(e.what());
    }
}

}  // namespace Engine
