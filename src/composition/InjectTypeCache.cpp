#include "src/composition/InjectTypeCache.h"

#include "src/composition/InjectableTypes.h"
#include "src/composition/InjectionException.h"

namespace Rollshot::Composition {

std::span<const InjectFieldInfo> InjectTypeCache::GetInjectFieldInfos(Engine::TypeKey type) {
    if (auto it = fieldInfoCache.find(type); it != fieldInfoCache.end()) {
        return *it->second;
    }
    InjectableTypes::Builder builder = InjectableTypes::Find(type);
    if (!builder) {
        throw InjectionException("Class " + type.Name() + " is not registered for injection");
    }
    fieldInfoBuffer.clear();
    builder(fieldInfoBuffer);
    auto infos = std::make_unique<const std::vector<InjectFieldInfo>>(fieldInfoBuffer);
    const auto& stored = *fieldInfoCache.emplace(type, std::move(infos)).first->second;
    return stored;
}

}  // namespace Rollshot::Composition
