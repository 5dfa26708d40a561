#include "src/composition/InjectTypeCache.h"

#include "src/composition/InjectableTypes.h"

namespace Rollshot::Composition {

std::span<const InjectFieldInfo> InjectTypeCache::GetInjectFieldInfos(Engine::TypeKey type) {
    if (auto it = fieldInfoCache.find(type); it != fieldInfoCache.end()) {
        return *it->second;
    }
    // A class nobody registered declares no injection points: its objects are ready at once.
    InjectableTypes::Builder builder = InjectableTypes::Find(type);
    fieldInfoBuffer.clear();
    if (builder) {
        builder(fieldInfoBuffer);
    }
    auto infos = std::make_unique<const std::vector<InjectFieldInfo>>(fieldInfoBuffer);
    const auto& stored = *fieldInfoCache.emplace(type, std::move(infos)).first->second;
    return stored;
}

}  // namespace Rollshot::Composition
