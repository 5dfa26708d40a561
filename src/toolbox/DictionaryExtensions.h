#pragma once

#include <stdexcept>
#include <utility>

namespace Rollshot::Toolbox {

class DictionaryExtensions {
public:
    // Adds each pair in order. A key already present throws; the pairs before it stay added.
    template <typename Dictionary, typename Pairs>
    static void AddRange(Dictionary& dict, const Pairs& pairs) {
        for (const auto& [key, value] : pairs) {
            if (!dict.emplace(key, value).second) {
                throw std::invalid_argument("An item with the same key has already been added");
            }
        }
    }
};

}  // namespace Rollshot::Toolbox
