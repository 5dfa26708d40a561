#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/backend/HttpTransport.h"

namespace Rollshot::Backend {

// How the game introduces itself to the backend.
struct SessionParameters {
    std::string ServerUrl;  // scheme and host, no path
    std::string ClientId;
    std::string ClientSecret;
    std::string ClientVersion;
    std::string DistributionChannel;  // "GooglePlay", "Apple" or "Desktop"
};

// One answer of the backend, on the main thread.
struct BackendAnswer {
    int status = 0;       // 0: no answer (network)
    nlohmann::json body;  // null when the body was not JSON
    std::string error;    // the transport's reason, or the backend's "error" text

    bool Ok() const { return status >= 200 && status < 300; }
};

// The shared core of the backend client: the transport, the files it keeps in the data
// directory, timers, and the frame, suspend and activate hooks. Requests are sent off the main
// thread; every answer and timer runs on the main thread, from the toolbox's main-thread dispatch
// or from Update. Nothing runs after the client is destroyed.
class BackendClient {
public:
    using Clock = std::chrono::steady_clock;

    // Without a transport, libcurl is used. The client keeps its files in dataDir/"Backend".
    BackendClient(SessionParameters parameters, std::filesystem::path dataDir,
                  std::shared_ptr<HttpTransport> transport = nullptr);
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // Logs one line per request (method, path, status; never headers or bodies).
    void EnableInternalLogger(bool logRequests);
    // Once per frame: runs the timers that are due.
    void Update();
    // The app went to the background / came back: work pauses, then resumes at once.
    void Suspend();
    void Activate();
    bool IsSuspended() const { return _suspended; }
    // Called on every Activate.
    void OnActivate(std::function<void()> hook) { _activateHooks.push_back(std::move(hook)); }

    const SessionParameters& Parameters() const { return _parameters; }
    const std::filesystem::path& Folder() const { return _folder; }

    // The session's bearer token; requests marked `authorized` carry it.
    void SetToken(std::string token) { _token = std::move(token); }
    bool HasToken() const { return !_token.empty(); }

    // Sends a JSON request; `onAnswer` runs on the main thread (not after the client is gone).
    void Call(const std::string& method, const std::string& path, const nlohmann::json* body,
              bool authorized, std::function<void(const BackendAnswer&)> onAnswer);
    // Runs `action` from Update once `seconds` of wall-clock time have passed.
    void After(double seconds, std::function<void()> action);

private:
    struct Timer {
        Clock::time_point due;
        std::function<void()> action;
    };

    SessionParameters _parameters;
    std::filesystem::path _folder;
    std::shared_ptr<HttpTransport> _transport;
    std::shared_ptr<BackendClient*> _alive;  // answers check it before touching the client
    std::string _token;
    bool _logRequests = false;
    bool _loggerEnabled = false;
    bool _suspended = false;
    std::vector<Timer> _timers;
    std::vector<std::function<void()>> _activateHooks;
};

// Delay before retry number `attempt` (0-based): 0.5 s doubling to at most 30 s.
double BackoffSeconds(int attempt);

}  // namespace Rollshot::Backend
