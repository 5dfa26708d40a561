#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Engine {

class ReadContext;

// Authored, read-only data shared by everything that refers to it. Loaded from a JSON file under
// assets/ by the asset database, which owns it.
class DataAsset : public Object {
public:
    // The asset's path under assets/ without extension ("heroes/ranger"); empty for assets made
    // in code.
    const std::string& AssetPath() const { return _assetPath; }
    void SetAssetPath(std::string path) { _assetPath = std::move(path); }

    // Called once every field is read, with the reader of the file, so that an asset can check
    // its fields as a whole and fail with the file and the field path.
    virtual void OnFieldsRead(ReadContext& /*ctx*/) {}

private:
    std::string _assetPath;
};

}  // namespace Engine
