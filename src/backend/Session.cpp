/*
 * Obtains a player from the backend, either by restoring the stored token or by registering this
 * device, and keeps the token on disk for the next start. Both ways share the busy flag and the
 * player, so one attempt runs at a time and none starts once a player exists. Success sets the
 * client's token, then the player, then runs the caller's callback and the actions queued by
 * WhenPlayer. Answers arrive later through lambdas that hold this object, and after Dispose they
 * no longer change its player or token.
 */
#include "src/backend/Session.h"

#include "engine/core/Log.h"
#include "src/backend/EventQueue.h"

namespace Rollshot::Backend {
namespace {

// Strips line ends and spaces from the end only, so a token file ending in a newline still gives
// the bare token.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// A body that is no object, a missing key, a value of another type and an empty string all give
// nullopt, so callers test for one case.
std::optional<std::string> StringField(const BackendAnswer& answer, const char* key) {
    if (!answer.body.is_object()) {
        return std::nullopt;
    }
    auto it = answer.body.find(key);
    if (it == answer.body.end() || !it->is_string() || it->get<std::string>().empty()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

}  // namespace

// The same status can mean different things for the two requests: 401 while restoring is
// ErrorPlayerNotFound, which makes Restore drop the token, but while registering it is
// ErrorInvalidParameters. Status 0 stands for a network failure.
SessionError SessionErrorOf(const BackendAnswer& answer, bool restoring) {
    switch (answer.status) {
        case 0:
            return SessionError::ErrorNetworkFailure;
        case 400:
            return SessionError::ErrorInvalidParameters;
        case 401:
            return restoring ? SessionError::ErrorPlayerNotFound
                             : SessionError::ErrorInvalidParameters;
        case 403:
            return SessionError::ErrorBanned;
        case 404:
            return restoring ? SessionError::ErrorPlayerNotFound : SessionError::ErrorNotAvailable;
        case 410:
            return SessionError::ErrorPlayerDeleted;
        default:
            break;
    }
    // So 429 and 503 both give ErrorNotAvailable, while an unlisted 418 falls through to
    // ErrorOtherReason.
    if (answer.status == 429 || answer.status >= 500) {
        return SessionError::ErrorNotAvailable;
    }
    return SessionError::ErrorOtherReason;
}

Session::Session(BackendClient& client)
    : _client(client), _token(client.Folder() / TokenFile), _device(client.Folder() / DeviceFile) {}

bool Session::HasRestorableSession() const {
    try {
        std::optional<std::string> token = _token.Read();
        return token && !Trimmed(*token).empty();
    } catch (const std::exception& e) {
        Engine::Log::Warning("Backend: {}", e.what());
        return false;
    }
}

// The id is created once and reused from the file. If reading or writing fails, the caller still
// gets a new id, but it is not kept, so a later call may return a different one.
std::string Session::DeviceId() {
    try {
        if (std::optional<std::string> id = _device.Read(); id && !Trimmed(*id).empty()) {
            return Trimmed(*id);
        }
        std::string id = EventQueue::NewId();
        _device.Write(id);
        return id;
    } catch (const std::exception& e) {
        Engine::Log::Warning("Backend: {}", e.what());
        return EventQueue::NewId();
    }
}

void Session::Restore(std::function<void()> onSuccess,
                      std::function<void(SessionError)> onFailure) {
    if (_player || _busy) {
        onFailure(SessionError::ErrorSessionAlreadyInitialized);
        return;
    }
    std::string token;
    try {
        // A missing, unreadable or blank file all end as an empty token, reported below as
        // ErrorPlayerNotFound without a request.
        token = Trimmed(_token.Read().value_or(""));
    } catch (const std::exception& e) {
        Engine::Log::Warning("Backend: {}", e.what());
    }
    if (token.empty()) {
        onFailure(SessionError::ErrorPlayerNotFound);
        return;
    }
    _busy = true;
    nlohmann::json body = {{"token", token}};
    _client.Call("POST", "/v1/session/restore", &body, false,
                 [this, token, onSuccess = std::move(onSuccess),
                  onFailure = std::move(onFailure)](const BackendAnswer& answer) {
                     // Cleared before any callback runs, so a failure callback can start the next
                     // attempt at once instead of getting ErrorSessionAlreadyInitialized.
                     _busy = false;
                     if (_disposed) {
                         return;
                     }
                     std::optional<std::string> id = StringField(answer, "player_id");
                     if (answer.Ok() && id) {
                         // Set before Succeed, whose callbacks may make calls that need the token.
                         _client.SetToken(token);
                         Succeed(Player{*id}, onSuccess);
                         return;
                     }
                     // A successful answer without a usable player id still counts as a failure,
                     // but as ErrorOtherReason, which leaves the stored token in place. So does a
                     // network failure, and the same token can be tried again.
                     SessionError error = answer.Ok() ? SessionError::ErrorOtherReason
                                                      : SessionErrorOf(answer, true);
                     if (error == SessionError::ErrorPlayerNotFound ||
                         error == SessionError::ErrorPlayerDeleted) {
                         // The token is worth nothing now; the next attempt registers.
                         try {
                             _token.Remove();
                         } catch (const std::exception& e) {
                             Engine::Log::Warning("Backend: {}", e.what());
                         }
                     }
                     onFailure(error);
                 });
}

void Session::RegisterPlayer(std::function<void()> onSuccess,
                             std::function<void(SessionError)> onFailure) {
    if (_player || _busy) {
        onFailure(SessionError::ErrorSessionAlreadyInitialized);
        return;
    }
    _busy = true;
    const SessionParameters& p = _client.Parameters();
    nlohmann::json body = {{"device_id", DeviceId()},
                           {"app_version", p.ClientVersion},
                           {"channel", p.DistributionChannel}};
    _client.Call("POST", "/v1/session/register", &body, false,
                 [this, onSuccess = std::move(onSuccess),
                  onFailure = std::move(onFailure)](const BackendAnswer& answer) {
                     _busy = false;
                     if (_disposed) {
                         return;
                     }
                     std::optional<std::string> id = StringField(answer, "player_id");
                     std::optional<std::string> token = StringField(answer, "token");
                     // Both the player id and the token are required; with either one absent
                     // nothing is stored and no player is set.
                     if (!answer.Ok() || !id || !token) {
                         onFailure(answer.Ok() ? SessionError::ErrorOtherReason
                                               : SessionErrorOf(answer, false));
                         return;
                     }
                     try {
                         _token.Write(*token);
                     } catch (const std::exception& e) {
                         // Playing goes on; the next start registers again.
                         Engine::Log::Warning("Backend: {}", e.what());
                     }
                     _client.SetToken(*token);
                     Succeed(Player{*id}, onSuccess);
                 });
}

void Session::Succeed(Player player, const std::function<void()>& onSuccess) {
    // Set before the callbacks, so a WhenPlayer call made inside them runs its action immediately
    // instead of queueing it.
    _player = std::move(player);
    if (onSuccess) {
        onSuccess();
    }
    // Moved to a local list because an action may call Dispose, which clears the member while this
    // loop is still walking.
    auto waiting = std::move(_whenPlayer);
    _whenPlayer.clear();
    for (auto& action : waiting) {
        action();
    }
}

void Session::WhenPlayer(std::function<void()> action) {
    if (_player) {
        action();
    } else {
        _whenPlayer.push_back(std::move(action));
    }
}

void Session::FetchCurrentPlayer(std::function<void(bool)> onDone) {
    if (!_player) {
        onDone(false);
        return;
    }
    _client.Call("GET", "/v1/player", nullptr, true,
                 [this, onDone = std::move(onDone)](const BackendAnswer& answer) {
                     std::optional<std::string> id = StringField(answer, "player_id");
                     auto created = answer.body.is_object() ? answer.body.find("created_at")
                                                            : answer.body.end();
                     // The answer must name the player already held and carry an integer creation
                     // time; otherwise CreatedAt keeps its value. Unlike the other two requests,
                     // this one calls back even after Dispose, with false.
                     bool good = !_disposed && answer.Ok() && _player && id &&
                                 *id == _player->CustomerId && created != answer.body.end() &&
                                 created->is_number_integer();
                     if (good) {
                         _player->CreatedAt = created->get<int64_t>();
                     }
                     onDone(good);
                 });
}

// Cancels no request: a pending restore or registration ends without calling either callback, and
// queued actions are dropped unrun.
void Session::Dispose() {
    _disposed = true;
    _whenPlayer.clear();
}

}  // namespace Rollshot::Backend
