#include "src/backend/BackendClient.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/backend/CurlTransport.h"
#include "src/backend/EventQueue.h"
#include "src/backend/SessionError.h"
#include "src/toolbox/EngineThreading.h"

namespace Rollshot::Backend {

const char* ToString(SessionError error) {
    switch (error) {
        case SessionError::ErrorInvalidParameters:
            return "ErrorInvalidParameters";
        case SessionError::ErrorPlayerNotFound:
            return "ErrorPlayerNotFound";
        case SessionError::ErrorPlayerDeleted:
            return "ErrorPlayerDeleted";
        case SessionError::ErrorNotAvailable:
            return "ErrorNotAvailable";
        case SessionError::ErrorNetworkFailure:
            return "ErrorNetworkFailure";
        case SessionError::ErrorSessionAlreadyInitialized:
            return "ErrorSessionAlreadyInitialized";
        case SessionError::ErrorBanned:
            return "ErrorBanned";
        case SessionError::ErrorOtherReason:
            return "ErrorOtherReason";
    }
    return "ErrorOtherReason";
}

double BackoffSeconds(int attempt) {
    double delay = 0.5;
    for (int i = 0; i < attempt && delay < 30; ++i) {
        delay *= 2;
    }
    return std::min(delay, 30.0);
}

BackendClient::BackendClient(SessionParameters parameters, std::filesystem::path dataDir,
                             std::shared_ptr<HttpTransport> transport)
    : _parameters(std::move(parameters)),
      _folder(std::move(dataDir) / "Backend"),
      _transport(transport ? std::move(transport) : std::make_shared<CurlTransport>()),
      _alive(std::make_shared<BackendClient*>(this)) {
    while (!_parameters.ServerUrl.empty() && _parameters.ServerUrl.back() == '/') {
        _parameters.ServerUrl.pop_back();
    }
}

BackendClient::~BackendClient() {
    *_alive = nullptr;
}

void BackendClient::EnableInternalLogger(bool logRequests) {
    _loggerEnabled = true;
    _logRequests = logRequests;
    Engine::Log::Info("Backend client logging on");
}

void BackendClient::Update() {
    if (_timers.empty() || _suspended) {
        return;
    }
    Clock::time_point now = Clock::now();
    std::vector<std::function<void()>> due;
    for (auto it = _timers.begin(); it != _timers.end();) {
        if (it->due <= now) {
            due.push_back(std::move(it->action));
            it = _timers.erase(it);
        } else {
            ++it;
        }
    }
    std::weak_ptr<BackendClient*> alive = _alive;
    for (auto& action : due) {
        auto guard = alive.lock();
        if (!guard || !*guard) {
            return;
        }
        action();
    }
}

void BackendClient::Suspend() {
    _suspended = true;
}

void BackendClient::Activate() {
    _suspended = false;
    auto hooks = _activateHooks;
    for (auto& hook : hooks) {
        hook();
    }
}

void BackendClient::After(double seconds, std::function<void()> action) {
    auto delay =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    _timers.push_back(Timer{Clock::now() + delay, std::move(action)});
}

void BackendClient::Call(const std::string& method, const std::string& path,
                         const nlohmann::json* body, bool authorized,
                         std::function<void(const BackendAnswer&)> onAnswer) {
    HttpRequest request;
    request.method = method;
    request.url = _parameters.ServerUrl + path;
    request.headers = {{"Content-Type", "application/json"},
                       {"Accept", "application/json"},
                       {"X-Client-Id", _parameters.ClientId},
                       {"X-Client-Secret", _parameters.ClientSecret}};
    if (authorized && !_token.empty()) {
        request.headers.emplace_back("Authorization", "Bearer " + _token);
    }
    if (body) {
        request.body = DumpJson(*body);
    }
    bool log = _loggerEnabled && _logRequests;
    std::weak_ptr<BackendClient*> alive = _alive;
    auto deliver = [alive, onAnswer = std::move(onAnswer), log, method,
                    path](HttpResponse response) mutable {
        // On the transport's thread: parse here, answer on the main thread.
        BackendAnswer answer;
        answer.status = response.status;
        answer.error = std::move(response.error);
        if (!response.body.empty()) {
            answer.body = nlohmann::json::parse(response.body, nullptr, false);
            if (answer.body.is_discarded()) {
                answer.body = nullptr;
            } else if (answer.body.is_object() && answer.body.contains("error") &&
                       answer.body["error"].is_string() && answer.error.empty()) {
                answer.error = answer.body["error"].get<std::string>();
            }
        }
        (void)Rollshot::Toolbox::EngineThreading::ExecuteOnMainThread(
            [alive, onAnswer = std::move(onAnswer), answer = std::move(answer), log, method,
             path]() {
                auto guard = alive.lock();
                if (!guard || !*guard) {
                    return;
                }
                if (log) {
                    Engine::Log::Info("Backend: {} {} -> {}", method, path,
                                      answer.status ? std::to_string(answer.status) : answer.error);
                }
                onAnswer(answer);
            });
    };
    _transport->Send(std::move(request), std::move(deliver));
}

}  // namespace Rollshot::Backend
