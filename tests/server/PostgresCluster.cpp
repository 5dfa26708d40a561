/*
 * Creates and runs throwaway PostgreSQL servers on loopback for the store tests. FindBinaries
 * locates the programs; without them Shared and StartOwn return null and the caller skips its test
 * with SkipReason. Otherwise a LocalCluster runs initdb once in a temporary folder and starts the
 * server on a free port. Stop and Restart then act on the server process alone, so data folder and
 * port stay the same for the life of the cluster.
 */
#include "tests/server/PostgresCluster.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/server/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace ServerTesting {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Where initdb and postgres live: $ROLLSHOT_PG_BIN, else Debian's newest version folder.
std::optional<fs::path> FindBinaries() {
    auto usable = [](const fs::path& dir) {
        return fs::exists(dir / "initdb") && fs::exists(dir / "postgres");
    };
    // A configured folder is final: if it lacks either program the result is none, with no fall
    // back to the system folders.
    if (const char* configured = std::getenv("ROLLSHOT_PG_BIN")) {
        return usable(configured) ? std::optional<fs::path>(configured) : std::nullopt;
    }
    std::vector<fs::path> found;
    std::error_code error;
    // Passing the error code makes a missing folder look empty instead of throwing.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
        if (usable(entry.path() / "bin")) {
            found.push_back(entry.path() / "bin");
        }
    }
    if (found.empty()) {
        return std::nullopt;
    }
    // Compares the version folders as numbers: for .../9/bin and .../16/bin it reads 9 and 16, so
    // 16 sorts last. As text, "9" would come after "16".
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return std::atoi(a.parent_path().filename().c_str()) <
               std::atoi(b.parent_path().filename().c_str());
    });
    return found.back();
}

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
// socket is closed before the server starts, so another process can take the port in between; the
// constructor therefore tries again with a new one.
int FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        throw std::runtime_error("cannot find a free loopback port");
    }
    close(fd);
    return ntohs(address.sin_port);
}

// Returns at most the last 2000 bytes of a log for an error message, and an empty string if the
// file cannot be opened.
std::string Tail(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

// Owns the folder, the port and the server process. _server is set only while a server that became
// ready is held, and the other methods use it to tell running from stopped.
class LocalCluster final : public PostgresCluster {
public:
    explicit LocalCluster(const fs::path& binaries) {
        // The server refuses to run as root; when the tests are root, it runs as an unprivileged
        // account that owns the cluster's folder.
        std::optional<std::pair<uid_t, gid_t>> user;
        if (geteuid() == 0) {
            const passwd* account = getpwnam("postgres");
            if (!account) {
                account = getpwnam("nobody");
            }
            if (!account) {
                throw std::runtime_error("running as root and no unprivileged user to run as");
            }
            user = std::pair(account->pw_uid, account->pw_gid);
            std::filesystem::permissions(_dir.Path(), fs::perms::owner_all);
            if (chown(_dir.Path().c_str(), account->pw_uid, account->pw_gid) != 0) {
                throw std::runtime_error("cannot hand the cluster folder to " +
                                         std::string(account->pw_name));
            }
        }
        _user = user;
        _binaries = binaries;
        ChildOptions init;
        init.argv = {(binaries / "initdb").string(),
                     "-D",
                     _data.string(),
                     "-U",
                     "rollshot",
                     "--auth=trust",
                     "--no-sync",
                     "-E",
                     "UTF8",
                     "--locale=C"};
        // initdb and the server must run as the same account, because PostgreSQL only starts on a
        // data folder owned by its own user.
        init.user = user;
        init.logFile = _log;
        init.workingDirectory = _dir.Path();
        int status = RunToEnd(init, 120s);
        // This is a raw waitpid status, so nonzero covers both a failing exit code and death by a
        // signal.
        if (status != 0) {
            throw std::runtime_error("initdb failed:\n" + Tail(_log));
        }
        // Launch reports failure by leaving _server null, and each new attempt picks another port.
        for (int attempt = 0; attempt < 3 && !_server; ++attempt) {
            _port = FreeLoopbackPort();
            Launch();
        }
        if (!_server) {
            throw std::runtime_error("the PostgreSQL server did not start:\n" + Tail(_log));
        }
    }

    ~LocalCluster() override { Stop(); }

    void Stop() override {
        if (!_server) {
            return;
        }
        // SIGQUIT: immediate shutdown; nothing in a throwaway cluster needs to be kept.
        _server->Signal(SIGQUIT);
        // Wait also reaps the process. If it is still there after ten seconds it is killed
        // outright, so that port and data folder are free for a restart.
        if (!_server->Wait(10s)) {
            _server->Signal(SIGKILL);
            _server->Wait(10s);
        }
        _server.reset();
    }

    void Restart() override {
        Stop();
        // Reuses _port and _data, so a URI handed out earlier stays valid and committed rows are
        // still there.
        Launch();
        if (!_server) {
            throw std::runtime_error("the PostgreSQL server did not start again:\n" + Tail(_log));
        }
    }

    std::string Uri() const override {
        return "postgresql://rollshot@127.0.0.1:" + std::to_string(_port) + "/postgres";
    }

    void Reset() override {
        PGconn* connection = PQconnectdb(Uri().c_str());
        // With several statements in one call, PQexec returns the result of the last one run, so
        // the check covers both. The raised message level silences the notices for tables that do
        // not exist.
        PGresult* result = PQexec(connection,
                                  "SET client_min_messages = warning; "
                                  "DROP TABLE IF EXISTS events, players");
        // A failed connection ends up here too: PQexec then returns null, which PQresultStatus
        // reports as a fatal error.
        bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        // Copied now, because PQfinish frees the connection's message.
        std::string message = PQerrorMessage(connection);
        PQclear(result);
        PQfinish(connection);
        if (!ok) {
            throw std::runtime_error("cannot empty the test database: " + message);
        }
    }

private:
    void Launch() {
        ChildOptions run;
        run.argv = {(_binaries / "postgres").string(), "-D", _data.string(), "-p",
                    std::to_string(_port), "-c", "listen_addresses=127.0.0.1", "-c",
                    "unix_socket_directories=", "-c",
                    // No syncs (the machine will not crash under a test), but every commit
                    // reaches the log before it is answered, so a killed server loses none.
                    "fsync=off", "-c", "max_connections=200"};
        run.user = _user;
        run.logFile = _log;
        run.workingDirectory = _dir.Path();
        // Held locally until it answers. If it does not, this pointer goes out of scope and the
        // process is killed and reaped.
        auto server = std::make_unique<ChildProcess>(run);
        if (WaitUntilReady(*server)) {
            _server = std::move(server);
        }
    }

    bool WaitUntilReady(ChildProcess& server) {
        std::string check = "host=127.0.0.1 port=" + std::to_string(_port) +
                            " dbname=postgres user=rollshot connect_timeout=2";
        auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (PQping(check.c_str()) == PQPING_OK) {
                return true;
            }
            // Doubles as the pause between pings, and notices an early exit without using up the
            // full 60 seconds.
            if (server.Wait(100ms)) {
                return false;  // it exited: most likely the port was taken meanwhile
            }
        }
        return false;
    }

    // Declared first because the two paths below are built from it, and members are destroyed in
    // reverse order: the server process goes before its folder, even when the constructor throws
    // and Stop does not run.
    Testing::TempDir _dir;
    fs::path _data = _dir / "data";
    fs::path _log = _dir / "server.log";
    fs::path _binaries;
    std::optional<std::pair<uid_t, gid_t>> _user;
    int _port = 0;
    std::unique_ptr<ChildProcess> _server;
};

}  // namespace

PostgresCluster* PostgresCluster::Shared() {
    static std::optional<fs::path> binaries = FindBinaries();
    if (!binaries) {
        return nullptr;
    }
    // Started on first use and kept until the program exits, so tests share one initdb run and
    // must call Reset for empty tables. If starting throws, the next call tries again.
    static std::unique_ptr<LocalCluster> cluster = std::make_unique<LocalCluster>(*binaries);
    return cluster.get();
}

// Gives the caller a separate cluster, which it can stop and restart without touching the shared
// one.
std::unique_ptr<PostgresCluster> PostgresCluster::StartOwn() {
    std::optional<fs::path> binaries = FindBinaries();
    if (!binaries) {
        return nullptr;
    }
    return std::make_unique<LocalCluster>(*binaries);
}

std::string PostgresCluster::SkipReason() {
    return "no PostgreSQL server programs (initdb, postgres) under /usr/lib/postgresql/*/bin or "
           "$ROLLSHOT_PG_BIN; install the postgresql package to run the PostgreSQL store tests";
}

}  // namespace ServerTesting
