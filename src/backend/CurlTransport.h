#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "src/backend/HttpTransport.h"

namespace Rollshot::Backend {

// HTTP over libcurl on one worker thread: requests go out one at a time, in order. Certificates
// are always verified, redirects are never followed, and answers larger than a mebibyte are cut
// off as failures. Destroying the transport drops the requests not yet sent (their callbacks run
// with a failure) and cuts short the one under way.
class CurlTransport final : public HttpTransport {
public:
    static constexpr long kConnectTimeoutMs = 5000;
    static constexpr long kRequestTimeoutMs = 15000;
    static constexpr size_t kMaxResponseBytes = 1 << 20;

    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void Send(HttpRequest request, Callback onDone) override;

private:
    struct Job {
        HttpRequest request;
        Callback onDone;
    };

    void Run();
    static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>& stopping);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::atomic<bool> _stopping{false};
    std::thread _worker;
};

}  // namespace Rollshot::Backend
