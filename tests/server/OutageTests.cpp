// The database goes away under a running server and comes back.
#include <gtest/gtest.h>

#include "server/PostgresStore.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/TestServer.h"

namespace {

using namespace ServerTesting;

TEST(ServerOutage, ALostDatabaseAnswers503KeepsServingAndRecoversWhenItReturns) {
    // A private cluster, because stopping the shared one would take the database away from other
    // tests.
    std::unique_ptr<PostgresCluster> cluster = PostgresCluster::StartOwn();
    if (!cluster) {
        GTEST_SKIP() << PostgresCluster::SkipReason();
    }
    TestServer server(std::make_unique<Rollshot::Server::PostgresStore>(cluster->Uri(), 3));
    auto client = server.Client();
    auto [player, token] = server.Register();
    ASSERT_EQ(Body(client->Post("/v1/analytics/events", Bearer(token), EventBatch(2).dump(),
                                "application/json"))
                  .at("accepted"),
              2);

    cluster->Stop();
    // Built once and sent unchanged each time, so the later retry carries the same event ids as
    // the refused attempts.
    nlohmann::json batch = EventBatch(3, "DuringOutage");
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto refused =
            client->Post("/v1/analytics/events", Bearer(token), batch.dump(), "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 503);
        EXPECT_TRUE(Body(refused).at("error").is_string());
    }
    // The health check answers without the database, while a player lookup needs it.
    EXPECT_EQ(client->Get("/healthz")->status, 200);
    EXPECT_EQ(client->Get("/v1/player", Bearer(token))->status, 503);

    // The cluster returns on the same port with the same data, so the store's URI, the player and
    // the token still hold.
    cluster->Restart();
    // The client's retry of the refused batch now lands, whole and once.
    auto retried =
        client->Post("/v1/analytics/events", Bearer(token), batch.dump(), "application/json");
    ASSERT_TRUE(retried);
    ASSERT_EQ(retried->status, 200) << retried->body;
    // Zero duplicates shows that none of the three refused attempts left a stored event behind.
    EXPECT_EQ(Body(retried), nlohmann::json({{"accepted", 3}, {"duplicates", 0}}));
    // Two events from before the outage and three from the retry.
    EXPECT_EQ(AllEvents(server.Store()).size(), 5u);
    EXPECT_EQ(Body(client->Get("/v1/player", Bearer(token))).at("player_id"), player);

    bool logged = false;
    for (const std::string& line : server.LogLines()) {
        // A position of 0 means the line begins with this text.
        logged = logged || line.find("store error on POST /v1/analytics/events") == 0;
    }
    EXPECT_TRUE(logged);
}

}  // namespace
