// Many clients at once on loopback: every event arrives, none twice.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/TestServer.h"

namespace {

using namespace ServerTesting;

constexpr int kClients = 50;
constexpr int kBatchesPerClient = 10;
constexpr int kEventsPerBatch = 20;  // 50 x 10 x 20 = 10,000 events

// The parameter picks the store: true builds a PostgreSQL one, false hands TestServer a null
// pointer.
class LoadTest : public testing::TestWithParam<bool> {};

TEST_P(LoadTest, TenThousandEventsFromFiftyClientsAllArriveOnce) {
    std::unique_ptr<Rollshot::Server::Store> store;
    if (GetParam()) {
        PostgresCluster* cluster = PostgresCluster::Shared();
        if (!cluster) {
            GTEST_SKIP() << PostgresCluster::SkipReason();
        }
        // The cluster is shared between tests, and events left by an earlier one would upset the
        // exact totals below.
        cluster->Reset();
        store = std::make_unique<Rollshot::Server::PostgresStore>(cluster->Uri(), 8);
    }
    TestServer server(std::move(store));

    std::vector<std::pair<std::string, std::string>> sessions;
    for (int c = 0; c < kClients; ++c) {
        sessions.push_back(server.Register("load-" + std::to_string(c)));
    }
    // Everything to be sent is built before the threads start, so they only read batches and sent
    // needs no lock.
    std::map<std::string, std::set<std::string>> sent;  // player -> ids
    std::vector<std::vector<nlohmann::json>> batches(kClients);
    for (int c = 0; c < kClients; ++c) {
        for (int b = 0; b < kBatchesPerClient; ++b) {
            batches[c].push_back(EventBatch(kEventsPerBatch, std::to_string(b)));
            for (const auto& event : batches[c].back()["events"]) {
                sent[sessions[c].first].insert(event["id"].get<std::string>());
            }
        }
    }

    // The counters are atomic because all client threads add to them; the failure text is a plain
    // string and takes the mutex.
    std::atomic<int> accepted = 0, duplicates = 0, failures = 0;
    std::mutex failureMutex;
    std::string failureText;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // The index is captured by value since the loop goes on changing it. The rest is captured
        // by reference and outlives the threads, which are joined below.
        clients.emplace_back([&, c] {
            auto client = server.Client();
            client->set_keep_alive(true);
            auto send = [&](const nlohmann::json& batch) {
                auto result = client->Post("/v1/analytics/events", Bearer(sessions[c].second),
                                           batch.dump(), "application/json");
                // An empty result means no HTTP answer came back, so the transport error is
                // recorded instead of a status. Such a batch adds nothing to the other two
                // counters.
                if (!result || result->status != 200) {
                    ++failures;
                    std::lock_guard lock(failureMutex);
                    failureText += (result ? std::to_string(result->status) + " " + result->body
                                           : httplib::to_string(result.error())) +
                                   "\n";
                    return;
                }
                auto answer = nlohmann::json::parse(result->body);
                accepted += answer["accepted"].get<int>();
                duplicates += answer["duplicates"].get<int>();
            };
            for (const auto& batch : batches[c]) {
                send(batch);
            }
            // Sends the first batch's ids a second time, so the server should count these 20
            // events as duplicates and store none of them.
            send(batches[c].front());  // a retry whose first answer went missing
        });
    }
    for (auto& client : clients) {
        client.join();
    }

    EXPECT_EQ(failures, 0) << failureText;
    EXPECT_EQ(accepted, kClients * kBatchesPerClient * kEventsPerBatch);
    // One repeated batch per client: 50 x 20 = 1,000 duplicates, on top of the 10,000 accepted.
    EXPECT_EQ(duplicates, kClients * kEventsPerBatch);

    // Read back through the operator's read-out, page by page.
    auto reader = server.Client();
    std::map<std::string, std::set<std::string>> received;
    int64_t after = 0;
    int total = 0;
    // Each page starts after the last seq seen, which relies on events coming in ascending seq.
    // With full pages, 10,000 events take ten requests and an empty eleventh ends the loop; the
    // bound of 100 stops a cursor that fails to advance.
    for (int page = 0; page < 100; ++page) {
        auto result = reader->Get("/v1/analytics/events?limit=1000&after=" + std::to_string(after),
                                  {{"X-Operator-Token", kOperatorToken}});
        ASSERT_TRUE(result && result->status == 200);
        auto events = nlohmann::json::parse(result->body)["events"];
        if (events.empty()) {
            break;
        }
        for (const auto& event : events) {
            received[event["player_id"].get<std::string>()].insert(event["id"].get<std::string>());
            after = event["seq"].get<int64_t>();
            ++total;
        }
    }
    // The sets would hide an event returned twice, so the plain count catches repeats, while
    // comparing the maps catches lost events and ones filed under the wrong player.
    EXPECT_EQ(total, kClients * kBatchesPerClient * kEventsPerBatch);
    EXPECT_EQ(received, sent);
}

INSTANTIATE_TEST_SUITE_P(Server, LoadTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Postgres" : "Sqlite";
                         });

}  // namespace
