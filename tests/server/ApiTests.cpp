// The protocol over real HTTP on loopback, against a server in this process.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "server/Crypto.h"
#include "tests/server/TestServer.h"

namespace {

using namespace ServerTesting;
using nlohmann::json;

// A random (version 4) UUID in lower case: the third group starts with the version, 4, and the
// fourth with the variant, one of 8, 9, a or b.
const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

// Reads in binary mode so that database files come through byte for byte. A file that cannot be
// opened gives an empty string.
std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Connects to the server and sends the bytes as they are, for requests a client library would
// not send; returns whatever arrives before the server closes (or two seconds pass).
std::string SendRaw(int port, const std::string& bytes, bool waitForAnswer = true) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // A failed connection gives the same empty string as a server that closed without an answer.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "";
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an error. Otherwise SIGPIPE would end
    // the process, and the server runs in it too.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string answer;
    if (waitForAnswer) {
        // The limit holds for each recv, so an answer that keeps arriving in pieces may take
        // longer in total.
        timeval timeout{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        char chunk[4096];
        ssize_t got;
        // 0 means that the server closed, and -1 an error or the timeout; both end the loop with
        // what has arrived so far.
        while ((got = recv(fd, chunk, sizeof chunk, 0)) > 0) {
            answer.append(chunk, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    return answer;
}

// Each test gets a server and a client of its own. The server is declared first, because the
// client is made from it, and so it also outlives the client.
class ServerApi : public testing::Test {
protected:
    TestServer server;
    std::unique_ptr<httplib::Client> client = server.Client();

    // Sends JSON under the player's session. The result is empty when no answer arrived, so look
    // at it before using `->` where that can happen.
    httplib::Result Post(const std::string& path, const json& body, const std::string& token) {
        return client->Post(path, Bearer(token), body.dump(), "application/json");
    }
};

TEST_F(ServerApi, RegisterThenRestoreGivesTheSamePlayer) {
    auto registered = client->Post(
        "/v1/session/register",
        json{{"device_id", "phone-1"}, {"app_version", "0.9"}, {"channel", "GooglePlay"}}.dump(),
        "application/json");
    // An empty result has no status to read, so the test has to stop here.
    ASSERT_TRUE(registered);
    ASSERT_EQ(registered->status, 200) << registered->body;
    json answer = Body(registered);
    std::string player = answer.at("player_id");
    std::string token = answer.at("token");
    EXPECT_TRUE(std::regex_match(player, kUuid)) << player;
    // 64 hexadecimal digits, that is 32 bytes.
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{64}"))) << token;

    auto restored =
        client->Post("/v1/session/restore", json{{"token", token}}.dump(), "application/json");
    ASSERT_EQ(restored->status, 200);
    // Compares the whole object, so any additional field, such as the token repeated, would fail.
    EXPECT_EQ(Body(restored), json({{"player_id", player}}));

    auto me = client->Get("/v1/player", Bearer(token));
    ASSERT_EQ(me->status, 200);
    EXPECT_EQ(Body(me), json({{"player_id", player}, {"created_at", kNow}}));

    // Another registration, even from the same device, is another player with its own token.
    auto [otherPlayer, otherToken] = server.Register("phone-1");
    EXPECT_NE(otherPlayer, player);
    EXPECT_NE(otherToken, token);
    EXPECT_EQ(Body(client->Get("/v1/player", Bearer(otherToken))).at("player_id"), otherPlayer);

    // The right length and alphabet but never issued: the refusal has to come from the lookup, not
    // from the format. Hence 401 and not 400.
    auto unknown = client->Post("/v1/session/restore", json{{"token", std::string(64, 'a')}}.dump(),
                                "application/json");
    EXPECT_EQ(unknown->status, 401);
    EXPECT_TRUE(Body(unknown).at("error").is_string());
}

TEST_F(ServerApi, TokensAreStoredOnlyAsHashes) {
    auto [player, token] = server.Register();
    std::string files;
    // Takes in every file of the folder, because SQLite may keep recent writes in a journal beside
    // the database.
    for (const auto& entry : std::filesystem::directory_iterator(server.Folder())) {
        files += ReadWholeFile(entry.path());
    }
    // The control for the next check: if the player's id were not found, the data would not be in
    // these files, and a missing token would prove nothing.
    ASSERT_NE(files.find(player), std::string::npos) << "the player is not in the store's files";
    EXPECT_EQ(files.find(token), std::string::npos);
    // The hash is stored as hexadecimal text, so it can be found in the raw bytes.
    EXPECT_NE(files.find(Rollshot::Server::Sha256Hex(token)), std::string::npos);
}

TEST_F(ServerApi, TermsAreNotAcceptedUntilTheCurrentVersionIsAccepted) {
    auto [player, token] = server.Register();
    auto [otherPlayer, otherToken] = server.Register("device-2");
    EXPECT_EQ(Body(client->Get("/v1/terms", Bearer(token))),
              json({{"accepted", false}, {"version", kTermsVersion}}));

    // An old version does not count as the current one.
    auto old = Post("/v1/terms/accept", {{"version", kTermsVersion - 1}}, token);
    // 409 sets an outdated version apart from a malformed request, which gets 400. The state is
    // read again to see that nothing was recorded.
    EXPECT_EQ(old->status, 409);
    EXPECT_FALSE(Body(client->Get("/v1/terms", Bearer(token))).at("accepted"));

    auto accepted = Post("/v1/terms/accept", {{"version", kTermsVersion}}, token);
    ASSERT_EQ(accepted->status, 200);
    EXPECT_EQ(Body(accepted), json({{"accepted", true}}));
    EXPECT_EQ(Body(client->Get("/v1/terms", Bearer(token))),
              json({{"accepted", true}, {"version", kTermsVersion}}));
    // Accepting again is harmless.
    EXPECT_EQ(Post("/v1/terms/accept", {{"version", kTermsVersion}}, token)->status, 200);

    // A new connection with the restored session still sees it; the other player does not.
    auto fresh = server.Client();
    EXPECT_TRUE(Body(fresh->Get("/v1/terms", Bearer(token))).at("accepted"));
    // The same connection with the other token: acceptance belongs to the player, not to the
    // connection.
    EXPECT_FALSE(Body(fresh->Get("/v1/terms", Bearer(otherToken))).at("accepted"));
}

TEST_F(ServerApi, EventsAreStoredOnceWhateverTheNumberOfDeliveries) {
    auto [player, token] = server.Register();
    json batch = EventBatch(3);
    auto first = Post("/v1/analytics/events", batch, token);
    ASSERT_EQ(first->status, 200) << first->body;
    EXPECT_EQ(Body(first), json({{"accepted", 3}, {"duplicates", 0}}));

    // A retry of the same batch (the answer was lost), one id in upper case, and a new event.
    json retry = batch;
    std::string upper = retry["events"][1]["id"];
    // std::toupper is undefined for negative values, and char may be signed, hence the cast to
    // unsigned char.
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    retry["events"][1]["id"] = upper;
    retry["events"].push_back(EventBatch(1, "Later")["events"][0]);
    auto second = Post("/v1/analytics/events", retry, token);
    // Four events sent: three are known, among them the one with the upper-case id, and one is
    // new. A comparison that minds case would give 2 accepted and 2 duplicates.
    EXPECT_EQ(Body(second), json({{"accepted", 1}, {"duplicates", 3}}));

    auto readOut = client->Get("/v1/analytics/events?player_id=" + player,
                               {{"X-Operator-Token", kOperatorToken}});
    ASSERT_EQ(readOut->status, 200) << readOut->body;
    json events = Body(readOut).at("events");
    ASSERT_EQ(events.size(), 4u);
    // Both the order of arrival and the first spelling of the ids must have survived the retry.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].at("id"), batch["events"][i]["id"]);
        EXPECT_EQ(events[i].at("name"), batch["events"][i]["name"]);
        EXPECT_EQ(events[i].at("params"), batch["events"][i]["params"]);
        EXPECT_EQ(events[i].at("time"), batch["events"][i]["time"]);
        EXPECT_EQ(events[i].at("player_id"), player);
        EXPECT_EQ(events[i].at("received_at"), kNow);
    }
    EXPECT_EQ(events[3].at("name"), "Later-0");

    // Paging: after the second event's seq, at most one.
    int64_t second_seq = events[1].at("seq");
    auto page = client->Get("/v1/analytics/events?after=" + std::to_string(second_seq) + "&limit=1",
                            {{"X-Operator-Token", kOperatorToken}});
    json paged = Body(page).at("events");
    ASSERT_EQ(paged.size(), 1u);
    EXPECT_EQ(paged[0].at("id"), events[2].at("id"));

    auto nobody = client->Get("/v1/analytics/events?player_id=someone-else",
                              {{"X-Operator-Token", kOperatorToken}});
    // A player that nobody knows gives an empty list, not an error body.
    EXPECT_TRUE(Body(nobody).at("events").empty());
}

// One row of the table of refused requests: what to send, with which credentials, and the status
// to expect. `what` appears in the trace of a failure.
struct BadRequest {
    const char* what;
    std::string method;
    std::string path;
    std::string body;
    // Which headers go with the request. The loop over the table turns each value into headers, so
    // a new value needs a case there.
    enum Auth {
        Session,
        ClientOnly,
        WrongSecret,
        NoClient,
        WrongToken,
        NoToken,
        BasicToken,
        Operator,
        WrongOperator
    } auth;
    int status;
};

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Wraps the bare fields of one event, without braces, in a batch. Cases can therefore leave out or
// append a field by editing text, which also allows JSON that a library would not write.
std::string OneEvent(const std::string& fields) {
    return R"({"events":[{)" + fields + "}]}";
}

// The same id can serve in many cases because none of them may store an event, so none can turn
// into a duplicate.
const std::string kId = R"("id":"7d0f7c4e-3b9a-4c1e-9f55-2d4b8a6e1c00")";
// Must stay below `kId`, since it is built from it and constants in one source file are
// initialised from top to bottom.
const std::string kGood = kId + R"(,"name":"StageStarted","params":{"StageNumber":1},"time":5)";

// Builds the table anew on each call. Apart from the fault under test a row should be valid, or
// the status could come from some other check.
std::vector<BadRequest> BadRequests() {
    const std::string events = "/v1/analytics/events";
    // The good event comes first, so a server that stored events while still checking the batch
    // would leave one behind.
    std::string validThenBroken = R"({"events":[{)" + kGood +
                                  R"(},{"id":"not-a-uuid","name":"x",)" +
                                  R"("params":{},"time":1}]})";
    std::string tooMany = R"({"events":[)";
    // One more than the accepted 500. Each event has a fresh id, so none can be discounted as a
    // duplicate, and the whole text is about 40 KB, far below the limit on the body.
    for (int i = 0; i < 501; ++i) {
        tooMany += i ? "," : "";
        tooMany += R"({"id":")";
        tooMany += Rollshot::Server::NewUuid();
        tooMany += R"(","name":"n","params":{},"time":1})";
    }
    tooMany += "]}";
    // 1100 * 1024 = 1,126,400 bytes in the name alone, above the 1,048,576 of 1 MiB.
    std::string huge = R"({"events":[{)" + kId + R"(,"name":")" + std::string(1100 * 1024, 'x') +
                       R"(","params":{},"time":1}]})";
    // Malformed content gives 400, missing or wrong credentials 401, and too much of something
    // 413. The row with 100000 open brackets also puts a parser's depth to the test, as one that
    // calls itself for each level could run out of stack.
    return {
        {"malformed JSON", "POST", "/v1/session/register", R"({"device_id": "d",)",
         BadRequest::ClientOnly, 400},
        {"not an object", "POST", "/v1/session/register", R"(["d"])", BadRequest::ClientOnly, 400},
        {"unknown field", "POST", "/v1/session/register",
         R"({"device_id":"d","app_version":"1","channel":"Desktop","admin":true})",
         BadRequest::ClientOnly, 400},
        {"missing field", "POST", "/v1/session/register", R"({"device_id":"d","channel":"Apple"})",
         BadRequest::ClientOnly, 400},
        {"wrong type", "POST", "/v1/session/register",
         R"({"device_id":7,"app_version":"1","channel":"Apple"})", BadRequest::ClientOnly, 400},
        {"unknown channel", "POST", "/v1/session/register",
         R"({"device_id":"d","app_version":"1","channel":"Steam"})", BadRequest::ClientOnly, 400},
        {"invalid UTF-8", "POST", "/v1/session/register",
         "{\"device_id\":\"\xff\xfe\",\"app_version\":\"1\",\"channel\":\"Apple\"}",
         BadRequest::ClientOnly, 400},
        {"empty body", "POST", "/v1/session/restore", "", BadRequest::ClientOnly, 400},
        {"wrong client secret", "POST", "/v1/session/register",
         R"({"device_id":"d","app_version":"1","channel":"Desktop"})", BadRequest::WrongSecret,
         401},
        {"no client headers", "POST", "/v1/session/register",
         R"({"device_id":"d","app_version":"1","channel":"Desktop"})", BadRequest::NoClient, 401},
        {"wrong session token", "POST", events, OneEvent(kGood), BadRequest::WrongToken, 401},
        {"no session token", "POST", events, OneEvent(kGood), BadRequest::NoToken, 401},
        {"not a bearer token", "POST", events, OneEvent(kGood), BadRequest::BasicToken, 401},
        {"session but wrong client secret", "POST", events, OneEvent(kGood),
         BadRequest::WrongSecret, 401},
        {"event id not a UUID", "POST", events,
         OneEvent(R"("id":"1","name":"A","params":{},"time":1)"), BadRequest::Session, 400},
        {"event unknown field", "POST", events, OneEvent(kGood + R"(,"extra":1)"),
         BadRequest::Session, 400},
        {"event missing time", "POST", events, OneEvent(kId + R"(,"name":"A","params":{})"),
         BadRequest::Session, 400},
        {"event time not whole", "POST", events,
         OneEvent(kId + R"(,"name":"A","params":{},"time":1.5)"), BadRequest::Session, 400},
        {"param is a bool", "POST", events,
         OneEvent(kId + R"(,"name":"A","params":{"x":true},"time":1)"), BadRequest::Session, 400},
        {"param is an object", "POST", events,
         OneEvent(kId + R"(,"name":"A","params":{"x":{"y":1}},"time":1)"), BadRequest::Session,
         400},
        {"events not an array", "POST", events, R"({"events":{}})", BadRequest::Session, 400},
        {"a bad event after a good one", "POST", events, validThenBroken, BadRequest::Session, 400},
        {"deep nesting", "POST", events, Repeat("[", 100000), BadRequest::Session, 400},
        {"501 events", "POST", events, tooMany, BadRequest::Session, 413},
        {"body over 1 MiB", "POST", events, huge, BadRequest::Session, 413},
        {"terms version not a number", "POST", "/v1/terms/accept", R"({"version":"3"})",
         BadRequest::Session, 400},
        {"read-out without operator token", "GET", events + "?limit=5", "", BadRequest::Session,
         401},
        {"read-out with wrong operator token", "GET", events, "", BadRequest::WrongOperator, 401},
        {"read-out limit too big", "GET", events + "?limit=100000", "", BadRequest::Operator, 400},
        {"read-out unknown query", "GET", events + "?player=x", "", BadRequest::Operator, 400},
        {"unknown path", "GET", "/v1/admin", "", BadRequest::Session, 404},
        {"wrong method", "DELETE", "/v1/player", "", BadRequest::Session, 405},
        {"GET on a POST route", "GET", "/v1/session/register", "", BadRequest::ClientOnly, 405},
    };
}

// Counts over a read-only connection of its own, so it sees what the server has committed and
// cannot change it. The table name is pasted into the statement because SQL parameters cannot
// stand for names; pass fixed names only.
int64_t Count(const std::filesystem::path& file, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string sql = std::string("SELECT count(*) FROM ") + table;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    // A failed open or query ends here with -1, which no real count can equal.
    int64_t count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

TEST_F(ServerApi, BadRequestsAreRefusedStoreNothingAndTheServerKeepsServing) {
    auto [player, token] = server.Register();
    // Two stored events give the counts a starting point, so that both lost and added rows would
    // show.
    ASSERT_EQ(Post("/v1/analytics/events", EventBatch(2), token)->status, 200);
    auto file = server.Folder() / "store.sqlite3";
    int64_t players = Count(file, "players");
    int64_t events = Count(file, "events");
    ASSERT_EQ(players, 1);
    ASSERT_EQ(events, 2);

    for (const BadRequest& bad : BadRequests()) {
        SCOPED_TRACE(bad.what);
        // A client made by hand, so the request carries exactly the headers chosen below.
        httplib::Client raw("127.0.0.1", server.Port());
        raw.set_read_timeout(20);
        httplib::Headers headers = {{"X-Client-Id", kClientId}, {"X-Client-Secret", kClientSecret}};
        switch (bad.auth) {
            case BadRequest::Session:
                headers.emplace("Authorization", "Bearer " + token);
                break;
            case BadRequest::ClientOnly:
                break;
            // Keeps the valid session token, to show that it does not make up for a wrong client
            // secret.
            case BadRequest::WrongSecret:
                headers = {{"X-Client-Id", kClientId},
                           {"X-Client-Secret", kClientSecret + "x"},
                           {"Authorization", "Bearer " + token}};
                break;
            case BadRequest::NoClient:
                headers = {};
                break;
            // Has the length and the alphabet of a real token, so it must fail in the lookup.
            case BadRequest::WrongToken:
                headers.emplace("Authorization", "Bearer " + std::string(64, '0'));
                break;
            // Sends the same headers as ClientOnly, but to a route that needs a session.
            case BadRequest::NoToken:
                break;
            // The real token under another scheme: the server has to look at the word in front of
            // it as well.
            case BadRequest::BasicToken:
                headers.emplace("Authorization", "Basic " + token);
                break;
            case BadRequest::Operator:
                headers.emplace("X-Operator-Token", kOperatorToken);
                break;
            case BadRequest::WrongOperator:
                headers.emplace("X-Operator-Token", kOperatorToken + "!");
                break;
        }
        // Any method other than POST and DELETE is sent as GET, so a row with a new method needs a
        // branch here.
        httplib::Result result = bad.method == "POST"
                                     ? raw.Post(bad.path, headers, bad.body, "application/json")
                                 : bad.method == "DELETE" ? raw.Delete(bad.path, headers)
                                                          : raw.Get(bad.path, headers);
        // Even a refused request must get an answer. A dropped connection stops the test here,
        // before the result is used.
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, bad.status) << result->body;
        // With exceptions switched off, text that is not JSON gives a discarded value, which is
        // not an object and fails the next line with the body shown.
        json answer = json::parse(result->body, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << result->body;
        EXPECT_TRUE(answer.contains("error") && answer["error"].is_string()) << result->body;
        // HTTP requires a 405 to list the methods that the path does accept.
        if (bad.status == 405) {
            EXPECT_TRUE(result->has_header("Allow"));
        }
        // Counted after every row and not once at the end, so a failure carries the trace of the
        // request that caused it.
        EXPECT_EQ(Count(file, "players"), players);
        EXPECT_EQ(Count(file, "events"), events);
        EXPECT_EQ(client->Get("/healthz")->status, 200);
    }
    // And the session still works as before.
    EXPECT_EQ(Body(Post("/v1/analytics/events", EventBatch(1), token)).at("accepted"), 1);
}

TEST_F(ServerApi, AClientThatHangsUpMidRequestDoesNotStopTheServer) {
    auto [player, token] = server.Register();
    // Repeated, so that a server that lost a worker to each broken connection would have less
    // chance of passing.
    for (int i = 0; i < 3; ++i) {
        std::string partial =
            "POST /v1/analytics/events HTTP/1.1\r\nHost: x\r\nX-Client-Id: " + kClientId +
            "\r\nX-Client-Secret: " + kClientSecret + "\r\nAuthorization: Bearer " + token +
            "\r\nContent-Length: 5000\r\n\r\n{\"events\":[";
        // The header promises 5000 bytes but just the start of the JSON follows. `false` closes
        // the socket at once, while the rest of the body is still due.
        SendRaw(server.Port(), partial, false);
    }
    EXPECT_EQ(client->Get("/healthz")->status, 200);
    // The headers were valid, credentials included, so the missing rows are due to the incomplete
    // body.
    EXPECT_EQ(Count(server.Folder() / "store.sqlite3", "events"), 0);
    EXPECT_EQ(Body(Post("/v1/analytics/events", EventBatch(1), token)).at("accepted"), 1);
}

TEST_F(ServerApi, SecretsAndTokensNeverReachTheLogAndPathsCannotForgeLines) {
    auto [player, token] = server.Register();
    // This and the next requests send each secret once, in the header where it belongs, so that
    // the log has had its chance to contain them.
    Post("/v1/analytics/events", EventBatch(1), token);
    client->Get("/v1/analytics/events", {{"X-Operator-Token", kOperatorToken}});
    httplib::Client wrong("127.0.0.1", server.Port());
    // A wrong secret must stay out of the log too, as it may be a real one with a typing error.
    wrong.Post("/v1/session/register", {{"X-Client-Id", kClientId}, {"X-Client-Secret", "guess"}},
               "{}", "application/json");
    // A path that decodes to a line break cannot forge a log line.
    std::string answer =
        SendRaw(server.Port(),
                "GET /v1/x%0A2026-01-01T00:00:00Z%20GET%20/forged%20200 HTTP/1.1\r\n"
                "Host: x\r\nConnection: close\r\n\r\n");
    // rfind with position 0 tests for the start of the text. The 404 shows that the path was read
    // and routed, not refused as unreadable.
    EXPECT_EQ(answer.rfind("HTTP/1.1 404", 0), 0u) << answer;
    auto lines = server.LogLines();
    // With an empty log the loop below would check nothing and pass.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // A decoded %0A written as it is would put a break inside an entry, and the rest of the
        // path would look like an entry of its own.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(line.find(kClientSecret), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(kOperatorToken), std::string::npos) << line;
        EXPECT_EQ(line.find("guess"), std::string::npos) << line;
    }
}

}  // namespace
