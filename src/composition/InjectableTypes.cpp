/*
 * Keeps one process-wide map from a class to the function that lists its injection points, with a
 * mutex held around each access.
 */
#include "src/composition/InjectableTypes.h"

#include <mutex>
#include <unordered_map>

namespace Rollshot::Composition {
namespace {
struct Types {
    std::mutex mutex;
    std::unordered_map<Engine::TypeKey, InjectableTypes::Builder> builders;
};
// Built on first use, so a registration made during static initialisation finds the map ready.
Types& TheTypes() {
    static Types types;
    return types;
}
}  // namespace

void InjectableTypes::Add(Engine::TypeKey type, Builder builder) {
    Types& t = TheTypes();
    std::lock_guard lock(t.mutex);
    // emplace keeps the first builder when a type is added again.
    t.builders.emplace(type, builder);
}

InjectableTypes::Builder InjectableTypes::Find(Engine::TypeKey type) {
    Types& t = TheTypes();
    std::lock_guard lock(t.mutex);
    auto it = t.builders.find(type);
    return it == t.builders.end() ? nullptr : it->second;
}

}  // namespace Rollshot::Composition
