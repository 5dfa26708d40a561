#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Stage {

// One thing a loot table can give: the asset dropped (none: nothing drops) and how many.
struct LootData {
    const Engine::DataAsset* lootType = nullptr;
    int quantity = 1;

    const Engine::DataAsset* LootType() const { return lootType; }
    int Quantity() const { return quantity; }

    static void DeclareFields(Engine::FieldTable<LootData>& f) {
        f.Field("lootType", &LootData::lootType);
        f.Field("quantity", &LootData::quantity);
    }
};

}  // namespace Rollshot::Stage
