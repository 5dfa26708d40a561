#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Rollshot::Server {

// The settings file read from the data directory unless --settings names another.
inline constexpr const char* kSettingsFileName = "server-settings.json";

struct ServerSettings {
    std::string bind = "127.0.0.1";
    int port = 8765;  // 0 picks a free port
    std::filesystem::path dataDir = "server-data";
    int threads = 64;  // request threads; each kept-alive client holds one
    std::string clientId;
    std::string clientSecret;
    std::string operatorToken;            // empty: the event read-out is switched off
    std::optional<std::string> database;  // a postgresql:// address; none: SQLite in dataDir
    int64_t termsVersion = 1;
    std::optional<std::filesystem::path> tlsCertificate;
    std::optional<std::filesystem::path> tlsKey;
    bool help = false;
};

// A bad option or setting; the message says which and why (and never repeats a secret).
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment.
EnvironmentLookup ProcessEnvironment();

// Builds the settings from, weakest first: the defaults, the settings file, the environment
// (ROLLSHOT_SERVER_CLIENT_ID, ROLLSHOT_SERVER_CLIENT_SECRET, ROLLSHOT_SERVER_OPERATOR_TOKEN,
// ROLLSHOT_SERVER_DATABASE), the command line. Secrets never come from the command line, where
// every user of the machine could read them.
ServerSettings LoadSettings(const std::vector<std::string>& arguments,
                            const EnvironmentLookup& environment);

std::string UsageText();

}  // namespace Rollshot::Server
