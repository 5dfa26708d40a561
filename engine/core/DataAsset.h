#pragma once

#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

// Authored, read-only data shared by everything that refers to it. Loaded from a JSON file under
// assets/ by the asset database, which owns it.
class DataAsset : public Object {
public:
    // The asset's path under assets/ without extension ("heroes/ranger"); empty for assets made
    // in code.
    const std::string& AssetPath() const { return _assetPath; }
    void SetAssetPath(std::string path) { _assetPath = std::move(path); }

    // Checked once its fields are read: what is wrong with the asset as a whole ("field: what"),
    // for problems no single field's limits can see.
    virtual std::optional<std::string> LoadProblem() const { return std::nullopt; }

private:
    std::string _assetPath;
};

}  // namespace Engine
