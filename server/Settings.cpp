#include "server/Settings.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Rollshot::Server {

namespace {

int64_t ParseInteger(const std::string& text, const std::string& what, int64_t low, int64_t high) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw SettingsError(what + " must be a whole number from " + std::to_string(low) + " to " +
                            std::to_string(high) + ", not \"" + text + "\"");
    }
    return value;
}

std::string ReadStringSetting(const nlohmann::json& value, const std::string& key,
                              const std::filesystem::path& file) {
    if (!value.is_string()) {
        throw SettingsError(file.string() + ": \"" + key + "\" must be a string");
    }
    return value.get<std::string>();
}

void ApplyFile(ServerSettings& settings, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw SettingsError("cannot read the settings file " + file.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        throw SettingsError(file.string() + " is not a JSON object");
    }
    for (auto& [key, value] : json.items()) {
        if (key == "client_id") {
            settings.clientId = ReadStringSetting(value, key, file);
        } else if (key == "client_secret") {
            settings.clientSecret = ReadStringSetting(value, key, file);
        } else if (key == "operator_token") {
            settings.operatorToken = ReadStringSetting(value, key, file);
        } else if (key == "database") {
            settings.database = ReadStringSetting(value, key, file);
        } else if (key == "terms_version") {
            if (!value.is_number_integer() || value.get<int64_t>() < 1) {
                throw SettingsError(file.string() + ": \"terms_version\" must be a whole number " +
                                    "of at least 1");
            }
            settings.termsVersion = value.get<int64_t>();
        } else {
            throw SettingsError(file.string() + ": unknown setting \"" + key + "\"");
        }
    }
}

bool IsPostgresAddress(const std::string& address) {
    return address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0;
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

std::string UsageText() {
    return "usage: rollshot-server [options]\n"
           "  --port N          port to listen on (default 8765; 0 picks a free one and prints "
           "it)\n"
           "  --bind ADDRESS    address to listen on (default 127.0.0.1)\n"
           "  --data DIR        data directory: the SQLite store and " +
           std::string(kSettingsFileName) +
           " (default server-data)\n"
           "  --settings FILE   settings file to read instead of the data directory's\n"
           "  --database URI    store in PostgreSQL (postgresql://...; also "
           "ROLLSHOT_SERVER_DATABASE)\n"
           "  --threads N       request threads (default 64)\n"
           "  --tls-cert FILE --tls-key FILE   serve HTTPS with this certificate and key\n"
           "The client id, client secret and operator token come from the settings file\n"
           "(client_id, client_secret, operator_token) or from ROLLSHOT_SERVER_CLIENT_ID,\n"
           "ROLLSHOT_SERVER_CLIENT_SECRET and ROLLSHOT_SERVER_OPERATOR_TOKEN.\n";
}

ServerSettings LoadSettings(const std::vector<std::string>& arguments,
                            const EnvironmentLookup& environment) {
    ServerSettings settings;
    std::optional<std::string> port, bind, data, settingsFile, database, threads, cert, key;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&](std::optional<std::string>& into) {
            if (i + 1 >= arguments.size()) {
                throw SettingsError(argument + " needs a value");
            }
            into = arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            settings.help = true;
            return settings;
        } else if (argument == "--port") {
            value(port);
        } else if (argument == "--bind") {
            value(bind);
        } else if (argument == "--data") {
            value(data);
        } else if (argument == "--settings") {
            value(settingsFile);
        } else if (argument == "--database") {
            value(database);
        } else if (argument == "--threads") {
            value(threads);
        } else if (argument == "--tls-cert") {
            value(cert);
        } else if (argument == "--tls-key") {
            value(key);
        } else {
            throw SettingsError("unknown option \"" + argument + "\" (see --help)");
        }
    }

    if (data) {
        if (data->empty()) {
            throw SettingsError("--data needs a directory");
        }
        settings.dataDir = *data;
    }
    if (settingsFile) {
        ApplyFile(settings, *settingsFile);
    } else if (std::filesystem::exists(settings.dataDir / kSettingsFileName)) {
        ApplyFile(settings, settings.dataDir / kSettingsFileName);
    }

    if (auto v = environment("ROLLSHOT_SERVER_CLIENT_ID")) {
        settings.clientId = *v;
    }
    if (auto v = environment("ROLLSHOT_SERVER_CLIENT_SECRET")) {
        settings.clientSecret = *v;
    }
    if (auto v = environment("ROLLSHOT_SERVER_OPERATOR_TOKEN")) {
        settings.operatorToken = *v;
    }
    if (auto v = environment("ROLLSHOT_SERVER_DATABASE"); v && !v->empty()) {
        settings.database = *v;
    }

    if (port) {
        settings.port = static_cast<int>(ParseInteger(*port, "--port", 0, 65535));
    }
    if (bind) {
        if (bind->empty()) {
            throw SettingsError("--bind needs an address");
        }
        settings.bind = *bind;
    }
    if (database) {
        settings.database = *database;
    }
    if (threads) {
        settings.threads = static_cast<int>(ParseInteger(*threads, "--threads", 1, 1024));
    }
    if (cert.has_value() != key.has_value()) {
        throw SettingsError("--tls-cert and --tls-key go together");
    }
    if (cert) {
        settings.tlsCertificate = *cert;
        settings.tlsKey = *key;
    }

    if (settings.database && !IsPostgresAddress(*settings.database)) {
        // The address may hold a password, so it is not repeated here.
        throw SettingsError("the database address must start with postgresql://");
    }
    if (settings.clientId.empty() || settings.clientSecret.empty()) {
        throw SettingsError(
            "no client id or client secret: set client_id and client_secret in " +
            (settingsFile ? *settingsFile : (settings.dataDir / kSettingsFileName).string()) +
            " or ROLLSHOT_SERVER_CLIENT_ID and ROLLSHOT_SERVER_CLIENT_SECRET");
    }
    return settings;
}

}  // namespace Rollshot::Server
