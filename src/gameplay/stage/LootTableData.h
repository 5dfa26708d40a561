#pragma once

#include <vector>

#include "engine/core/Reflection.h"
#include "src/gameplay/stage/LootTableItemData.h"

namespace Engine {
class Random;
}

namespace Rollshot::Stage {

// A weighted table of loot, embedded where it is used.
struct LootTableData {
    std::vector<LootTableItemData> items;

    const std::vector<LootTableItemData>& Items() const { return items; }

    // One weighted roll with the engine's random source: each candidate wins in proportion to
    // its weight. Without `guaranteed` every item competes, those that drop nothing included;
    // with it only items that drop something. A table whose candidates all weigh 0 gives its
    // first candidate; null when there is no candidate at all. Allocates nothing once warm.
    static const LootData* Drop(const LootTableData& lootTableData, bool guaranteed);
    // The same roll with a given source.
    static const LootData* Drop(const LootTableData& lootTableData, bool guaranteed,
                                Engine::Random& random);

    // The candidate indices of the last roll, shared by every table (main thread only).
    static std::vector<int>& LootCandidates();

    static void DeclareFields(Engine::FieldTable<LootTableData>& f) {
        f.Field("items", &LootTableData::items);
    }
};

}  // namespace Rollshot::Stage
