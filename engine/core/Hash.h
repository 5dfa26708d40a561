#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace Engine {

// 64-bit FNV-1a: small, fast and the same on every platform, for checksums and state hashes
// (not for anything an attacker chooses).
class Fnv1a64 {
public:
    static constexpr uint64_t Offset = 14695981039346656037ull;
    static constexpr uint64_t Prime = 1099511628211ull;

    void Add(std::span<const uint8_t> bytes) {
        for (uint8_t b : bytes) {
            _value = (_value ^ b) * Prime;
        }
    }
    void Add(std::string_view text) {
        for (char c : text) {
            _value = (_value ^ static_cast<uint8_t>(c)) * Prime;
        }
    }
    // Little-endian, whatever the machine.
    void AddU64(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            _value = (_value ^ static_cast<uint8_t>(v >> (8 * i))) * Prime;
        }
    }
    void AddI64(int64_t v) { AddU64(static_cast<uint64_t>(v)); }
    uint64_t Value() const { return _value; }

private:
    uint64_t _value = Offset;
};

// A hash of a folder's content: every regular file's path below `root` (with '/' separators,
// in byte order of the paths) and its bytes. Throws std::runtime_error naming a file it cannot
// read.
uint64_t HashFolder(const std::filesystem::path& root);

}  // namespace Engine
