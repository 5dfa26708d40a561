#pragma once

#include <functional>
#include <string_view>

namespace Rollshot::Server {

// Where the server's lines go. Nothing secret is ever handed to it: no secrets, tokens, request
// bodies or database addresses.
using Logger = std::function<void(std::string_view line)>;

// Writes each line to standard error with a UTC time stamp.
Logger StandardErrorLogger();

}  // namespace Rollshot::Server
