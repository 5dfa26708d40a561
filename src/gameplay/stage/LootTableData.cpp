#include "src/gameplay/stage/LootTableData.h"

#include "engine/core/Random.h"

void Engine::FieldCodec<Rollshot::Stage::LootTableItemData>::Read(
    const Json& v, Rollshot::Stage::LootTableItemData& out, ReadContext& ctx) {
    static const FieldList fields = FieldsOf<Rollshot::Stage::LootTableItemData>();
    ReadFields(fields, &out, v, ctx, "LootTableItemData");
    if (out.weight < 0) {
        ReadContext::PathScope scope(ctx, "weight");
        ctx.Fail("a weight must not be negative");
    }
}

namespace Rollshot::Stage {

std::vector<int>& LootTableData::LootCandidates() {
    static std::vector<int> candidates = [] {
        std::vector<int> v;
        v.reserve(16);
        return v;
    }();
    return candidates;
}

const LootData* LootTableData::Drop(const LootTableData& lootTableData, bool guaranteed) {
    return Drop(lootTableData, guaranteed, Engine::Random::Instance());
}

const LootData* LootTableData::Drop(const LootTableData& lootTableData, bool guaranteed,
                                    Engine::Random& random) {
    std::vector<int>& candidates = LootCandidates();
    candidates.clear();
    long long total = 0;
    const auto& items = lootTableData.items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!guaranteed || items[i].lootData.lootType) {
            candidates.push_back(static_cast<int>(i));
            total += items[i].weight;
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // r in [0, total): candidate k owns the values from the weights before it up to, not
    // including, that sum plus its own weight, so each wins exactly `weight` of the values.
    long long r = total > 0 ? random.Range(static_cast<int>(total)) : 0;
    long long running = 0;
    for (int index : candidates) {
        running += items[static_cast<size_t>(index)].weight;
        if (r < running) {
            return &items[static_cast<size_t>(index)].lootData;
        }
    }
    // Every candidate weighs 0.
    return &items[static_cast<size_t>(candidates.front())].lootData;
}

}  // namespace Rollshot::Stage
