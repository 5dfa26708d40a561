#include <gtest/gtest.h>

#include <httplib.h>

#include <regex>

#include <nlohmann/json.hpp>

#include "tests/backend/GameWorld.h"
#include "tests/server/ChildProcess.h"
#include "tests/support/TempDir.h"

using Rollshot::Backend::EventParamPairs;
using Testing::GameWorld;

namespace {

constexpr const char* kSecret = "e2e-client-secret-41";
constexpr const char* kOperator = "e2e-operator-17";

// The game against the real server program, both on this machine.
class EndToEndTest : public ::testing::Test {
protected:
    EndToEndTest() {
        ServerTesting::ChildOptions options;
        options.argv = {ROLLSHOT_SERVER_BINARY, "--data", (dir / "server").string(), "--port", "0"};
        options.environment = {{"ROLLSHOT_SERVER_CLIENT_ID", "test-client"},
                               {"ROLLSHOT_SERVER_CLIENT_SECRET", kSecret},
                               {"ROLLSHOT_SERVER_OPERATOR_TOKEN", kOperator}};
        options.pipeOutput = true;
        options.logFile = dir / "server.log";
        server = std::make_unique<ServerTesting::ChildProcess>(options);
        std::regex listening("rollshot-server listening on (http://127\\.0\\.0\\.1:([0-9]+))");
        while (auto line = server->ReadLine(std::chrono::seconds(10))) {
            std::smatch m;
            if (std::regex_search(*line, m, listening)) {
                url = m[1];
                port = std::stoi(m[2]);
                break;
            }
        }
        Testing::WriteBackendSettings(dir / "game", url, kSecret);
    }

    // The events the server holds, in arrival order, read as an operator.
    nlohmann::json StoredEvents() {
        httplib::Client client("127.0.0.1", port);
        auto res = client.Get("/v1/analytics/events?limit=1000", {{"X-Client-Id", "test-client"},
                                                                  {"X-Client-Secret", kSecret},
                                                                  {"X-Operator-Token", kOperator}});
        if (!res || res->status != 200) {
            return nlohmann::json::array();
        }
        return nlohmann::json::parse(res->body)["events"];
    }

    Testing::TempDir dir;
    std::unique_ptr<ServerTesting::ChildProcess> server;
    std::string url;
    int port = 0;
};

TEST_F(EndToEndTest, RegisterThenRestoreAndEveryEventArrivesOnce) {
    ASSERT_FALSE(url.empty()) << "the server did not start";
    std::string player;
    {
        GameWorld world(dir / "game");
        world.Boot();
        world.Wrapper()->SendEvent("StageStarted", EventParamPairs{{"StageNumber", 1}});
        ASSERT_TRUE(world.RunUntil([&] {
            auto* session = world.Wrapper()->GetSession();
            return session && session->GetCurrentPlayer() && world.Wrapper()->Queue()->Size() == 0;
        }));
        player = world.Wrapper()->GetSession()->GetCurrentPlayer()->CustomerId;
        EXPECT_TRUE(world.AtHome());
    }
    GameWorld world(dir / "game");
    world.Terms().answers = {false, true};
    world.Boot();
    world.Wrapper()->SendEvent("StageComplete", EventParamPairs{{"StageNumber", 1}});
    ASSERT_TRUE(world.RunUntil([&] { return world.AtHome(); }));
    EXPECT_EQ(world.Wrapper()->GetSession()->GetCurrentPlayer()->CustomerId, player);
    EXPECT_EQ(world.Terms().presented, 2);
    ASSERT_TRUE(world.RunUntil([&] { return world.Wrapper()->Queue()->Size() == 0; }));

    std::vector<std::string> names;
    for (const auto& e : StoredEvents()) {
        EXPECT_EQ(e["player_id"], player);
        names.push_back(e["name"]);
    }
    std::vector<std::string> expected{"AppActivation", "StageStarted", "AppActivation",
                                      "StageComplete"};
    EXPECT_EQ(names, expected);
}

}  // namespace
