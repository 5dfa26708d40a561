#pragma once

#include <algorithm>
#include <vector>

namespace Rollshot::Toolbox {

class ListExtensions {
public:
    // Appends `element` unless it is null.
    template <typename T>
    static bool AddIfNotNull(std::vector<T>& list, const T& element) {
        if (element == nullptr) {
            return false;
        }
        list.push_back(element);
        return true;
    }
    // Appends `element` unless it is null or already in the list.
    template <typename T>
    static bool AddUniqueIfNotNull(std::vector<T>& list, const T& element) {
        if (element == nullptr || std::find(list.begin(), list.end(), element) != list.end()) {
            return false;
        }
        list.push_back(element);
        return true;
    }
};

}  // namespace Rollshot::Toolbox
