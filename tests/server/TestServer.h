#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Api.h"
#include "server/HttpServer.h"
#include "server/Store.h"
#include "tests/support/TempDir.h"

namespace ServerTesting {

inline const std::string kClientId = "rollshot-tests";
inline const std::string kClientSecret = "client-secret-for-tests-7c41";
inline const std::string kOperatorToken = "operator-token-for-tests-93ad";
inline constexpr int64_t kTermsVersion = 3;
inline constexpr int64_t kNow = 1'750'000'000'000;  // what the server's clock says

// A real server on a loopback port, in this process, over the given store (SQLite in a
// temporary folder by default). It keeps every line it logs, for the tests to look through.
class TestServer {
public:
    explicit TestServer(std::unique_ptr<Rollshot::Server::Store> store = nullptr);
    ~TestServer();

    int Port() const { return _http->Port(); }
    Rollshot::Server::Store& Store() { return *_store; }
    const std::filesystem::path& Folder() const { return _dir.Path(); }
    std::vector<std::string> LogLines();

    // A client that sends the client id and secret with every request.
    std::unique_ptr<httplib::Client> Client() const;
    // Registers a new player; returns {player_id, token}.
    std::pair<std::string, std::string> Register(const std::string& deviceId = "device-1");

private:
    Testing::TempDir _dir;
    std::unique_ptr<Rollshot::Server::Store> _store;
    std::unique_ptr<Rollshot::Server::Api> _api;
    std::unique_ptr<Rollshot::Server::HttpServer> _http;
    std::mutex _logMutex;
    std::vector<std::string> _log;
};

httplib::Headers Bearer(const std::string& token);
nlohmann::json Body(const httplib::Result& result);
// A batch body of events with fresh ids named name-0, name-1, ...
nlohmann::json EventBatch(int count, const std::string& name = "StageStarted");
// Every event the store holds, in arrival order.
std::vector<Rollshot::Server::StoredEvent> AllEvents(Rollshot::Server::Store& store);

}  // namespace ServerTesting
