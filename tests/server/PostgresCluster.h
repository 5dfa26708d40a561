#pragma once

#include <memory>
#include <optional>
#include <string>

namespace ServerTesting {

// A throwaway PostgreSQL server for the tests: a fresh cluster in a temporary directory, on a
// free loopback port, trusting local connections. Started once per test process, on first use,
// and gone when the process ends.
class PostgresCluster {
public:
    // The running cluster, or nullptr when this machine has no PostgreSQL server programs
    // (SkipReason() then says why). A cluster that is there but will not start fails loudly.
    static PostgresCluster* Shared();
    static std::string SkipReason();
    // A cluster of the caller's own, for a test that stops and restarts it; nullptr as above.
    static std::unique_ptr<PostgresCluster> StartOwn();

    virtual ~PostgresCluster() = default;
    virtual std::string Uri() const = 0;
    // Drops the store's tables, so each test starts empty.
    virtual void Reset() = 0;
    // Shuts the server down at once, as a crash or a lost database host would.
    virtual void Stop() = 0;
    // Starts it again on the same port, with the same data.
    virtual void Restart() = 0;
};

}  // namespace ServerTesting
