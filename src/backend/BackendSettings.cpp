/*
 * Decides which backend address, environment and client credentials the game uses, and judges
 * whether an address is fit to carry them. Load starts from empty settings, reads the JSON file,
 * then lays environment variables over it, so later steps overwrite earlier ones. Malformed JSON,
 * a wrong type or an unknown environment does not stop it: the mistake becomes a line in problems.
 * Load stores addresses unchecked, so the caller has to run CheckBaseAddress on the one it picks.
 */
#include "src/backend/BackendSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Rollshot::Backend {
namespace {

// Exact, case-sensitive names that also serve as keys in settings.urls. Lowercased and with "_url"
// added they give the file's keys, so "Stage" is read from "stage_url".
const char* const kEnvironments[] = {"Production", "Stage", "Development"};

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") {
        return true;
    }
    // 127.x.y.z, each part a number.
    if (host.rfind("127.", 0) != 0) {
        return false;
    }
    int dots = 0;
    for (char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

}  // namespace

std::string CheckBaseAddress(const std::string& url) {
    std::string lower = Lower(url);
    bool secure = lower.rfind("https://", 0) == 0;
    bool plain = lower.rfind("http://", 0) == 0;
    if (!secure && !plain) {
        return "the address must start with https://";
    }
    // Cuts off the scheme, 8 characters or 7. One closing slash is tolerated, so "host:8443/"
    // becomes "host:8443"; a second one stays and is refused below.
    std::string rest = lower.substr(secure ? 8 : 7);
    if (!rest.empty() && rest.back() == '/') {
        rest.pop_back();
    }
    if (rest.empty()) {
        return "the address has no host";
    }
    if (rest.find_first_of("/?#@ \t\r\n\\") != std::string::npos) {
        return "the address must be a scheme and a host, with no path, query or user";
    }
    // The port is dropped only for the loopback test. A bracketed IPv6 host contains colons
    // itself, so its end is found by the bracket.
    std::string host = rest;
    if (host.front() == '[') {
        size_t close = host.find(']');
        if (close == std::string::npos) {
            return "the address has a broken host";
        }
        host = host.substr(0, close + 1);
    } else if (size_t colon = host.find(':'); colon != std::string::npos) {
        host = host.substr(0, colon);
    }
    if (plain && !IsLoopbackHost(host)) {
        return "plain http is allowed only to this machine; use https://";
    }
    return {};
}

BackendSettings BackendSettings::Load(const std::filesystem::path& dataDir) {
    return Load(dataDir, [](const char* name) { return std::getenv(name); });
}

BackendSettings BackendSettings::Load(const std::filesystem::path& dataDir,
                                      const std::function<const char*(const char*)>& getEnv) {
    BackendSettings settings;
    std::filesystem::path file = dataDir / FileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
        if (json.is_discarded() || !json.is_object()) {
            settings.problems.push_back(file.string() + ": not a JSON object; the file is ignored");
        } else {
            // A missing key leaves the setting unset without a report. For a wrong type only the
            // key is named, since the value may be the secret.
            auto readString = [&](const char* key, std::optional<std::string>& out) {
                auto it = json.find(key);
                if (it == json.end()) {
                    return;
                }
                if (!it->is_string()) {
                    settings.problems.push_back(file.string() + ": " + key + ": expected a string");
                    return;
                }
                out = it->get<std::string>();
            };
            readString("environment", settings.environment);
            readString("client_id", settings.clientId);
            readString("client_secret", settings.clientSecret);
            for (const char* name : kEnvironments) {
                std::optional<std::string> url;
                readString((Lower(name) + "_url").c_str(), url);
                if (url) {
                    settings.urls[name] = *url;
                }
            }
        }
    }
    // Applied before the check below, so a good variable also replaces a bad name from the file.
    // An empty variable counts as unset.
    if (const char* env = getEnv("ROLLSHOT_BACKEND_ENVIRONMENT"); env && *env) {
        settings.environment = env;
    }
    if (settings.environment) {
        bool known = false;
        for (const char* name : kEnvironments) {
            known = known || *settings.environment == name;
        }
        if (!known) {
            settings.problems.push_back("unknown backend environment \"" + *settings.environment +
                                        "\" (Production, Stage or Development)");
            settings.environment.reset();
        }
    }
    // Needs the environment settled above. With "Stage" chosen this replaces only Stage's address;
    // with none chosen it is stored under "*", which LantrelWrapper::GetServerUrl looks up first.
    if (const char* env = getEnv("ROLLSHOT_BACKEND_URL"); env && *env) {
        settings.urls[settings.environment.value_or("*")] = env;
    }
    if (const char* env = getEnv("ROLLSHOT_CLIENT_ID"); env && *env) {
        settings.clientId = env;
    }
    if (const char* env = getEnv("ROLLSHOT_CLIENT_SECRET"); env && *env) {
        settings.clientSecret = env;
    }
    return settings;
}

}  // namespace Rollshot::Backend
