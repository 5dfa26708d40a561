#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Rollshot::Server {

struct PlayerRecord {
    std::string playerId;
    std::string tokenHash;  // SHA-256 of the session token; the token itself is never stored
    std::string deviceId;
    std::string appVersion;
    std::string channel;
    int64_t createdAt = 0;                // unix milliseconds
    std::optional<int64_t> termsVersion;  // the terms version last accepted
};

struct EventRecord {
    std::string id;  // the client's UUID; a second event with the same id is a duplicate
    std::string name;
    std::string params;  // a JSON object as text, kept exactly as it will be read out
    int64_t time = 0;    // unix milliseconds, as the client saw it
};

struct StoredEvent {
    int64_t seq = 0;  // arrival order, increasing
    std::string playerId;
    EventRecord event;
    int64_t receivedAt = 0;
};

struct AppendResult {
    int accepted = 0;
    int duplicates = 0;
};

struct EventQuery {
    std::optional<std::string> playerId;
    int64_t after = 0;  // only events with a larger seq
    int limit = 100;
};

// The store could not do its work (connection lost, disk full, a broken database file).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where players, their sessions, terms acceptance and analytics events live. Every method is safe
// to call from several threads at once; a method that throws has changed nothing.
class Store {
public:
    virtual ~Store() = default;

    // Throws StoreError when the id or the token hash is already taken.
    virtual void CreatePlayer(const PlayerRecord& player) = 0;
    virtual std::optional<PlayerRecord> FindPlayer(const std::string& playerId) = 0;
    virtual std::optional<PlayerRecord> FindPlayerByTokenHash(const std::string& tokenHash) = 0;
    // False when there is no such player.
    virtual bool SetTermsVersion(const std::string& playerId, int64_t version) = 0;
    // All of the batch or none of it: events whose id the player already sent (before or earlier
    // in the same batch) are counted as duplicates and dropped.
    virtual AppendResult AppendEvents(const std::string& playerId,
                                      const std::vector<EventRecord>& events,
                                      int64_t receivedAt) = 0;
    virtual std::vector<StoredEvent> ReadEvents(const EventQuery& query) = 0;

    // For the start-up line: the kind of store and where, never a credential.
    virtual std::string Describe() const = 0;
};

}  // namespace Rollshot::Server
