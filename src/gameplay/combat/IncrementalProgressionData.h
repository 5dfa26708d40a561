#pragma once

#include <cmath>

#include "engine/core/Reflection.h"

namespace Rollshot::Combat {

// The game's one growth formula: BaseValue × Coeff ^ factor.
struct IncrementalProgressionData {
    float BaseValue = 0;
    float Coeff = 1;

    float GetValue(float factor) const { return BaseValue * std::pow(Coeff, factor); }

    static void DeclareFields(Engine::FieldTable<IncrementalProgressionData>& f) {
        f.Field("BaseValue", &IncrementalProgressionData::BaseValue);
        f.Field("Coeff", &IncrementalProgressionData::Coeff);
    }
};

}  // namespace Rollshot::Combat
