#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// A set of layers (the scene objects' layers of engine/core/Layers), one bit each.
using LayerMask = std::uint32_t;

inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;

inline constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0;
}

// The mask of the named layers. Throws std::invalid_argument naming an unknown layer.
LayerMask MaskOfLayers(std::span<const std::string> names);

// Which pairs of layers collide: every pair unless the data says otherwise.
class CollisionMatrix {
public:
    CollisionMatrix();

    // {"layers": ["Enemy", ...], "ignore": [["Enemy", "Enemy"], ...]}: "layers" adds names to
    // the layer table in order (only "Default" is there before content speaks); "ignore" lists
    // the pairs that pass through each other. `source` names the file in errors, which are
    // AssetError with the field path.
    static CollisionMatrix FromJson(const nlohmann::json& data, std::string_view source);
    // The same read from a file; `source` names it in errors (a missing or unreadable file, bad
    // JSON, bad fields).
    static CollisionMatrix Load(const std::filesystem::path& file, std::string_view source);

    void SetCollision(int a, int b, bool collide);
    bool Collides(int a, int b) const;
    // The layers that `layer` collides with.
    LayerMask CollisionMask(int layer) const;

private:
    std::array<LayerMask, 32> _masks;
};

}  // namespace Engine
