#pragma once

namespace Rollshot::Toolbox {

class KeyValuePairExtensions {
public:
    // Splits a pair (structured bindings do the same: auto [key, value] = pair).
    template <typename Pair, typename K, typename V>
    static void Deconstruct(const Pair& pair, K& key, V& value) {
        key = pair.first;
        value = pair.second;
    }
};

}  // namespace Rollshot::Toolbox
