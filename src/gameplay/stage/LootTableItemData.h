#pragma once

#include "engine/core/Reflection.h"
#include "src/gameplay/stage/LootData.h"

namespace Rollshot::Stage {

// A weighted entry of a loot table. Weights are whole numbers of zero or more.
struct LootTableItemData {
    int weight = 0;
    Rollshot::Stage::LootData lootData;

    int Weight() const { return weight; }
    const Rollshot::Stage::LootData& LootData() const { return lootData; }

    static void DeclareFields(Engine::FieldTable<LootTableItemData>& f) {
        f.Field("weight", &LootTableItemData::weight);
        f.Field("lootData", &LootTableItemData::lootData);
    }
};

}  // namespace Rollshot::Stage

// Read like any record, then a negative weight is refused where it is written.
template <>
struct Engine::FieldCodec<Rollshot::Stage::LootTableItemData> {
    static void Read(const Json& v, Rollshot::Stage::LootTableItemData& out, ReadContext& ctx);
    static void Copy(const Rollshot::Stage::LootTableItemData& from,
                     Rollshot::Stage::LootTableItemData& to, const CloneMap&) {
        to = from;
    }
};
