#include "server/Api.h"

#include <charconv>
#include <chrono>

#include "server/Crypto.h"
#include "server/Protocol.h"

namespace Rollshot::Server {

namespace {

using nlohmann::json;

constexpr int kDefaultReadLimit = 100;
constexpr int kMaxReadLimit = 1000;

struct Route {
    const char* path;
    const char* methods;  // the Allow header's value
};

constexpr Route kRoutes[] = {
    {"/healthz", "GET"},
    {"/v1/session/register", "POST"},
    {"/v1/session/restore", "POST"},
    {"/v1/player", "GET"},
    {"/v1/terms", "GET"},
    {"/v1/terms/accept", "POST"},
    {"/v1/analytics/events", "GET, POST"},
};

std::optional<int64_t> ParseCount(const std::string& text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

ApiResponse Ok(json body) {
    ApiResponse response;
    response.body = std::move(body);
    return response;
}

int64_t SystemMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

ApiResponse ErrorResponse(int status, const std::string& message) {
    ApiResponse response;
    response.status = status;
    response.body = json{{"error", message}};
    return response;
}

Api::Api(Store& store, ApiSettings settings, Logger logger, Clock clock)
    : _store(store),
      _settings(std::move(settings)),
      _logger(std::move(logger)),
      _clock(clock ? std::move(clock) : Clock(SystemMilliseconds)) {}

ApiResponse Api::Handle(const ApiRequest& request) {
    try {
        return Route(request);
    } catch (const ProtocolError& error) {
        return ErrorResponse(error.Status(), error.what());
    } catch (const StoreError& error) {
        // Only known routes reach the store, so the path logged is one of ours.
        if (_logger) {
            _logger(std::string("store error on ") + request.method + " " + request.path + ": " +
                    error.what());
        }
        return ErrorResponse(503, "the store is unavailable, try again later");
    }
}

ApiResponse Api::Route(const ApiRequest& request) {
    const struct Route* route = nullptr;
    for (const auto& candidate : kRoutes) {
        if (request.path == candidate.path) {
            route = &candidate;
        }
    }
    if (!route) {
        return ErrorResponse(404, "no such resource: " + request.path);
    }
    const std::string& method = request.method;
    std::string_view allowed = route->methods;
    bool allowedMethod = method == "GET" || method == "HEAD" ? allowed.find("GET") != allowed.npos
                         : method == "POST"                  ? allowed.find("POST") != allowed.npos
                                                             : false;
    if (!allowedMethod) {
        ApiResponse response = ErrorResponse(
            405, method + " is not allowed on " + request.path + " (" + std::string(allowed) + ")");
        response.headers.emplace_back("Allow", route->methods);
        return response;
    }

    if (request.path == "/healthz") {
        return Ok(json{{"status", "ok"}});
    }
    bool get = method != "POST";
    if (request.path == "/v1/analytics/events" && get) {
        return ReadEvents(request);
    }
    if (!ClientAllowed(request)) {
        return ErrorResponse(401, "unknown client id or wrong client secret");
    }
    if (request.path == "/v1/session/register") {
        return Register(request);
    }
    if (request.path == "/v1/session/restore") {
        return Restore(request);
    }
    std::optional<PlayerRecord> player = SessionPlayer(request);
    if (!player) {
        return ErrorResponse(401, "missing or unknown session token");
    }
    if (request.path == "/v1/player") {
        return Player(*player);
    }
    if (request.path == "/v1/terms") {
        return Terms(*player);
    }
    if (request.path == "/v1/terms/accept") {
        return AcceptTerms(*player, request);
    }
    return PostEvents(*player, request);
}

bool Api::ClientAllowed(const ApiRequest& request) const {
    // Both compared in full, so the time taken does not say which of them was wrong.
    bool idMatches = SecretsEqual(request.clientId.value_or(""), _settings.clientId);
    bool secretMatches = SecretsEqual(request.clientSecret.value_or(""), _settings.clientSecret);
    return request.clientId && request.clientSecret && idMatches && secretMatches;
}

std::optional<PlayerRecord> Api::SessionPlayer(const ApiRequest& request) {
    static constexpr std::string_view kBearer = "Bearer ";
    if (!request.authorization || request.authorization->size() <= kBearer.size() ||
        request.authorization->compare(0, kBearer.size(), kBearer) != 0) {
        return std::nullopt;
    }
    // Looked up by hash: the database compares hashes, never the token itself.
    return _store.FindPlayerByTokenHash(Sha256Hex(request.authorization->substr(kBearer.size())));
}

ApiResponse Api::Register(const ApiRequest& request) {
    RegisterRequest body = ParseRegister(request.body);
    std::string token = NewToken();
    PlayerRecord player;
    player.playerId = NewUuid();
    player.tokenHash = Sha256Hex(token);
    player.deviceId = body.deviceId;
    player.appVersion = body.appVersion;
    player.channel = body.channel;
    player.createdAt = _clock();
    _store.CreatePlayer(player);
    ApiResponse response = Ok(json{{"player_id", player.playerId}, {"token", token}});
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

ApiResponse Api::Restore(const ApiRequest& request) {
    RestoreRequest body = ParseRestore(request.body);
    std::optional<PlayerRecord> player = _store.FindPlayerByTokenHash(Sha256Hex(body.token));
    if (!player) {
        return ErrorResponse(401, "unknown session token");
    }
    return Ok(json{{"player_id", player->playerId}});
}

ApiResponse Api::Player(const PlayerRecord& player) {
    return Ok(json{{"player_id", player.playerId}, {"created_at", player.createdAt}});
}

ApiResponse Api::Terms(const PlayerRecord& player) {
    bool accepted = player.termsVersion && *player.termsVersion >= _settings.termsVersion;
    return Ok(json{{"accepted", accepted}, {"version", _settings.termsVersion}});
}

ApiResponse Api::AcceptTerms(const PlayerRecord& player, const ApiRequest& request) {
    AcceptTermsRequest body = ParseAcceptTerms(request.body);
    if (body.version != _settings.termsVersion) {
        // Agreeing to an old text is not agreeing to the current one.
        return ErrorResponse(409, "terms version " + std::to_string(body.version) +
                                      " is not the current version " +
                                      std::to_string(_settings.termsVersion));
    }
    if (!_store.SetTermsVersion(player.playerId, body.version)) {
        return ErrorResponse(401, "missing or unknown session token");
    }
    return Ok(json{{"accepted", true}});
}

ApiResponse Api::PostEvents(const PlayerRecord& player, const ApiRequest& request) {
    std::vector<EventRecord> events = ParseEvents(request.body);
    AppendResult result = _store.AppendEvents(player.playerId, events, _clock());
    return Ok(json{{"accepted", result.accepted}, {"duplicates", result.duplicates}});
}

ApiResponse Api::ReadEvents(const ApiRequest& request) {
    if (_settings.operatorToken.empty()) {
        return ErrorResponse(401, "the event read-out is switched off (no operator token set)");
    }
    if (!request.operatorToken || !SecretsEqual(*request.operatorToken, _settings.operatorToken)) {
        return ErrorResponse(401, "missing or wrong operator token");
    }
    EventQuery query;
    query.limit = kDefaultReadLimit;
    for (const auto& [name, value] : request.query) {
        if (name == "player_id") {
            query.playerId = value;
        } else if (name == "after") {
            auto after = ParseCount(value);
            if (!after) {
                return ErrorResponse(400, "query \"after\" must be a whole number of at least 0");
            }
            query.after = *after;
        } else if (name == "limit") {
            auto limit = ParseCount(value);
            if (!limit || *limit < 1 || *limit > kMaxReadLimit) {
                return ErrorResponse(400, "query \"limit\" must be a whole number from 1 to " +
                                              std::to_string(kMaxReadLimit));
            }
            query.limit = static_cast<int>(*limit);
        } else {
            return ErrorResponse(400, "unknown query parameter \"" + name + "\"");
        }
    }
    json events = json::array();
    for (const StoredEvent& stored : _store.ReadEvents(query)) {
        json params = json::parse(stored.event.params, nullptr, false);
        events.push_back(json{{"seq", stored.seq},
                              {"id", stored.event.id},
                              {"player_id", stored.playerId},
                              {"name", stored.event.name},
                              {"params", params.is_discarded() ? json::object() : params},
                              {"time", stored.event.time},
                              {"received_at", stored.receivedAt}});
    }
    return Ok(json{{"events", std::move(events)}});
}

}  // namespace Rollshot::Server
