#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "server/Api.h"
#include "server/ServerLog.h"

namespace httplib {
class Server;
}

namespace Rollshot::Server {

struct HttpServerOptions {
    std::string bind = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    int threads = 64;
    std::optional<std::filesystem::path> tlsCertificate;
    std::optional<std::filesystem::path> tlsKey;
    bool logRequests = true;  // one line per request: method, path, status (never headers)
};

// Serves the Api over HTTP (or HTTPS) on its own threads.
class HttpServer {
public:
    HttpServer(Api& api, HttpServerOptions options, Logger logger);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and starts serving; returns the port. Throws std::runtime_error when it cannot bind.
    int Start();
    // Stops accepting, finishes the requests in flight and joins the threads.
    void Stop();
    int Port() const { return _port; }
    bool Tls() const { return _options.tlsCertificate.has_value(); }

private:
    void Install();

    Api& _api;
    HttpServerOptions _options;
    Logger _logger;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    int _listenSocket = -1;
    std::atomic<bool> _listenEnded = false;
};

}  // namespace Rollshot::Server
