#include "src/backend/Analytics.h"

#include "engine/core/Log.h"

namespace Rollshot::Backend {

Analytics::Analytics(Session& session, EventQueue& queue,
                     std::function<void(const std::string&)> /*onDeferredDeepLink*/)
    : _session(session), _queue(queue) {
    _session.Client().OnActivate([this] {
        if (!_disposed) {
            _retryPlanned = false;
            Flush();
        }
    });
    Flush();
}

void Analytics::Log(const std::string& eventName, const EventParamPairs& params) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [name, value] : params) {
        json[name] = EventValueJson(value);
    }
    _queue.Push(eventName, std::move(json));
    Flush();
}

void Analytics::Log(const std::string& eventName, const EventParamMap& params) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [name, value] : params) {
        json[name] = EventValueJson(value);
    }
    _queue.Push(eventName, std::move(json));
    Flush();
}

void Analytics::Flush() {
    BackendClient& client = _session.Client();
    if (_disposed || _sending || _retryPlanned || client.IsSuspended() || _queue.Size() == 0 ||
        !_session.GetCurrentPlayer()) {
        return;
    }
    std::vector<QueuedEvent> batch = _queue.Front(kMaxBatchEvents, kMaxBatchBytes);
    nlohmann::json events = nlohmann::json::array();
    for (const QueuedEvent& event : batch) {
        events.push_back(event.ToJson());
    }
    nlohmann::json body = {{"events", std::move(events)}};
    _sending = true;
    size_t count = batch.size();
    client.Call(
        "POST", "/v1/analytics/events", &body, true, [this, count](const BackendAnswer& answer) {
            _sending = false;
            if (_disposed) {
                return;
            }
            if (answer.Ok()) {
                _failures = 0;
                Delivered(count);
                return;
            }
            bool refused = answer.status >= 400 && answer.status < 500 && answer.status != 401 &&
                           answer.status != 408 && answer.status != 429;
            if (refused) {
                // The backend will never take these: keeping them would stop the queue.
                Engine::Log::Error(
                    "Analytics: the backend refused {} event(s) ({}: {}); "
                    "they are dropped",
                    count, answer.status, answer.error);
                Delivered(count);
                return;
            }
            Retry();
        });
}

void Analytics::Delivered(size_t count) {
    _queue.PopFront(count);
    Flush();
}

void Analytics::Retry() {
    _retryPlanned = true;
    double delay = BackoffSeconds(_failures++);
    _session.Client().After(delay, [this] {
        _retryPlanned = false;
        Flush();
    });
}

void Analytics::Dispose() {
    _disposed = true;
}

}  // namespace Rollshot::Backend
