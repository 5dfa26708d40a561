#pragma once

#include <functional>
#include <string>

#include "src/backend/EventParams.h"
#include "src/backend/EventQueue.h"
#include "src/backend/Session.h"

namespace Rollshot::Backend {

// Named events with parameters, for a session that has a player. Each event goes into the
// on-device queue first; the queue is delivered in order, one batch at a time, and an event
// leaves the queue only once the backend took it. Failed deliveries are tried again with backoff
// and whenever the app is activated.
class Analytics {
public:
    static constexpr size_t kMaxBatchEvents = 500;
    static constexpr size_t kMaxBatchBytes = 900 * 1024;  // under the backend's mebibyte

    // `onDeferredDeepLink` is not used on this backend (there are no deep links yet).
    Analytics(Session& session, EventQueue& queue,
              std::function<void(const std::string&)> onDeferredDeepLink = nullptr);
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void Log(const std::string& eventName, const EventParamPairs& params);
    void Log(const std::string& eventName, const EventParamMap& params);
    // Sends what is queued when nothing is under way.
    void Flush();
    void Dispose();

    bool Sending() const { return _sending; }

private:
    void Delivered(size_t count);
    void Retry();

    Session& _session;
    EventQueue& _queue;
    bool _sending = false;
    bool _retryPlanned = false;
    bool _disposed = false;
    int _failures = 0;
};

}  // namespace Rollshot::Backend
