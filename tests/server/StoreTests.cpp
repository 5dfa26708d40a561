// One suite for every store: the embedded SQLite file and a real PostgreSQL server.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>

#include "server/Crypto.h"
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"
#include "tests/server/PostgresCluster.h"
#include "tests/server/TestServer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Rollshot::Server;
using ServerTesting::AllEvents;
using ServerTesting::PostgresCluster;

enum class Kind { Sqlite, Postgres };

void PrintTo(Kind kind, std::ostream* out) {
    *out << (kind == Kind::Sqlite ? "SQLite" : "PostgreSQL");
}

PlayerRecord MakePlayer(const std::string& id) {
    PlayerRecord player;
    player.playerId = id;
    player.tokenHash = Sha256Hex("token-of-" + id);
    player.deviceId = "device-" + id;
    player.appVersion = "1.2.3";
    player.channel = "GooglePlay";
    player.createdAt = 1'700'000'000'123;
    return player;
}

EventRecord MakeEvent(const std::string& name, int64_t time = 1000) {
    return EventRecord{NewUuid(), name, R"({"StageNumber":3})", time};
}

class StoreTest : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (GetParam() == Kind::Postgres) {
            _cluster = PostgresCluster::Shared();
            if (!_cluster) {
                GTEST_SKIP() << PostgresCluster::SkipReason();
            }
            _cluster->Reset();
        }
        store = Open();
    }

    // A new store over the same data, as after a restart of the server.
    std::unique_ptr<Store> Open() {
        if (GetParam() == Kind::Postgres) {
            return std::make_unique<PostgresStore>(_cluster->Uri(), 8);
        }
        return std::make_unique<SqliteStore>(_dir / "store.sqlite3");
    }

    std::unique_ptr<Store> store;

private:
    Testing::TempDir _dir;
    PostgresCluster* _cluster = nullptr;
};

TEST_P(StoreTest, PlayersAreFoundByIdAndByTokenHashOnly) {
    PlayerRecord player = MakePlayer("p1");
    store->CreatePlayer(player);
    store->CreatePlayer(MakePlayer("p2"));

    for (const auto& found :
         {store->FindPlayer("p1"), store->FindPlayerByTokenHash(player.tokenHash)}) {
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->playerId, "p1");
        EXPECT_EQ(found->tokenHash, player.tokenHash);
        EXPECT_EQ(found->deviceId, "device-p1");
        EXPECT_EQ(found->appVersion, "1.2.3");
        EXPECT_EQ(found->channel, "GooglePlay");
        EXPECT_EQ(found->createdAt, 1'700'000'000'123);
        EXPECT_FALSE(found->termsVersion.has_value());
    }
    EXPECT_FALSE(store->FindPlayer("p3").has_value());
    EXPECT_FALSE(store->FindPlayerByTokenHash(Sha256Hex("token-of-p3")).has_value());
    // Looking up by the id where a hash is expected finds nothing.
    EXPECT_FALSE(store->FindPlayerByTokenHash("p1").has_value());
}

TEST_P(StoreTest, ATakenIdOrTokenIsRefusedAndTheFirstPlayerIsKept) {
    store->CreatePlayer(MakePlayer("p1"));
    PlayerRecord sameId = MakePlayer("p1");
    sameId.tokenHash = Sha256Hex("other");
    sameId.deviceId = "intruder";
    EXPECT_THROW(store->CreatePlayer(sameId), StoreError);
    PlayerRecord sameToken = MakePlayer("p2");
    sameToken.tokenHash = MakePlayer("p1").tokenHash;
    EXPECT_THROW(store->CreatePlayer(sameToken), StoreError);

    EXPECT_EQ(store->FindPlayer("p1")->deviceId, "device-p1");
    EXPECT_FALSE(store->FindPlayer("p2").has_value());
    // The store still works after refusing.
    store->CreatePlayer(MakePlayer("p3"));
    EXPECT_TRUE(store->FindPlayer("p3").has_value());
}

TEST_P(StoreTest, TermsVersionIsKeptPerPlayer) {
    store->CreatePlayer(MakePlayer("p1"));
    store->CreatePlayer(MakePlayer("p2"));
    EXPECT_TRUE(store->SetTermsVersion("p1", 4));
    EXPECT_FALSE(store->SetTermsVersion("nobody", 4));
    EXPECT_EQ(store->FindPlayer("p1")->termsVersion, 4);
    EXPECT_FALSE(store->FindPlayer("p2")->termsVersion.has_value());
    EXPECT_TRUE(store->SetTermsVersion("p1", 5));
    EXPECT_EQ(store->FindPlayerByTokenHash(MakePlayer("p1").tokenHash)->termsVersion, 5);
}

TEST_P(StoreTest, EventsAreIdempotentPerPlayerAndReadBackInArrivalOrder) {
    store->CreatePlayer(MakePlayer("p1"));
    store->CreatePlayer(MakePlayer("p2"));
    std::vector<EventRecord> batch = {MakeEvent("StageStarted", 10), MakeEvent("StageComplete", 5)};
    batch[1].params = R"({"Name":"Élan ✓","StageNumber":3.5})";

    AppendResult first = store->AppendEvents("p1", batch, 111);
    EXPECT_EQ(first.accepted, 2);
    EXPECT_EQ(first.duplicates, 0);

    // The same batch again, plus one new event and one repeated inside the batch.
    std::vector<EventRecord> again = batch;
    EventRecord fresh = MakeEvent("Third", 20);
    again.push_back(fresh);
    again.push_back(fresh);
    AppendResult second = store->AppendEvents("p1", again, 222);
    EXPECT_EQ(second.accepted, 1);
    EXPECT_EQ(second.duplicates, 3);

    // Ids are the player's own: another player's event with the same id is a different event.
    AppendResult other = store->AppendEvents("p2", {batch[0]}, 333);
    EXPECT_EQ(other.accepted, 1);

    auto all = AllEvents(*store);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].event.name, "StageStarted");
    EXPECT_EQ(all[1].event.name, "StageComplete");
    EXPECT_EQ(all[1].event.params, R"({"Name":"Élan ✓","StageNumber":3.5})");
    EXPECT_EQ(all[1].event.time, 5);
    EXPECT_EQ(all[1].receivedAt, 111);
    EXPECT_EQ(all[2].event.name, "Third");
    EXPECT_EQ(all[2].receivedAt, 222);
    EXPECT_EQ(all[3].playerId, "p2");
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_LT(all[i - 1].seq, all[i].seq);
    }

    EventQuery onlyP1;
    onlyP1.playerId = "p1";
    onlyP1.limit = 2;
    auto page = store->ReadEvents(onlyP1);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[1].event.name, "StageComplete");
    onlyP1.after = page[1].seq;
    page = store->ReadEvents(onlyP1);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].event.name, "Third");
    onlyP1.after = page[0].seq;
    EXPECT_TRUE(store->ReadEvents(onlyP1).empty());
}

TEST_P(StoreTest, EventsOfAnUnknownPlayerAreRefusedWhole) {
    store->CreatePlayer(MakePlayer("p1"));
    EXPECT_THROW(store->AppendEvents("ghost", {MakeEvent("A"), MakeEvent("B")}, 1), StoreError);
    EXPECT_TRUE(AllEvents(*store).empty());
    // A refused batch leaves no transaction open behind it.
    EXPECT_EQ(store->AppendEvents("p1", {MakeEvent("A")}, 2).accepted, 1);
    EXPECT_EQ(AllEvents(*store).size(), 1u);
}

TEST_P(StoreTest, EverythingIsThereAfterReopening) {
    store->CreatePlayer(MakePlayer("p1"));
    store->SetTermsVersion("p1", 2);
    EventRecord event = MakeEvent("Kept");
    store->AppendEvents("p1", {event}, 5);
    store.reset();

    auto reopened = Open();
    EXPECT_EQ(reopened->FindPlayer("p1")->termsVersion, 2);
    EXPECT_EQ(reopened->AppendEvents("p1", {event}, 6).duplicates, 1);
    auto all = AllEvents(*reopened);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].event.id, event.id);
}

// Writers on many threads while a reader pages through by seq: the reader must end up with
// every event exactly once, so no event may appear behind a seq the reader has already passed.
TEST_P(StoreTest, ConcurrentWritersLoseNothingAndAPagingReaderSkipsNothing) {
    constexpr int kWriters = 8, kBatches = 25, kPerBatch = 10;
    for (int w = 0; w < kWriters; ++w) {
        store->CreatePlayer(MakePlayer("w" + std::to_string(w)));
    }
    std::atomic<int> writersLeft = kWriters;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const std::string writer = std::string("w") + std::to_string(w);
            for (int b = 0; b < kBatches; ++b) {
                std::vector<EventRecord> batch;
                for (int i = 0; i < kPerBatch; ++i) {
                    batch.push_back(MakeEvent(std::to_string(b * kPerBatch + i)));
                }
                store->AppendEvents(writer, batch, b);
            }
            --writersLeft;
        });
    }
    std::set<std::string> seen;
    int repeats = 0;
    EventQuery query;
    query.limit = 37;
    bool finalPass = false;
    for (int rounds = 0; rounds < 1'000'000; ++rounds) {
        bool writersDone = writersLeft == 0;
        auto page = store->ReadEvents(query);
        for (const auto& stored : page) {
            repeats += seen.insert(stored.event.id).second ? 0 : 1;
            query.after = stored.seq;
        }
        if (page.empty() && finalPass) {
            break;
        }
        finalPass = page.empty() ? writersDone : finalPass;
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(repeats, 0);
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kWriters * kBatches * kPerBatch));
    EXPECT_EQ(AllEvents(*store).size(), static_cast<std::size_t>(kWriters * kBatches * kPerBatch));
}

INSTANTIATE_TEST_SUITE_P(Server, StoreTest, testing::Values(Kind::Sqlite, Kind::Postgres),
                         [](const testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
