#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace Testing {

// The backend as the network shows it, on loopback, in memory: the game's side is real, only the
// far end is this stand-in. It can be taken down and brought back on the same port.
class FakeBackend {
public:
    static constexpr const char* ClientId = "test-client";
    static constexpr const char* ClientSecret = "s3cr3t-for-tests-only";

    struct Event {
        std::string id;
        std::string name;
        nlohmann::json params;
        int64_t time = 0;
    };

    FakeBackend();
    ~FakeBackend();

    std::string Url() const;
    int Port() const { return _port; }
    void Stop();
    void Start();

    // Snapshot views (thread-safe).
    std::vector<Event> Events() const;
    int Duplicates() const;
    int Registrations() const;
    int Restores() const;
    bool TermsAccepted(const std::string& playerId) const;
    void AcceptTerms(const std::string& playerId);
    std::vector<std::string> Players() const;
    // Forgets every token: restores answer 401.
    void ForgetTokens();
    // The next `count` requests answer 500.
    void FailNext(int count) { _failNext = count; }
    // Requests to `path` answer 500 while set (empty: none).
    void FailPath(std::string path) {
        std::lock_guard lock(_mutex);
        _failPath = std::move(path);
    }
    // Every header value seen, to check what travels.
    std::vector<std::string> SeenAuthorizations() const;

private:
    void Serve();
    void Routes(httplib::Server& server);

    mutable std::mutex _mutex;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<int> _failNext{0};

    std::map<std::string, std::string> _tokens;  // token -> player
    std::set<std::string> _acceptedTerms;        // players
    std::vector<Event> _events;
    std::set<std::string> _eventIds;
    std::vector<std::string> _authorizations;
    std::string _failPath;
    int _duplicates = 0;
    int _registrations = 0;
    int _restores = 0;
    int _nextPlayer = 1;
};

}  // namespace Testing
