/*
 * Keeps analytics events in memory and writes the whole queue to a file after each change. The
 * constructor loads the current copy or, failing that, the backup. A sender takes a batch with
 * Front, which leaves the queue as it is, and calls PopFront only once the backend has accepted
 * it. A crash in between therefore repeats events rather than losing them, and their unchanged ids
 * let the backend drop the repeats.
 */
#include "src/backend/EventQueue.h"

#include <chrono>
#include <random>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Rollshot::Backend {
namespace {

// One missing or wrongly typed field refuses the event, and Load then treats the whole file as
// damaged. The keys have to match those in ToJson.
bool ReadEvent(const nlohmann::json& json, QueuedEvent& out) {
    if (!json.is_object()) {
        return false;
    }
    auto id = json.find("id");
    auto name = json.find("name");
    auto params = json.find("params");
    auto time = json.find("time");
    if (id == json.end() || !id->is_string() || name == json.end() || !name->is_string() ||
        params == json.end() || !params->is_object() || time == json.end() ||
        !time->is_number_integer()) {
        return false;
    }
    out.id = id->get<std::string>();
    out.name = name->get<std::string>();
    out.params = *params;
    out.time = time->get<int64_t>();
    return true;
}

}  // namespace

std::string DumpJson(const nlohmann::json& json) {
    // The replace handler puts U+FFFD in place of invalid UTF-8. The default handler would throw,
    // and one bad name in the queue would then block each later write.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json QueuedEvent::ToJson() const {
    return {{"id", id}, {"name", name}, {"params", params}, {"time", time}};
}

std::string EventQueue::NewId() {
    // Straight from the system's entropy each time: no generator state that a copy of the
    // process (or a restored snapshot of it) could share.
    std::random_device device;
    auto draw = [&device] { return (uint64_t{device()} << 32) | device(); };
    uint64_t a = draw();
    uint64_t b = draw();
    // Sets the version digit to 4 and the top two bits of b to 10, as a random UUID needs. For
    // example, a = 0x0123456789abcdef gives 01234567-89ab-4def and b = 0xfedcba9876543210 gives
    // bedc-ba9876543210.
    a = (a & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    b = (b & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF,
                       a & 0xFFFF, b >> 48, b & 0xFFFFFFFFFFFFull);
}

EventQueue::EventQueue(std::filesystem::path file, Rollshot::Data::FileSystem& fileSystem)
    : _file(fileSystem, std::move(file)) {
    Load();
}

void EventQueue::Load() {
    using Rollshot::Data::StoredCopy;
    for (StoredCopy copy : {StoredCopy::Current, StoredCopy::Backup}) {
        std::optional<std::string> text;
        try {
            text = _file.Read(copy);
        } catch (const std::exception& e) {
            Engine::Log::Error("Analytics queue: {}", e.what());
            continue;
        }
        if (!text) {
            if (copy == StoredCopy::Current && _file.Read(StoredCopy::Backup)) {
                continue;  // a write stopped between its renames: the backup holds the queue
            }
            return;
        }
        nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
        bool good = json.is_object() && json.contains("events") && json["events"].is_array();
        // Events gather in a local list first, so a file that proves damaged halfway leaves
        // nothing in _events.
        std::deque<QueuedEvent> events;
        if (good) {
            for (const auto& item : json["events"]) {
                QueuedEvent event;
                if (!ReadEvent(item, event)) {
                    good = false;
                    break;
                }
                events.push_back(std::move(event));
            }
        }
        if (good) {
            _events = std::move(events);
            return;
        }
        try {
            auto aside = _file.SetAside(copy);
            Engine::Log::Error("Analytics queue: {} is damaged; set aside as {}",
                               _file.PathOf(copy).string(), aside.string());
        } catch (const std::exception& e) {
            Engine::Log::Error("Analytics queue: {}", e.what());
        }
    }
}

bool EventQueue::Persist() {
    nlohmann::json events = nlohmann::json::array();
    for (const QueuedEvent& event : _events) {
        events.push_back(event.ToJson());
    }
    try {
        _file.Write(DumpJson(nlohmann::json{{"events", std::move(events)}}));
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error("Analytics queue: {}", e.what());
        return false;
    }
}

bool EventQueue::Push(const std::string& name, nlohmann::json params) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return Push(QueuedEvent{NewId(), name, std::move(params),
                            std::chrono::duration_cast<std::chrono::milliseconds>(now).count()});
}

// False has two meanings: an oversized event was not queued, while after a failed write the event
// stays in memory and is saved by the next write that succeeds.
bool EventQueue::Push(QueuedEvent event) {
    if (DumpJson(event.ToJson()).size() > kMaxEventBytes) {
        Engine::Log::Error("Analytics queue: event {} is larger than {} bytes; dropped", event.name,
                           kMaxEventBytes);
        return false;
    }
    _events.push_back(std::move(event));
    // Checked after the append, so event 10001 pushes out the oldest and 10000 remain.
    if (_events.size() > kCapacity) {
        Engine::Log::Warning("Analytics queue: full; the oldest event is dropped");
        _events.pop_front();
    }
    return Persist();
}

std::vector<QueuedEvent> EventQueue::Front(size_t maxEvents, size_t maxBytes) const {
    std::vector<QueuedEvent> batch;
    // Counts the envelope and one comma per event. With maxBytes 100 and events of 40 bytes, 16 +
    // 41 + 41 = 98 fits and a third does not. The first event is taken whatever its size, so a
    // large one cannot block the queue.
    size_t bytes = 16;  // {"events":[]}
    for (const QueuedEvent& event : _events) {
        if (batch.size() >= maxEvents) {
            break;
        }
        size_t size = DumpJson(event.ToJson()).size() + 1;
        if (!batch.empty() && bytes + size > maxBytes) {
            break;
        }
        bytes += size;
        batch.push_back(event);
    }
    return batch;
}

void EventQueue::PopFront(size_t count) {
    // Clamped, because erasing past the end is undefined. If the write that follows fails, the
    // file still holds these events and a restart brings them back.
    count = std::min(count, _events.size());
    _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(count));
    Persist();
}

}  // namespace Rollshot::Backend
