#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// Named layers of scene objects (up to 32). Layer 0 is "Default"; content adds the rest.
class Layers {
public:
    static constexpr int Count = 32;

    // The layer's index, registering the name when it is new. Throws when all 32 are taken.
    static int Register(std::string_view name);
    // -1 when the name is unknown.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // A mask of the named layers; unknown names throw std::invalid_argument naming the layer.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
};

}  // namespace Engine
