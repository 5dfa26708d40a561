#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Testing {

// A 16-bit mono PCM WAV file of a quiet tone, written by hand so that the tests rely on the
// decoder only for reading.
inline void WriteWav(const std::filesystem::path& file, float seconds, int rate = 22050) {
    std::filesystem::create_directories(file.parent_path());
    auto frames = static_cast<uint32_t>(std::lround(seconds * rate));
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1));
    }
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<char*>(&v), 2); };
    std::ofstream out(file, std::ios::binary);
    uint32_t dataSize = frames * 2;
    out.write("RIFF", 4);
    u32(out, 36 + dataSize);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    u16(out, 1);  // PCM
    u16(out, 1);  // mono
    u32(out, static_cast<uint32_t>(rate));
    u32(out, static_cast<uint32_t>(rate) * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, dataSize);
    out.write(reinterpret_cast<const char*>(samples.data()), dataSize);
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace Testing
