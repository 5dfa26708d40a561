// The rollshot-server program itself, started as a separate process.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <sstream>

#include "tests/server/ChildProcess.h"
#include "tests/server/PostgresCluster.h"
#include "tests/support/TempDir.h"

namespace {

using namespace ServerTesting;
using namespace std::chrono_literals;

std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ServerProcess, StartsOnAFreePortServesAndStopsOnSigterm) {
    Testing::TempDir dir;
    std::filesystem::path data = dir / "data";
    std::filesystem::path settings = dir / "settings.json";
    std::ofstream(settings) << R"({"client_id":"game","client_secret":"process-secret-51"})";

    ChildOptions options;
    options.argv = {ROLLSHOT_SERVER_BINARY, "--port",         "0", "--data", data.string(),
                    "--settings",           settings.string()};
    options.environment = {{"ROLLSHOT_SERVER_OPERATOR_TOKEN", "process-operator-77"}};
    options.pipeOutput = true;
    options.logFile = dir / "server.log";
    ChildProcess server(options);

    auto line = server.ReadLine(20s);
    ASSERT_TRUE(line.has_value()) << ReadWholeFile(dir / "server.log");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(*line, match,
                                 std::regex("rollshot-server listening on http://127\\.0\\.0\\.1:"
                                            "([0-9]+)")))
        << *line;
    int port = std::stoi(match[1]);
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    client.set_default_headers({{"X-Client-Id", "game"}, {"X-Client-Secret", "process-secret-51"}});
    EXPECT_EQ(client.Get("/healthz")->status, 200);
    auto registered = client.Post("/v1/session/register",
                                  R"({"device_id":"d","app_version":"1","channel":"Desktop"})",
                                  "application/json");
    ASSERT_TRUE(registered);
    ASSERT_EQ(registered->status, 200) << registered->body;
    std::string token = nlohmann::json::parse(registered->body)["token"];
    auto readOut =
        client.Get("/v1/analytics/events", {{"X-Operator-Token", "process-operator-77"}});
    EXPECT_EQ(readOut->status, 200);

    // The embedded store went into the data folder, which only its owner may enter.
    EXPECT_TRUE(std::filesystem::exists(data / "rollshot.sqlite3"));
    struct stat info {};
    ASSERT_EQ(stat(data.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    server.Signal(SIGTERM);
    auto status = server.Wait(20s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;

    std::string log = ReadWholeFile(dir / "server.log");
    EXPECT_NE(log.find("store: SQLite"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /v1/session/register 200"), std::string::npos) << log;
    EXPECT_EQ(log.find("process-secret-51"), std::string::npos) << log;
    EXPECT_EQ(log.find("process-operator-77"), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos) << log;
}

TEST(ServerProcess, StoresInPostgresqlWhenGivenADatabaseAndNeverLogsItsPassword) {
    PostgresCluster* cluster = PostgresCluster::Shared();
    if (!cluster) {
        GTEST_SKIP() << PostgresCluster::SkipReason();
    }
    cluster->Reset();
    Testing::TempDir dir;
    ChildOptions options;
    // The throwaway cluster trusts loopback, so the password is only there to be kept quiet.
    options.argv = {ROLLSHOT_SERVER_BINARY, "--port", "0", "--data", (dir / "data").string()};
    options.environment = {{"ROLLSHOT_SERVER_CLIENT_ID", "game"},
                           {"ROLLSHOT_SERVER_CLIENT_SECRET", "pg-secret"},
                           {"ROLLSHOT_SERVER_DATABASE", cluster->Uri() + "?password=pw-8f2e1"}};
    options.pipeOutput = true;
    options.logFile = dir / "server.log";
    ChildProcess server(options);
    auto line = server.ReadLine(20s);
    ASSERT_TRUE(line.has_value()) << ReadWholeFile(dir / "server.log");
    int port = std::stoi(line->substr(line->rfind(':') + 1));

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    client.set_default_headers({{"X-Client-Id", "game"}, {"X-Client-Secret", "pg-secret"}});
    auto registered = client.Post("/v1/session/register",
                                  R"({"device_id":"d","app_version":"1","channel":"Desktop"})",
                                  "application/json");
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, 200) << registered->body;
    server.Signal(SIGTERM);
    ASSERT_TRUE(server.Wait(20s).has_value());

    std::string log = ReadWholeFile(dir / "server.log");
    EXPECT_NE(log.find("store: PostgreSQL rollshot@127.0.0.1"), std::string::npos) << log;
    EXPECT_EQ(log.find("pw-8f2e1"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "rollshot.sqlite3"));
}

TEST(ServerProcess, RefusesToStartWithoutCredentialsAndSaysWhere) {
    Testing::TempDir dir;
    ChildOptions options;
    options.argv = {ROLLSHOT_SERVER_BINARY, "--port", "0", "--data", (dir / "data").string()};
    options.environment = {{"ROLLSHOT_SERVER_CLIENT_ID", ""},
                           {"ROLLSHOT_SERVER_CLIENT_SECRET", ""}};
    options.logFile = dir / "server.log";
    int status = RunToEnd(options, 20s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
    std::string log = ReadWholeFile(dir / "server.log");
    EXPECT_NE(log.find("no client id or client secret"), std::string::npos) << log;
    EXPECT_NE(log.find("server-settings.json"), std::string::npos) << log;
}

TEST(ServerProcess, APortInUseIsAClearError) {
    Testing::TempDir dir;
    httplib::Server blocker;
    int taken = blocker.bind_to_any_port("127.0.0.1");
    ASSERT_GT(taken, 0);
    ChildOptions options;
    options.argv = {ROLLSHOT_SERVER_BINARY, "--port", std::to_string(taken), "--data",
                    (dir / "data").string()};
    options.environment = {{"ROLLSHOT_SERVER_CLIENT_ID", "id"},
                           {"ROLLSHOT_SERVER_CLIENT_SECRET", "secret"}};
    options.logFile = dir / "server.log";
    int status = RunToEnd(options, 20s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(ReadWholeFile(dir / "server.log")
                  .find("cannot listen on 127.0.0.1:" + std::to_string(taken)),
              std::string::npos);
}

}  // namespace
