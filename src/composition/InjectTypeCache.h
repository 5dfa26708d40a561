#pragma once

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeKey.h"
#include "src/composition/InjectFieldInfo.h"

namespace Rollshot::Composition {

// The injection points of each concrete class, worked out once and then served from here.
class InjectTypeCache {
public:
    // The points of `type` and its bases, its own first; none for a class that was never
    // registered.
    std::span<const InjectFieldInfo> GetInjectFieldInfos(Engine::TypeKey type);

private:
    std::vector<InjectFieldInfo> fieldInfoBuffer;
    // Stable addresses: pending injections refer to the entries.
    std::unordered_map<Engine::TypeKey, std::unique_ptr<const std::vector<InjectFieldInfo>>>
        fieldInfoCache;
};

}  // namespace Rollshot::Composition
