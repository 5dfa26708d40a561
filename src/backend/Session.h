#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/backend/BackendClient.h"
#include "src/backend/PrivateFile.h"
#include "src/backend/SessionError.h"

namespace Rollshot::Backend {

// The player the backend knows this device as.
struct Player {
    std::string CustomerId;
    // Unix seconds of the registration, once FetchCurrentPlayer has asked.
    std::optional<int64_t> CreatedAt;
};

// An identity session: restores the player of the token kept on the device, or registers a new
// one. The token lives in "Backend/session.token", readable by its owner only.
class Session {
public:
    static constexpr const char* TokenFile = "session.token";
    static constexpr const char* DeviceFile = "device.id";

    explicit Session(BackendClient& client);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A token from an earlier registration is on the device.
    bool HasRestorableSession() const;
    void Restore(std::function<void()> onSuccess, std::function<void(SessionError)> onFailure);
    void RegisterPlayer(std::function<void()> onSuccess,
                        std::function<void(SessionError)> onFailure);
    // Absent until a restore or a registration succeeded.
    const Player* GetCurrentPlayer() const { return _player ? &*_player : nullptr; }
    // Asks the backend for the current player's record; `onDone` learns whether it came.
    void FetchCurrentPlayer(std::function<void(bool)> onDone);
    // Called once when the session gets its player (at once if it has one).
    void WhenPlayer(std::function<void()> action);
    // Ends the session on this side; the token stays for the next start.
    void Dispose();

    BackendClient& Client() const { return _client; }

private:
    void Succeed(Player player, const std::function<void()>& onSuccess);
    std::string DeviceId();

    BackendClient& _client;
    PrivateFile _token;
    PrivateFile _device;
    std::optional<Player> _player;
    bool _busy = false;
    bool _disposed = false;
    std::vector<std::function<void()>> _whenPlayer;
};

// How an answer that is not a success reads as a session error.
SessionError SessionErrorOf(const BackendAnswer& answer, bool restoring);

}  // namespace Rollshot::Backend
