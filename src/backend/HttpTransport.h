#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Rollshot::Backend {

struct HttpRequest {
    std::string method;  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct HttpResponse {
    // 0 when no answer came (no route, refused, timed out, bad certificate).
    int status = 0;
    std::string body;
    // Why no answer came; empty otherwise.
    std::string error;
};

// Sends requests off the calling thread. `onDone` runs on the transport's own thread, once per
// request, in the order the requests were sent.
class HttpTransport {
public:
    using Callback = std::function<void(HttpResponse)>;

    virtual ~HttpTransport() = default;
    virtual void Send(HttpRequest request, Callback onDone) = 0;
};

}  // namespace Rollshot::Backend
