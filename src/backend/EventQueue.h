#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/data/SafeFile.h"

namespace Rollshot::Backend {

// Compact JSON text; text that is not UTF-8 is mended rather than refused.
std::string DumpJson(const nlohmann::json& json);

struct QueuedEvent {
    std::string id;  // a UUID: the backend drops an event it has seen
    std::string name;
    nlohmann::json params;  // object of strings and numbers
    int64_t time = 0;       // unix milliseconds

    nlohmann::json ToJson() const;
};

// Analytics events waiting on the device for the backend, oldest first. Every change is written
// at once, the way saves are (a temporary file flushed and renamed, the previous copy kept), so
// that events survive a crash; an event leaves only after the backend took it. A damaged queue
// file is set aside and the previous copy is used.
class EventQueue {
public:
    static constexpr const char* FileName = "events.queue";
    // Past this, the oldest events are dropped so the file cannot grow without end.
    static constexpr size_t kCapacity = 10000;
    // An event whose JSON is larger than this is refused: no batch could carry it.
    static constexpr size_t kMaxEventBytes = 64 * 1024;

    explicit EventQueue(std::filesystem::path file, Rollshot::Data::FileSystem& fileSystem =
                                                        Rollshot::Data::FileSystem::Native());

    // A new id, time stamp now; false (logged) when the event cannot be kept.
    bool Push(const std::string& name, nlohmann::json params);
    bool Push(QueuedEvent event);
    // The oldest events, at most `maxEvents`, whose batch body stays under `maxBytes`.
    std::vector<QueuedEvent> Front(size_t maxEvents, size_t maxBytes) const;
    // Drops the `count` oldest events (after the backend took them).
    void PopFront(size_t count);

    const std::deque<QueuedEvent>& Events() const { return _events; }
    size_t Size() const { return _events.size(); }

    static std::string NewId();

private:
    void Load();
    bool Persist();

    Rollshot::Data::SafeFile _file;
    std::deque<QueuedEvent> _events;
};

}  // namespace Rollshot::Backend
