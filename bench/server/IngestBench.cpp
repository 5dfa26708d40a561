/*
 * Measures how many events per second get through the HTTP server and its Api into a store. The
 * two benchmarks differ only in the store they hand to Ingest, which does the shared work. Ingest
 * registers every client once, untimed, then in each round builds the request bodies with the
 * clock stopped and posts them from one thread per client. One failed request is enough to mark
 * the whole run as an error.
 */
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "server/Api.h"
#include "server/Crypto.h"
#include "server/HttpServer.h"
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace {

using namespace Rollshot::Server;

constexpr int kClients = 50;
constexpr int kBatches = 10;
constexpr int kPerBatch = 20;
const std::string kId = "bench-client";
const std::string kSecret = "bench-secret";

std::string Batch() {
    nlohmann::json events = nlohmann::json::array();
    for (int i = 0; i < kPerBatch; ++i) {
        // Fresh ids keep the events of all rounds distinct. The times rise by one per event, so
        // the last of a batch of 20 is the base plus 19.
        events.push_back({{"id", NewUuid()},
                          {"name", "StageComplete"},
                          {"params", {{"StageNumber", i}}},
                          {"time", 1'750'000'000'000 + i}});
    }
    return nlohmann::json{{"events", events}}.dump();
}

// 10,000 events a round, from 50 clients on loopback at once, each with its own kept-alive
// connection and session. items_per_second is events/s.
void Ingest(benchmark::State& state, Store& store) {
    // Destruction runs in reverse order: the clients go first, then the server, then the Api it
    // was built on.
    Api api(store, ApiSettings{kId, kSecret, "", 1}, nullptr);
    HttpServerOptions options;
    options.logRequests = false;
    HttpServer server(api, options, nullptr);
    int port = server.Start();

    std::vector<std::unique_ptr<httplib::Client>> clients;
    std::vector<std::string> tokens;
    for (int c = 0; c < kClients; ++c) {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_default_headers({{"X-Client-Id", kId}, {"X-Client-Secret", kSecret}});
        client->set_keep_alive(true);
        client->set_read_timeout(30);
        auto registered = client->Post(
            "/v1/session/register",
            R"({"device_id":"bench","app_version":"1","channel":"Desktop"})", "application/json");
        // An empty result means that no response came, so it is tested before the status is read.
        // The callers still clean up after this early return.
        if (!registered || registered->status != 200) {
            state.SkipWithError("registration failed");
            return;
        }
        // Token and client are stored together, only after success, so the same index finds both
        // in the threads below.
        tokens.push_back(nlohmann::json::parse(registered->body)["token"]);
        clients.push_back(std::move(client));
    }

    std::atomic<int> failures = 0;
    {
        // Pausing the timer does not pause this count: "allocs" includes building the bodies and
        // starting the threads, while what the client threads allocate goes to
        // "allocs_other_threads".
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            state.PauseTiming();
            std::vector<std::vector<std::string>> bodies(kClients);
            for (auto& list : bodies) {
                for (int b = 0; b < kBatches; ++b) {
                    list.push_back(Batch());
                }
            }
            state.ResumeTiming();
            std::vector<std::thread> threads;
            for (int c = 0; c < kClients; ++c) {
                // c is copied because the loop changes it while threads start. The rest can be
                // captured by reference, since the joins come before those objects go away.
                threads.emplace_back([&, c] {
                    httplib::Headers bearer = {{"Authorization", "Bearer " + tokens[c]}};
                    for (const std::string& body : bodies[c]) {
                        auto result = clients[c]->Post("/v1/analytics/events", bearer, body,
                                                       "application/json");
                        if (!result || result->status != 200) {
                            ++failures;
                        }
                    }
                });
            }
            // The joins are timed, so a round lasts until its slowest client has finished its 10
            // posts.
            for (auto& thread : threads) {
                thread.join();
            }
        }
    }
    if (failures > 0) {
        state.SkipWithError("some requests failed");
    }
    // Three rounds give 3 * 50 * 10 * 20 = 30,000 items.
    state.SetItemsProcessed(state.iterations() * kClients * kBatches * kPerBatch);
}

// Into the SQLite store with full syncs.
void BM_IngestFromFiftyClients(benchmark::State& state) {
    std::string folder =
        (std::filesystem::temp_directory_path() / "rollshot-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string.
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // The inner block closes the store before its folder is removed.
        SqliteStore store(std::filesystem::path(folder) / "store.sqlite3");
        Ingest(state, store);
    }
    std::filesystem::remove_all(folder);
}
// Real time is used because the work happens on other threads while this one mostly waits in join.
BENCHMARK(BM_IngestFromFiftyClients)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Into PostgreSQL at $ROLLSHOT_BENCH_DATABASE (a postgresql:// address of a database the
// benchmark may fill); skipped without one.
void BM_IngestFromFiftyClientsPostgres(benchmark::State& state) {
    const char* database = std::getenv("ROLLSHOT_BENCH_DATABASE");
    // An empty variable counts as unset.
    if (!database || !*database) {
        state.SkipWithError("set ROLLSHOT_BENCH_DATABASE to a postgresql:// address to run this");
        return;
    }
    PostgresStore store(database, 8);
    Ingest(state, store);
}
BENCHMARK(BM_IngestFromFiftyClientsPostgres)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
