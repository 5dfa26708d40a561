#include "tests/server/TestServer.h"

#include <stdexcept>

#include "server/Crypto.h"
#include "server/SqliteStore.h"

namespace ServerTesting {

using namespace Rollshot::Server;

TestServer::TestServer(std::unique_ptr<Rollshot::Server::Store> store) : _store(std::move(store)) {
    if (!_store) {
        _store = std::make_unique<SqliteStore>(_dir / "store.sqlite3");
    }
    Logger logger = [this](std::string_view line) {
        std::lock_guard lock(_logMutex);
        _log.emplace_back(line);
    };
    _api = std::make_unique<Api>(
        *_store, ApiSettings{kClientId, kClientSecret, kOperatorToken, kTermsVersion}, logger,
        [] { return kNow; });
    HttpServerOptions options;
    options.port = 0;
    _http = std::make_unique<HttpServer>(*_api, options, logger);
    _http->Start();
}

TestServer::~TestServer() {
    _http->Stop();
}

std::vector<std::string> TestServer::LogLines() {
    std::lock_guard lock(_logMutex);
    return _log;
}

std::unique_ptr<httplib::Client> TestServer::Client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", Port());
    client->set_default_headers({{"X-Client-Id", kClientId}, {"X-Client-Secret", kClientSecret}});
    client->set_connection_timeout(5);
    client->set_read_timeout(20);
    client->set_write_timeout(20);
    return client;
}

std::pair<std::string, std::string> TestServer::Register(const std::string& deviceId) {
    auto client = Client();
    nlohmann::json body = {
        {"device_id", deviceId}, {"app_version", "1.0.0"}, {"channel", "Desktop"}};
    auto result = client->Post("/v1/session/register", body.dump(), "application/json");
    if (!result || result->status != 200) {
        throw std::runtime_error("registration failed");
    }
    auto answer = nlohmann::json::parse(result->body);
    return {answer.at("player_id").get<std::string>(), answer.at("token").get<std::string>()};
}

httplib::Headers Bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}

nlohmann::json Body(const httplib::Result& result) {
    if (!result) {
        throw std::runtime_error("no answer: " + httplib::to_string(result.error()));
    }
    return nlohmann::json::parse(result->body);
}

nlohmann::json EventBatch(int count, const std::string& name) {
    nlohmann::json events = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        events.push_back({{"id", NewUuid()},
                          {"name", name + "-" + std::to_string(i)},
                          {"params", {{"StageNumber", i + 1}, {"Hero", "Rook"}}},
                          {"time", kNow - 1000 + i}});
    }
    return {{"events", events}};
}

std::vector<StoredEvent> AllEvents(Rollshot::Server::Store& store) {
    std::vector<StoredEvent> all;
    EventQuery query;
    query.limit = 1000;
    while (true) {
        auto page = store.ReadEvents(query);
        if (page.empty()) {
            return all;
        }
        query.after = page.back().seq;
        all.insert(all.end(), page.begin(), page.end());
    }
}

}  // namespace ServerTesting
