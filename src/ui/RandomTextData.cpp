#include "src/ui/RandomTextData.h"

#include "engine/core/Random.h"

namespace Rollshot::UI {

void RandomTextData::DeclareFields(Engine::FieldTable<RandomTextData>& f) {
    f.Field("variations", &RandomTextData::variations);
    f.Field("maxIterations", &RandomTextData::maxIterations);
}

std::string RandomTextData::GetRandomText() {
    if (variations.empty()) {
        return {};
    }
    int count = static_cast<int>(variations.size());
    int index = _lastIndex;
    // A negative limit repeats the last text; before any draw there is none, so it draws.
    if (maxIterations >= 0 || index < 0 || index >= count) {
        index = Engine::Random::Instance().Range(count);
        for (int redraws = 0; index == _lastIndex && redraws < maxIterations; ++redraws) {
            index = Engine::Random::Instance().Range(count);
        }
    }
    _lastIndex = index;
    return variations[static_cast<size_t>(index)];
}

}  // namespace Rollshot::UI
