/*
 * Turns a type's runtime name into readable text: the ABI name is demangled, stripped of its
 * namespaces and cached per type for later calls.
 */
#include "engine/core/TypeKey.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Engine {

std::string TypeKey::FullName() const {
    int status = 0;
    // The demangler returns a malloc'ed buffer, so it must be released with free, not delete. If
    // demangling fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(_index.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(_index.name());
}

const std::string& TypeKey::Name() const {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> names;
    // The lock covers lookup and insertion. The returned reference outlives it because entries are
    // not erased and map nodes stay put on a rehash.
    std::lock_guard lock(mutex);
    auto it = names.find(_index);
    if (it == names.end()) {
        it = names.emplace(_index, ShortTypeName(FullName())).first;
    }
    return it->second;
}

std::string ShortTypeName(std::string_view full) {
    std::string cleaned(full);
    const std::string anonymous = "(anonymous namespace)::";
    // This must go first: the space inside the marker would otherwise start a new segment and
    // leave "(anonymous " behind.
    for (size_t at; (at = cleaned.find(anonymous)) != std::string::npos;) {
        cleaned.erase(at, anonymous.size());
    }
    std::string_view fullName = cleaned;
    // Drop every "Namespace::" prefix, also inside template arguments.
    std::string result;
    size_t segmentStart = 0;
    for (size_t i = 0; i < fullName.size(); ++i) {
        char c = fullName[i];
        if (c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
            // Cuts back to where the current name began. For "A::B<C::D>", "A" is dropped, "<"
            // starts a new segment, "C" is dropped, and "B<D>" remains.
            result.resize(segmentStart);
            ++i;
            continue;
        }
        result.push_back(c);
        if (c == '<' || c == ',' || c == ' ' || c == '>') {
            segmentStart = result.size();
        }
    }
    return result;
}

}  // namespace Engine
