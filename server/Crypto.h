#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Rollshot::Server {

// Bytes from the kernel's random source; throws when it cannot deliver them.
std::string RandomBytes(std::size_t count);
// A session token: 256 random bits as 64 lowercase hex digits.
std::string NewToken();
// A random (version 4) UUID in its usual 8-4-4-4-12 form.
std::string NewUuid();
// SHA-256 of the text as 64 lowercase hex digits: tokens are stored only in this form.
std::string Sha256Hex(std::string_view text);
// Compares two secrets in time that depends on neither their contents nor where they differ.
bool SecretsEqual(std::string_view a, std::string_view b);
// Whether the text is a UUID in the 8-4-4-4-12 hex form (either case).
bool IsUuid(std::string_view text);

}  // namespace Rollshot::Server
