/*
 * Keeps one process-wide table of 32 layer names, where a name's slot is its layer index and an
 * empty slot is free. One mutex guards the table. Slots are filled but never freed or renamed, so
 * an index stays valid once given out.
 */
#include "engine/core/Layers.h"

#include <mutex>
#include <stdexcept>

namespace Engine {
namespace {

struct LayerTable {
    std::mutex mutex;
    std::array<std::string, Layers::Count> names{"Default"};
};

LayerTable& Table() {
    static LayerTable table;
    return table;
}

}  // namespace

int Layers::Register(std::string_view name) {
    LayerTable& t = Table();
    std::lock_guard lock(t.mutex);
    for (int i = 0; i < Count; ++i) {
        if (t.names[i] == name) {
            return i;
        }
    }
    // Reached only when no slot holds the name, so a known name never takes a second slot. Slot 0
    // stays "Default".
    for (int i = 1; i < Count; ++i) {
        if (t.names[i].empty()) {
            t.names[i] = std::string(name);
            return i;
        }
    }
    throw std::runtime_error("too many layers: cannot add \"" + std::string(name) + "\"");
}

int Layers::NameToLayer(std::string_view name) {
    LayerTable& t = Table();
    std::lock_guard lock(t.mutex);
    for (int i = 0; i < Count; ++i) {
        if (!t.names[i].empty() && t.names[i] == name) {
            return i;
        }
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    LayerTable& t = Table();
    std::lock_guard lock(t.mutex);
    // A registered name never changes, so its reference stays good after the lock is released.
    return layer >= 0 && layer < Count ? t.names[layer] : none;
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            throw std::invalid_argument("unknown layer \"" + std::string(name) + "\"");
        }
        // Layers 0 and 3 give 1 | 8 = 9.
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace Engine
