/*
 * Holds tuning values as a data asset: the field table links a named key to a private member, and
 * code reads that member through a const reference.
 */
#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"
#include "src/gameplay/combat/IncrementalProgressionData.h"

namespace Rollshot::Composition {

// Game-wide tuning.
class GameSettingsData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<GameSettingsData>& f) {
        // Naming the private member works here because the table is declared inside the class.
        f.Field("HpMultiplier", &GameSettingsData::_hpMultiplier);
    }

    const Rollshot::Combat::IncrementalProgressionData& HpMultiplier() const {
        return _hpMultiplier;
    }

private:
    Rollshot::Combat::IncrementalProgressionData _hpMultiplier;
};

}  // namespace Rollshot::Composition
