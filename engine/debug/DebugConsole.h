#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// One entry of an options object as the console shows it: a value it can read and change, or an
// action it can run, under a category.
struct DebugOption {
    enum class Kind { Int, Float, Bool, Action };

    std::string category;
    std::string name;
    Kind kind = Kind::Action;
    // Values are carried as doubles (ints are rounded toward zero, bools are 0 and 1).
    std::function<double()> get;
    std::function<void(double)> set;
    std::function<void()> run;
    // Where the console offers a slider.
    std::optional<double> min, max;
};

// An options object registered with the console: a name and its entries in the order the
// console lists them.
class DebugOptionsContainer {
public:
    explicit DebugOptionsContainer(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    const std::vector<DebugOption>& Options() const { return _options; }

    DebugOptionsContainer& Int(std::string category, std::string name, std::function<int()> get,
                               std::function<void(int)> set,
                               std::optional<std::pair<int, int>> range = std::nullopt);
    DebugOptionsContainer& Float(std::string category, std::string name, std::function<float()> get,
                                 std::function<void(float)> set,
                                 std::optional<std::pair<float, float>> range = std::nullopt);
    DebugOptionsContainer& Bool(std::string category, std::string name, std::function<bool()> get,
                                std::function<void(bool)> set);
    DebugOptionsContainer& Action(std::string category, std::string name,
                                  std::function<void()> run);

    // The categories in order of first appearance.
    std::vector<std::string> Categories() const;
    const DebugOption* Find(const std::string& name) const;

private:
    std::string _name;
    std::vector<DebugOption> _options;
};

// Figures of the last frame for the frame-time overlay.
struct DebugFrameStats {
    double frameMilliseconds = 0;
    // Heap allocations during the frame; absent where the program does not count them.
    std::optional<std::uint64_t> allocations;
    std::size_t liveComponents = 0;
};

// The in-game debug console's model: the options objects registered with it, whether it is open,
// and the frame figures. Drawing is the windowed platform's; without a window the options still
// work, which is how tests drive them. Reading, changing or running an option never lets an
// error out: it is logged in one line and the game goes on.
class DebugConsole {
public:
    static DebugConsole& Instance();

    // The console keeps the container until it is removed; registering a second one of the same
    // name replaces the first.
    DebugOptionsContainer& Register(std::string name);
    void Remove(const std::string& name);
    DebugOptionsContainer* Find(const std::string& name);
    const std::vector<std::unique_ptr<DebugOptionsContainer>>& Containers() const {
        return _containers;
    }

    // What the console's user interface does with an option.
    double Read(const DebugOption& option) const;
    void Write(const DebugOption& option, double value) const;
    void Run(const DebugOption& option) const;

    bool IsOpen() const { return _open; }
    void SetOpen(bool open) { _open = open; }
    void Toggle() { _open = !_open; }
    bool ShowsFrameStats() const { return _showFrameStats; }
    void SetShowFrameStats(bool show) { _showFrameStats = show; }

    const DebugFrameStats& FrameStats() const { return _stats; }
    void SetFrameStats(const DebugFrameStats& stats) { _stats = stats; }

    // Where the program counts its heap allocations (the game's executable does), the total so
    // far; the frame figures take differences of it.
    using AllocationCounter = std::uint64_t (*)();
    static void SetAllocationCounter(AllocationCounter counter) { _allocationCounter = counter; }
    static AllocationCounter GetAllocationCounter() { return _allocationCounter; }

private:
    std::vector<std::unique_ptr<DebugOptionsContainer>> _containers;
    bool _open = false;
    bool _showFrameStats = false;
    DebugFrameStats _stats;
    static inline AllocationCounter _allocationCounter = nullptr;
};

}  // namespace Engine
