/*
 * Puts an HTTP or HTTPS front on the Api. Start creates the library server, installs its settings
 * and handlers, binds, and then runs the accept loop on one thread while a pool of workers answers
 * requests. A request is copied into an ApiRequest, handed to the Api, and the answer is written
 * back as JSON; refusals by the library and escaped exceptions get an {"error": text} body too.
 * The server pointer doubles as the running flag: Start returns early when it is set, and Stop
 * clears it after the thread has ended.
 */
#include "server/HttpServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <stdexcept>

#include "server/Protocol.h"

namespace Rollshot::Server {

namespace {

constexpr int kListenQueue = 1024;
constexpr const char* kJson = "application/json; charset=utf-8";

std::optional<std::string> Header(const httplib::Request& request, const char* name) {
    if (!request.has_header(name)) {
        return std::nullopt;
    }
    return request.get_header_value(name);
}

// Paths arrive percent-decoded, so a request could smuggle line breaks into the log.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 200);
    for (char& c : out) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xc3 would be negative,
        // count as below 0x20 and be replaced.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return out;
}

const char* DefaultMessage(int status) {
    switch (status) {
        case 400:
            return "malformed request";
        case 404:
            return "no such resource";
        case 405:
            return "method not allowed";
        case 413:
            return "request body too large (at most 1 MiB)";
        case 414:
            return "request address too long";
        case 431:
            return "request headers too large";
        case 500:
            return "internal error";
        default:
            return "request refused";
    }
}

}  // namespace

HttpServer::HttpServer(Api& api, HttpServerOptions options, Logger logger)
    : _api(api), _options(std::move(options)), _logger(std::move(logger)) {}

HttpServer::~HttpServer() {
    Stop();
}

// Must run before the bind, because the socket options callback is called while the socket is
// being made, and the handlers have to be in place before the first request.
void HttpServer::Install() {
    httplib::Server& server = *_server;
    int threads = _options.threads;
    // The library takes ownership of the pool returned here. A worker stays with its connection
    // while that is kept alive, so the thread count also bounds the connections served at once.
    server.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    server.set_payload_max_length(kMaxBodyBytes);
    server.set_keep_alive_max_count(1000);
    server.set_tcp_nodelay(true);
    // Only SO_REUSEADDR: with SO_REUSEPORT a second server would quietly share a port in use.
    server.set_socket_options([this](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        // Kept so that Start can call listen on the same socket again with a longer queue.
        _listenSocket = socket;
    });

    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        ApiRequest api;
        api.method = request.method;
        api.path = request.path;
        // The map holds one value per name, so with a repeated parameter the value visited last
        // replaces the earlier ones.
        for (const auto& [name, value] : request.params) {
            api.query[name] = value;
        }
        api.clientId = Header(request, "X-Client-Id");
        api.clientSecret = Header(request, "X-Client-Secret");
        api.authorization = Header(request, "Authorization");
        api.operatorToken = Header(request, "X-Operator-Token");
        api.body = request.body;
        ApiResponse answer = _api.Handle(api);
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers) {
            response.set_header(name, value);
        }
        // With the replace handler, text that is not valid UTF-8 is written with replacement
        // characters; the default handler would throw and turn the answer into a 500.
        response.set_content(
            answer.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJson);
    };
    // One pattern takes all paths for these methods, so the choice of route and the answer to an
    // unknown path are left to the Api.
    const char* everything = ".*";
    server.Get(everything, handler);
    server.Post(everything, handler);
    server.Put(everything, handler);
    server.Patch(everything, handler);
    server.Delete(everything, handler);
    server.Options(everything, handler);

    // Refusals made by the HTTP layer itself (too large, unparseable) get the same JSON shape.
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            // The library calls this for error statuses set by the Api as well. A body that is
            // already there is the Api's own message and must not be overwritten.
            if (!response.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            response.set_content(nlohmann::json{{"error", DefaultMessage(response.status)}}.dump(),
                                 kJson);
            return httplib::Server::HandlerResponse::Handled;
        }));
    // The exception's text goes to the log alone; the client gets a fixed message, so internal
    // details stay on the server.
    server.set_exception_handler(
        [this](const httplib::Request& request, httplib::Response& response, std::exception_ptr e) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& error) {
                what = error.what();
            } catch (...) {
            }
            if (_logger) {
                _logger("internal error on " + Printable(request.method) + " " +
                        Printable(request.path) + ": " + what);
            }
            response.status = 500;
            response.set_content(nlohmann::json{{"error", "internal error"}}.dump(), kJson);
        });
    if (_options.logRequests && _logger) {
        server.set_logger(
            [this](const httplib::Request& request, const httplib::Response& response) {
                _logger(Printable(request.method) + " " + Printable(request.path) + " " +
                        std::to_string(response.status));
            });
    }
}

int HttpServer::Start() {
    if (_server) {
        return _port;
    }
    if (_options.tlsCertificate) {
        auto tls = std::make_unique<httplib::SSLServer>(_options.tlsCertificate->c_str(),
                                                        _options.tlsKey->c_str());
        if (!tls->is_valid()) {
            throw std::runtime_error("cannot load the TLS certificate " +
                                     _options.tlsCertificate->string() + " or its key");
        }
        _server = std::move(tls);
    } else {
        _server = std::make_unique<httplib::Server>();
    }
    Install();
    int port = _options.port;
    // The two bind calls report failure differently, a negative port or false. Both are folded
    // into port 0, which the single check below turns into an exception.
    if (port == 0) {
        port = _server->bind_to_any_port(_options.bind);
        if (port < 0) {
            port = 0;
        }
    } else if (!_server->bind_to_port(_options.bind, port)) {
        port = 0;
    }
    if (port == 0) {
        // Without this reset a later Start would find a server, take it for running and return a
        // port nobody listens on.
        _server.reset();
        throw std::runtime_error("cannot listen on " + _options.bind + ":" +
                                 std::to_string(_options.port));
    }
    _port = port;
    // The library listens with a queue of 5 connections; a burst of clients beyond that would
    // see connections dropped. Listening again on the bound socket only enlarges the queue.
    if (_listenSocket >= 0) {
        ::listen(_listenSocket, kListenQueue);
    }
    _listenEnded = false;
    _thread = std::thread([this] {
        _server->listen_after_bind();
        // Ends the wait in Start when the accept loop returns at once and is_running might never
        // be seen as true.
        _listenEnded = true;
    });
    // A stop() that comes before the loop is running would be lost, so wait for it.
    while (!_server->is_running() && !_listenEnded) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return _port;
}

// Does nothing when no server exists, so the destructor may call it after an explicit stop. The
// thread uses the server object, so it is joined before the object is destroyed.
void HttpServer::Stop() {
    if (!_server) {
        return;
    }
    _server->stop();
    if (_thread.joinable()) {
        _thread.join();
    }
    _server.reset();
}

}  // namespace Rollshot::Server
