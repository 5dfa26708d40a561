/*
 * Sends HTTP requests through libcurl from one worker thread. Send puts a job in a queue guarded
 * by _mutex and wakes the worker; Run takes jobs in order, performs each and calls its callback
 * before the next begins, so a slow callback delays the rest. The atomic _stopping ends the wait
 * for work and, through the progress callback, also aborts a transfer under way.
 */
#include "src/backend/CurlTransport.h"

#include <curl/curl.h>

#include <memory>

namespace Rollshot::Backend {
namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct Received {
    std::string body;
    bool tooLarge = false;
};

// A return value other than the number of bytes received makes libcurl fail the transfer. The sum
// is checked before the append, so a body of exactly 1048576 bytes still passes.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    size_t bytes = size * count;
    if (received->body.size() + bytes > CurlTransport::kMaxResponseBytes) {
        received->tooLarge = true;
        return 0;  // stops the transfer
    }
    received->body.append(data, bytes);
    return bytes;
}

// Polled by libcurl during a transfer: a non-zero answer aborts it.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

CurlTransport::CurlTransport() {
    static CurlGlobal global;
    _worker = std::thread([this] { Run(); });
}

CurlTransport::~CurlTransport() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(_mutex);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        _stopping = true;
        dropped.swap(_jobs);
    }
    _wake.notify_all();
    // The worker has to finish first, so that the dropped callbacks come after that of the aborted
    // request; they run on the destroying thread. A callback must not destroy the transport, since
    // a thread cannot join itself.
    _worker.join();
    for (Job& job : dropped) {
        job.onDone(HttpResponse{0, {}, "the transport was closed before the request was sent"});
    }
}

void CurlTransport::Send(HttpRequest request, Callback onDone) {
    {
        std::lock_guard lock(_mutex);
        if (!_stopping) {
            _jobs.push_back(Job{std::move(request), std::move(onDone)});
            _wake.notify_one();
            return;
        }
    }
    onDone(HttpResponse{0, {}, "the transport is closed"});
}

void CurlTransport::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
            if (_stopping) {
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        HttpResponse response = Perform(job.request, _stopping);
        // Called without the lock, so a callback may call Send. An exception from it would leave
        // the thread function and end the process.
        job.onDone(std::move(response));
    }
}

HttpResponse CurlTransport::Perform(const HttpRequest& request, const std::atomic<bool>& stopping) {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        return HttpResponse{0, {}, "cannot start a transfer"};
    }
    CURL* h = curl.get();
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers,
                                                                           curl_slist_free_all);
    Received received;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https,http");
    // A redirect comes back as an ordinary answer with its 3xx status, and the request's headers
    // are not sent on to another host.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, kRequestTimeoutMs);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stopping));
    if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl does not copy the body, so request must outlive the transfer. The explicit size
        // allows zero bytes inside it.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    CURLcode result = curl_easy_perform(h);
    // Tested first, because stopping in OnData also leaves a general write error in result.
    if (received.tooLarge) {
        return HttpResponse{0, {}, "the answer is larger than a mebibyte"};
    }
    if (result != CURLE_OK) {
        std::string why = errorText[0] ? errorText : curl_easy_strerror(result);
        return HttpResponse{0, {}, why};
    }
    // HTTP errors such as 404 arrive here too, with their status and body; a failed transfer has
    // already returned status 0.
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse{static_cast<int>(status), std::move(received.body), {}};
}

}  // namespace Rollshot::Backend
