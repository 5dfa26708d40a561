#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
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
    // The layers the game's physics always has: "Default", "HitTarget", "Wall", "Projectile",
    // "PickUp". Registers them in the layer table (idempotent).
    static void RegisterBuiltInLayers();

    CollisionMatrix();

    // {"layers": ["Enemy", ...], "ignore": [["Projectile", "Projectile"], ...]}: "layers" adds
    // names to the layer table (the built-in ones are always there); "ignore" lists the pairs that
    // pass through each other. `source` names the file in errors, which are AssetError with the
    // field path.
    static CollisionMatrix FromJson(const nlohmann::json& data, std::string_view source);

    void SetCollision(int a, int b, bool collide);
    bool Collides(int a, int b) const;
    // The layers that `layer` collides with.
    LayerMask CollisionMask(int layer) const;

private:
    std::array<LayerMask, 32> _masks;
};

}  // namespace Engine
