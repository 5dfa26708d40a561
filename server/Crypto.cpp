/*
 * Turns kernel random bytes into tokens and UUIDs, and text into SHA-256 digests. The random
 * values and the published digests leave through the same lowercase hex encoder, while the
 * comparison of two secrets works on raw digests. The functions share no state, and a failing
 * random source or digest raises an exception, so a caller does not receive a half-filled value.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace Rollshot::Server {

namespace {

// Writes the high half of a byte first, so 0x3f becomes "3f" and n bytes become 2n digits.
std::string ToHex(const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (std::size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 0x0f];
    }
    return out;
}

std::array<unsigned char, 32> Sha256(std::string_view text) {
    std::array<unsigned char, 32> digest{};
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != digest.size()) {
        throw std::runtime_error("SHA-256 is not available");
    }
    return digest;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::string RandomBytes(std::size_t count) {
    std::string out(count, '\0');
    std::size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from the filled part until count is reached.
    while (filled < count) {
        ssize_t got = getrandom(out.data() + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    return out;
}

std::string NewToken() {
    std::string bytes = RandomBytes(32);
    return ToHex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string NewUuid() {
    std::string bytes = RandomBytes(16);
    // The masks fix the version and variant bits: at byte 6, 0xff becomes 0x4f, and at byte 8 it
    // becomes 0xbf. The other 122 bits stay random.
    bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
    std::string hex = ToHex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' +
           hex.substr(16, 4) + '-' + hex.substr(20);
}

std::string Sha256Hex(std::string_view text) {
    auto digest = Sha256(text);
    return ToHex(digest.data(), digest.size());
}

bool SecretsEqual(std::string_view a, std::string_view b) {
    // Hashing first gives both sides the same length, so the comparison leaks no length either.
    auto da = Sha256(a);
    auto db = Sha256(b);
    return CRYPTO_memcmp(da.data(), db.data(), da.size()) == 0;
}

bool IsUuid(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The dashes follow 8, 4, 4 and 4 digits, hence the indexes 8, 13, 18 and 23.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !IsHexDigit(text[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace Rollshot::Server
