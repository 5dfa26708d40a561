#include "tests/backend/FakeBackend.h"

#include <httplib.h>

#include <chrono>

namespace Testing {
namespace {

void Answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

}  // namespace

FakeBackend::FakeBackend() {
    Start();
}

FakeBackend::~FakeBackend() {
    Stop();
}

std::string FakeBackend::Url() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

void FakeBackend::Start() {
    if (_server) {
        return;
    }
    _server = std::make_unique<httplib::Server>();
    Routes(*_server);
    if (_port == 0) {
        _port = _server->bind_to_any_port("127.0.0.1");
    } else {
        for (int tries = 0; tries < 100 && !_server->bind_to_port("127.0.0.1", _port); ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    httplib::Server* server = _server.get();
    _thread = std::thread([server] { server->listen_after_bind(); });
    while (!server->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void FakeBackend::Stop() {
    if (!_server) {
        return;
    }
    _server->stop();
    _thread.join();
    _server.reset();
}

void FakeBackend::Routes(httplib::Server& server) {
    // Credentials and a forced failure are checked for every route.
    auto guard = [this](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(_mutex);
            if (req.has_header("Authorization")) {
                _authorizations.push_back(req.get_header_value("Authorization"));
            }
            if (!_failPath.empty() && req.path == _failPath) {
                Answer(res, 500, {{"error", "forced failure"}});
                return false;
            }
        }
        if (_failNext > 0) {
            --_failNext;
            Answer(res, 500, {{"error", "forced failure"}});
            return false;
        }
        if (req.get_header_value("X-Client-Id") != ClientId ||
            req.get_header_value("X-Client-Secret") != ClientSecret) {
            Answer(res, 401, {{"error", "unknown client"}});
            return false;
        }
        return true;
    };
    auto player = [this](const httplib::Request& req) -> std::string {
        std::string auth = req.get_header_value("Authorization");
        if (auth.rfind("Bearer ", 0) != 0) {
            return {};
        }
        auto it = _tokens.find(auth.substr(7));
        return it == _tokens.end() ? std::string() : it->second;
    };
    auto parse = [](const httplib::Request& req, httplib::Response& res, nlohmann::json& out) {
        out = nlohmann::json::parse(req.body, nullptr, false);
        if (out.is_discarded() || !out.is_object()) {
            Answer(res, 400, {{"error", "malformed JSON"}});
            return false;
        }
        return true;
    };

    server.Post("/v1/session/register", [=, this](const auto& req, auto& res) {
        nlohmann::json body;
        if (!guard(req, res) || !parse(req, res, body)) {
            return;
        }
        if (!body["device_id"].is_string() || !body["app_version"].is_string() ||
            !body["channel"].is_string()) {
            Answer(res, 400, {{"error", "missing fields"}});
            return;
        }
        std::lock_guard lock(_mutex);
        std::string id = "player-" + std::to_string(_nextPlayer++);
        std::string token = "token-" + id;
        _tokens[token] = id;
        ++_registrations;
        Answer(res, 200, {{"player_id", id}, {"token", token}});
    });
    server.Post("/v1/session/restore", [=, this](const auto& req, auto& res) {
        nlohmann::json body;
        if (!guard(req, res) || !parse(req, res, body)) {
            return;
        }
        std::lock_guard lock(_mutex);
        ++_restores;
        auto it = body["token"].is_string() ? _tokens.find(body["token"].get<std::string>())
                                            : _tokens.end();
        if (it == _tokens.end()) {
            Answer(res, 401, {{"error", "unknown token"}});
            return;
        }
        Answer(res, 200, {{"player_id", it->second}});
    });
    server.Get("/v1/player", [=, this](const auto& req, auto& res) {
        if (!guard(req, res)) {
            return;
        }
        std::lock_guard lock(_mutex);
        std::string id = player(req);
        if (id.empty()) {
            Answer(res, 401, {{"error", "no session"}});
            return;
        }
        Answer(res, 200, {{"player_id", id}, {"created_at", 1767225600}});
    });
    server.Get("/v1/terms", [=, this](const auto& req, auto& res) {
        if (!guard(req, res)) {
            return;
        }
        std::lock_guard lock(_mutex);
        std::string id = player(req);
        if (id.empty()) {
            Answer(res, 401, {{"error", "no session"}});
            return;
        }
        Answer(res, 200, {{"accepted", _acceptedTerms.count(id) > 0}, {"version", 1}});
    });
    server.Post("/v1/terms/accept", [=, this](const auto& req, auto& res) {
        nlohmann::json body;
        if (!guard(req, res) || !parse(req, res, body)) {
            return;
        }
        std::lock_guard lock(_mutex);
        std::string id = player(req);
        if (id.empty()) {
            Answer(res, 401, {{"error", "no session"}});
            return;
        }
        _acceptedTerms.insert(id);
        Answer(res, 200, {{"accepted", true}});
    });
    server.Post("/v1/analytics/events", [=, this](const auto& req, auto& res) {
        nlohmann::json body;
        if (!guard(req, res) || !parse(req, res, body)) {
            return;
        }
        std::lock_guard lock(_mutex);
        if (player(req).empty()) {
            Answer(res, 401, {{"error", "no session"}});
            return;
        }
        if (!body["events"].is_array() || body["events"].size() > 500) {
            Answer(res, 400, {{"error", "bad events"}});
            return;
        }
        int accepted = 0;
        int duplicates = 0;
        for (const auto& e : body["events"]) {
            std::string id = e.value("id", "");
            if (!_eventIds.insert(id).second) {
                ++duplicates;
                continue;
            }
            ++accepted;
            _events.push_back(Event{id, e.value("name", ""),
                                    e.value("params", nlohmann::json::object()),
                                    e.value("time", int64_t{0})});
        }
        _duplicates += duplicates;
        Answer(res, 200, {{"accepted", accepted}, {"duplicates", duplicates}});
    });
}

std::vector<FakeBackend::Event> FakeBackend::Events() const {
    std::lock_guard lock(_mutex);
    return _events;
}
int FakeBackend::Duplicates() const {
    std::lock_guard lock(_mutex);
    return _duplicates;
}
int FakeBackend::Registrations() const {
    std::lock_guard lock(_mutex);
    return _registrations;
}
int FakeBackend::Restores() const {
    std::lock_guard lock(_mutex);
    return _restores;
}
bool FakeBackend::TermsAccepted(const std::string& playerId) const {
    std::lock_guard lock(_mutex);
    return _acceptedTerms.count(playerId) > 0;
}
void FakeBackend::AcceptTerms(const std::string& playerId) {
    std::lock_guard lock(_mutex);
    _acceptedTerms.insert(playerId);
}
std::vector<std::string> FakeBackend::Players() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> players;
    for (const auto& [token, id] : _tokens) {
        players.push_back(id);
    }
    return players;
}
void FakeBackend::ForgetTokens() {
    std::lock_guard lock(_mutex);
    _tokens.clear();
}
std::vector<std::string> FakeBackend::SeenAuthorizations() const {
    std::lock_guard lock(_mutex);
    return _authorizations;
}

}  // namespace Testing
