#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/Store.h"

namespace Rollshot::Server {

inline constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
inline constexpr std::size_t kMaxEventsPerBatch = 500;

// A request body the server refuses; status is 400 (malformed) or 413 (too big).
class ProtocolError : public std::runtime_error {
public:
    ProtocolError(int status, const std::string& message)
        : std::runtime_error(message), _status(status) {}
    int Status() const { return _status; }

private:
    int _status;
};

struct RegisterRequest {
    std::string deviceId;
    std::string appVersion;
    std::string channel;  // "GooglePlay", "Apple" or "Desktop"
};

struct RestoreRequest {
    std::string token;
};

struct AcceptTermsRequest {
    int64_t version = 0;
};

// Each parser takes the whole body, insists on exactly the fields the request has, with their
// types, and throws ProtocolError naming the first field that is wrong.
RegisterRequest ParseRegister(std::string_view body);
RestoreRequest ParseRestore(std::string_view body);
AcceptTermsRequest ParseAcceptTerms(std::string_view body);
std::vector<EventRecord> ParseEvents(std::string_view body);

}  // namespace Rollshot::Server
