#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Rollshot::UI {

// Variations of a text, drawn at random, avoiding the previous draw up to `maxIterations`
// redraws.
class RandomTextData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<RandomTextData>& f);

    std::string GetRandomText();

    std::vector<std::string> variations;
    int maxIterations = 3;

private:
    int _lastIndex = -1;
};

}  // namespace Rollshot::UI
