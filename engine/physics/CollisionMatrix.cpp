/*
 * Holds a symmetric table of which layers collide, filled by code or from JSON, and answers
 * lookups from it. Load parses a file and passes the result to FromJson, which checks the member
 * names, then registers layers, then resolves the ignored pairs. That order matters, because a
 * pair may name a layer that the same document adds. Bad data surfaces as an AssetError carrying
 * the source and the field path.
 */
#include "engine/physics/CollisionMatrix.h"

#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace Engine {

namespace {
[[noreturn]] void Fail(std::string_view source, std::string_view path, std::string_view what) {
    throw AssetError(fmt::format("{}: {}: {}", source, path, what));
}
}  // namespace

LayerMask MaskOfLayers(std::span<const std::string> names) {
    LayerMask mask = 0;
    for (const std::string& name : names) {
        int layer = Layers::NameToLayer(name);
        if (layer < 0) {
            throw std::invalid_argument(fmt::format("unknown layer \"{}\"", name));
        }
        // Layers 0 and 3 give binary 1001, which is 9. A repeated name sets the same bit again,
        // and an empty span gives 0.
        mask |= LayerBit(layer);
    }
    return mask;
}

CollisionMatrix::CollisionMatrix() {
    // All bits start set, so a pair collides until SetCollision clears it.
    _masks.fill(AllLayers);
}

CollisionMatrix CollisionMatrix::FromJson(const nlohmann::json& data, std::string_view source) {
    CollisionMatrix matrix;
    if (!data.is_object()) {
        Fail(source, "(root)", "expected an object");
    }
    // Member names are checked before any layer is registered, so a misspelt key fails without
    // touching the layer table.
    for (const auto& [key, value] : data.items()) {
        if (key != "layers" && key != "ignore") {
            Fail(source, key, "unknown member");
        }
    }
    if (auto it = data.find("layers"); it != data.end()) {
        if (!it->is_array()) {
            Fail(source, "layers", "expected an array of layer names");
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& entry = (*it)[i];
            std::string path = fmt::format("layers[{}]", i);
            if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
                Fail(source, path, "expected a layer name");
            }
            try {
                // This writes to the shared layer table, not to the matrix. If a later entry
                // fails, the names registered before it stay.
                Layers::Register(entry.get_ref<const std::string&>());
            } catch (const std::exception& error) {
                Fail(source, path, error.what());
            }
        }
    }
    if (auto it = data.find("ignore"); it != data.end()) {
        if (!it->is_array()) {
            Fail(source, "ignore", "expected an array of layer pairs");
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& pair = (*it)[i];
            if (!pair.is_array() || pair.size() != 2) {
                Fail(source, fmt::format("ignore[{}]", i), "expected a pair of layer names");
            }
            int ends[2];
            for (std::size_t k = 0; k < 2; ++k) {
                std::string path = fmt::format("ignore[{}][{}]", i, k);
                if (!pair[k].is_string()) {
                    Fail(source, path, "expected a layer name");
                }
                const auto& name = pair[k].get_ref<const std::string&>();
                ends[k] = Layers::NameToLayer(name);
                if (ends[k] < 0) {
                    Fail(source, path, fmt::format("unknown layer \"{}\"", name));
                }
            }
            // Both ends may be the same layer: ["Enemy", "Enemy"] clears that layer's own bit, so
            // its members pass through each other.
            matrix.SetCollision(ends[0], ends[1], false);
        }
    }
    return matrix;
}

CollisionMatrix CollisionMatrix::Load(const std::filesystem::path& file, std::string_view source) {
    std::ifstream in(file);
    if (!in) {
        throw AssetError(fmt::format("{}: cannot be read", source));
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(fmt::format("{}: not valid JSON: {}", source, e.what()));
    }
    return FromJson(json, source);
}

void CollisionMatrix::SetCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        throw std::out_of_range(fmt::format("layer pair ({}, {}) is out of range", a, b));
    }
    // Both rows change together, which keeps Collides(a, b) equal to Collides(b, a).
    // SetCollision(2, 5, false) clears bit 5 in row 2 and bit 2 in row 5.
    if (collide) {
        _masks[a] |= LayerBit(b);
        _masks[b] |= LayerBit(a);
    } else {
        _masks[a] &= ~LayerBit(b);
        _masks[b] &= ~LayerBit(a);
    }
}

bool CollisionMatrix::Collides(int a, int b) const {
    // Lookups answer an out-of-range layer with "no collision", whereas SetCollision throws.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        return false;
    }
    return (_masks[a] & LayerBit(b)) != 0;
}

LayerMask CollisionMatrix::CollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? _masks[layer] : 0;
}

}  // namespace Engine
