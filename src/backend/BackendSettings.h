#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Rollshot::Backend {

// Where the backend is and how the game introduces itself to it. Read from "backend.json" in the
// data directory, then from environment variables, which win:
//   ROLLSHOT_BACKEND_ENVIRONMENT  Production | Stage | Development
//   ROLLSHOT_BACKEND_URL          base address of the chosen environment
//   ROLLSHOT_CLIENT_ID, ROLLSHOT_CLIENT_SECRET
// The file may hold "environment", "production_url", "stage_url", "development_url",
// "client_id" and "client_secret". The secret is never part of the program, never logged.
struct BackendSettings {
    static constexpr const char* FileName = "backend.json";

    std::optional<std::string> environment;
    // Environment name -> base address.
    std::map<std::string, std::string> urls;
    std::optional<std::string> clientId;
    std::optional<std::string> clientSecret;
    // One line per problem met while reading (a broken file, a wrong value); the secret's value
    // never appears in them.
    std::vector<std::string> problems;

    // `environ` is asked through `getEnv`, so that tests need not touch the process environment.
    static BackendSettings Load(const std::filesystem::path& dataDir,
                                const std::function<const char*(const char*)>& getEnv);
    static BackendSettings Load(const std::filesystem::path& dataDir);
};

// Whether a base address may carry the secret: https anywhere, plain http only to this machine
// (localhost, 127.0.0.0/8, [::1]). No path, query or credentials. Empty when fine, else why not.
std::string CheckBaseAddress(const std::string& url);

}  // namespace Rollshot::Backend
