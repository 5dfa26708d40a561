#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerLog.h"
#include "server/Store.h"

namespace Rollshot::Server {

// One request as the routes see it: only the headers they use, by name.
struct ApiRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
    std::optional<std::string> clientId;       // X-Client-Id
    std::optional<std::string> clientSecret;   // X-Client-Secret
    std::optional<std::string> authorization;  // Authorization
    std::optional<std::string> operatorToken;  // X-Operator-Token
    std::string body;
};

struct ApiResponse {
    int status = 200;
    nlohmann::json body = nlohmann::json::object();
    std::vector<std::pair<std::string, std::string>> headers;
};

struct ApiSettings {
    std::string clientId;
    std::string clientSecret;
    std::string operatorToken;  // empty: no read-out
    int64_t termsVersion = 1;
};

// The protocol: session register and restore, the player, terms, analytics ingestion and the
// operator's read-out. Every refusal is a 4xx with {"error": text} and changes nothing stored.
class Api {
public:
    using Clock = std::function<int64_t()>;  // unix milliseconds

    Api(Store& store, ApiSettings settings, Logger logger, Clock clock = {});

    ApiResponse Handle(const ApiRequest& request);

private:
    ApiResponse Route(const ApiRequest& request);
    bool ClientAllowed(const ApiRequest& request) const;
    std::optional<PlayerRecord> SessionPlayer(const ApiRequest& request);

    ApiResponse Register(const ApiRequest& request);
    ApiResponse Restore(const ApiRequest& request);
    ApiResponse Player(const PlayerRecord& player);
    ApiResponse Terms(const PlayerRecord& player);
    ApiResponse AcceptTerms(const PlayerRecord& player, const ApiRequest& request);
    ApiResponse PostEvents(const PlayerRecord& player, const ApiRequest& request);
    ApiResponse ReadEvents(const ApiRequest& request);

    Store& _store;
    ApiSettings _settings;
    Logger _logger;
    Clock _clock;
};

ApiResponse ErrorResponse(int status, const std::string& message);

}  // namespace Rollshot::Server
