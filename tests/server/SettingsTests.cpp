#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "server/Settings.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Rollshot::Server;

EnvironmentLookup Env(std::map<std::string, std::string> values) {
    return [values](const std::string& name) -> std::optional<std::string> {
        auto found = values.find(name);
        if (found == values.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string ErrorOf(const std::vector<std::string>& arguments, const EnvironmentLookup& env) {
    try {
        LoadSettings(arguments, env);
    } catch (const SettingsError& error) {
        return error.what();
    }
    return "";
}

TEST(ServerSettingsLoad, TheDataFolderFileThenTheEnvironmentThenTheCommandLine) {
    Testing::TempDir dir;
    Write(dir / "data" / kSettingsFileName,
          R"({"client_id":"from-file","client_secret":"file-secret","operator_token":"op",)"
          R"("terms_version":4,"database":"postgresql://file@127.0.0.1/db"})");
    ServerSettings fromFile = LoadSettings({"--data", (dir / "data").string()}, Env({}));
    EXPECT_EQ(fromFile.clientId, "from-file");
    EXPECT_EQ(fromFile.clientSecret, "file-secret");
    EXPECT_EQ(fromFile.operatorToken, "op");
    EXPECT_EQ(fromFile.termsVersion, 4);
    EXPECT_EQ(fromFile.database, "postgresql://file@127.0.0.1/db");
    EXPECT_EQ(fromFile.bind, "127.0.0.1");
    EXPECT_EQ(fromFile.port, 8765);

    ServerSettings overridden =
        LoadSettings({"--data", (dir / "data").string(), "--port", "0", "--bind", "::1",
                      "--database", "postgres://cli@127.0.0.1/db"},
                     Env({{"ROLLSHOT_SERVER_CLIENT_SECRET", "env-secret"},
                          {"ROLLSHOT_SERVER_DATABASE", "postgresql://env@127.0.0.1/db"}}));
    EXPECT_EQ(overridden.clientId, "from-file");
    EXPECT_EQ(overridden.clientSecret, "env-secret");
    EXPECT_EQ(overridden.database, "postgres://cli@127.0.0.1/db");
    EXPECT_EQ(overridden.port, 0);
    EXPECT_EQ(overridden.bind, "::1");

    ServerSettings envOnly = LoadSettings(
        {"--data", (dir / "empty").string()},
        Env({{"ROLLSHOT_SERVER_CLIENT_ID", "id"}, {"ROLLSHOT_SERVER_CLIENT_SECRET", "secret"}}));
    EXPECT_EQ(envOnly.clientId, "id");
    EXPECT_FALSE(envOnly.database.has_value());
    EXPECT_TRUE(envOnly.operatorToken.empty());
}

TEST(ServerSettingsLoad, BadSettingsSayWhatIsWrongWithoutRepeatingSecrets) {
    Testing::TempDir dir;
    auto credentials =
        Env({{"ROLLSHOT_SERVER_CLIENT_ID", "id"}, {"ROLLSHOT_SERVER_CLIENT_SECRET", "hunter2"}});
    Write(dir / "typo.json", R"({"client_secret":"hunter2","clientid":"x"})");
    Write(dir / "broken.json", R"({"client_secret":)");

    struct Case {
        std::vector<std::string> arguments;
        EnvironmentLookup env;
        std::string expected;
    };
    std::vector<Case> cases = {
        {{"--data", (dir / "none").string()}, Env({}), "no client id or client secret"},
        {{"--settings", (dir / "typo.json").string()}, Env({}), "unknown setting \"clientid\""},
        {{"--settings", (dir / "broken.json").string()}, Env({}), "is not a JSON object"},
        {{"--settings", (dir / "missing.json").string()}, Env({}), "cannot read the settings file"},
        {{"--port", "70000"}, credentials, "--port must be a whole number from 0 to 65535"},
        {{"--port", "12ab"}, credentials, "--port must be"},
        {{"--port"}, credentials, "--port needs a value"},
        {{"--client-secret", "hunter2"}, credentials, "unknown option \"--client-secret\""},
        {{"--database", "mysql://root:hunter2@127.0.0.1/db"},
         credentials,
         "must start with postgresql://"},
        {{"--tls-cert", "cert.pem"}, credentials, "--tls-cert and --tls-key go together"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.arguments, c.env);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    }
}

}  // namespace
