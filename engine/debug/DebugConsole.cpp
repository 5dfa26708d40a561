/*
 * Holds named groups of debug options and lets a caller read, write or run them without their
 * exceptions escaping. The builder methods wrap typed callbacks into a common double-based form,
 * so the console needs no knowledge of the original type. The console owns the groups, and options
 * are passed back to it for access, where range limits and error logging are applied.
 */
#include "engine/debug/DebugConsole.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"

namespace Engine {

DebugOptionsContainer& DebugOptionsContainer::Int(std::string category, std::string name,
                                                  std::function<int()> get,
                                                  std::function<void(int)> set,
                                                  std::optional<std::pair<int, int>> range) {
    // The typed callbacks are moved into adapters that convert to and from double, and the option
    // owns them from then on. Whatever they capture must therefore outlive the container.
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOption::Kind::Int;
    o.get = [get = std::move(get)] { return static_cast<double>(get()); };
    // Fractions are cut toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    o.set = [set = std::move(set)](double v) { set(static_cast<int>(std::trunc(v))); };
    // Without a range both limits stay empty, and Write passes the value on unclamped.
    if (range) {
        o.min = range->first;
        o.max = range->second;
    }
    // Growing the vector can move its elements, so option pointers obtained from Find may dangle
    // after another option is added.
    _options.push_back(std::move(o));
    return *this;
}

DebugOptionsContainer& DebugOptionsContainer::Float(std::string category, std::string name,
                                                    std::function<float()> get,
                                                    std::function<void(float)> set,
                                                    std::optional<std::pair<float, float>> range) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOption::Kind::Float;
    o.get = [get = std::move(get)] { return static_cast<double>(get()); };
    o.set = [set = std::move(set)](double v) { set(static_cast<float>(v)); };
    if (range) {
        o.min = range->first;
        o.max = range->second;
    }
    _options.push_back(std::move(o));
    return *this;
}

DebugOptionsContainer& DebugOptionsContainer::Bool(std::string category, std::string name,
                                                   std::function<bool()> get,
                                                   std::function<void(bool)> set) {
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOption::Kind::Bool;
    o.get = [get = std::move(get)] { return get() ? 1.0 : 0.0; };
    // Any nonzero value counts as true, so 0.5 switches the option on.
    o.set = [set = std::move(set)](double v) { set(v != 0.0); };
    _options.push_back(std::move(o));
    return *this;
}

DebugOptionsContainer& DebugOptionsContainer::Action(std::string category, std::string name,
                                                     std::function<void()> run) {
    // An action has neither getter nor setter, so Read returns 0 for it and Write does nothing.
    DebugOption o;
    o.category = std::move(category);
    o.name = std::move(name);
    o.kind = DebugOption::Kind::Action;
    o.run = std::move(run);
    _options.push_back(std::move(o));
    return *this;
}

std::vector<std::string> DebugOptionsContainer::Categories() const {
    std::vector<std::string> out;
    for (const DebugOption& o : _options) {
        // The linear search keeps the order of first appearance, which a sorted set would lose: B,
        // A, B gives B, A.
        if (std::find(out.begin(), out.end(), o.category) == out.end()) {
            out.push_back(o.category);
        }
    }
    return out;
}

// Matches on the name alone. If two categories use the same name, the entry added first is
// returned.
const DebugOption* DebugOptionsContainer::Find(const std::string& name) const {
    for (const DebugOption& o : _options) {
        if (o.name == name) {
            return &o;
        }
    }
    return nullptr;
}

DebugConsole& DebugConsole::Instance() {
    static DebugConsole console;
    return console;
}

DebugOptionsContainer& DebugConsole::Register(std::string name) {
    // Remove the old container while `name` is still intact, as the next line moves from it.
    // References to the replaced container become invalid here; those to other containers survive,
    // because the vector holds pointers to them.
    Remove(name);
    _containers.push_back(std::make_unique<DebugOptionsContainer>(std::move(name)));
    return *_containers.back();
}

void DebugConsole::Remove(const std::string& name) {
    std::erase_if(_containers, [&](const auto& c) { return c->Name() == name; });
}

DebugOptionsContainer* DebugConsole::Find(const std::string& name) {
    for (auto& c : _containers) {
        if (c->Name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

namespace {
// The console is a tool: whatever an option throws is reported, and the game keeps running.
template <typename F>
void Guarded(const DebugOption& option, const char* what, F&& f) {
    // Standard exceptions are caught first so that their text can be logged; the catch-all handles
    // anything else that is thrown.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("debug option {}: {} failed: {}", option.name, what, e.what());
    } catch (...) {
        Log::Error("debug option {}: {} failed", option.name, what);
    }
}
}  // namespace

double DebugConsole::Read(const DebugOption& option) const {
    // This 0 is also the result when there is no getter or the getter throws.
    double value = 0;
    if (option.get) {
        Guarded(option, "reading", [&] { value = option.get(); });
    }
    return value;
}

void DebugConsole::Write(const DebugOption& option, double value) const {
    if (!option.set) {
        return;
    }
    // Limits are applied before the setter runs, so callbacks receive a value already in range:
    // with 1 to 10, writing 15 sets 10. Each limit is checked on its own.
    if (option.min) {
        value = std::max(value, *option.min);
    }
    if (option.max) {
        value = std::min(value, *option.max);
    }
    Guarded(option, "setting", [&] { option.set(value); });
}

void DebugConsole::Run(const DebugOption& option) const {
    if (option.run) {
        Guarded(option, "running", [&] { option.run(); });
    }
}

}  // namespace Engine
