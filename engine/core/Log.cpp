/*
 * Sends each log line to stderr and to the registered sinks, with one process-wide state behind
 * the static methods. The logging calls all end in Write, which holds the state's mutex while the
 * sinks run. A sink therefore gets its entries one at a time, and must not call Write, AddSink or
 * RemoveSink itself, as the mutex is not recursive. LogCapture registers such a sink in its
 * constructor and removes it in its destructor.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
    std::atomic<int> exceptions{0};
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string message) {
    LogState& state = State();
    if (level == LogLevel::Exception) {
        // Counted before the console check, so an exception counts even when stderr output is off.
        // The counter is atomic because the mutex is not held yet.
        state.exceptions.fetch_add(1);
    }
    LogEntry entry{level, std::move(message)};
    std::lock_guard lock(state.mutex);
    // The comparison relies on the order of LogLevel, from Info up to Exception.
    if (state.consoleEnabled && level >= state.consoleLevel) {
        std::fprintf(stderr, "[%s] %s\n", ToString(level), entry.message.c_str());
    }
    for (auto& [id, sink] : state.sinks) {
        sink(entry);
    }
}

void Log::Exception(const std::exception& error) {
    Write(LogLevel::Exception, error.what());
}

void Log::Exception(std::string_view message) {
    Write(LogLevel::Exception, std::string(message));
}

void Log::CurrentException() {
    try {
        // Throws the current exception again so that the handlers below can tell its type. With no
        // exception being handled, this would end the program.
        throw;
    } catch (const std::exception& e) {
        Exception(e);
    } catch (...) {
        Exception("an exception that is not a std::exception");
    }
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

int Log::ExceptionCount() {
    return State().exceptions.load();
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay at its address until the destructor runs.
    // _mutex is taken here while Log's own mutex is held, so code that holds _mutex must not log.
    _sink = Log::AddSink([this](const LogEntry& entry) {
        std::lock_guard lock(_mutex);
        _entries.push_back(entry);
    });
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress on another thread, so the sink is not called once this
    // returns.
    Log::RemoveSink(_sink);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    // Returns a copy, which the caller can read while other threads go on logging.
    return _entries;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> result;
    for (const auto& entry : _entries) {
        if (entry.level == level) {
            result.push_back(entry.message);
        }
    }
    return result;
}

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.message == message;
    });
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace Engine
