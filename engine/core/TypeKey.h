#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Engine {

// Identity of a class or interface, usable as a map key. Names are short (no namespace), the way
// messages show them.
class TypeKey {
public:
    template <typename T>
    static TypeKey Of() {
        return TypeKey(typeid(T));
    }
    // The most derived class of a polymorphic object.
    template <typename T>
    static TypeKey OfObject(const T& object) {
        return TypeKey(typeid(object));
    }

    explicit TypeKey(const std::type_info& info) : _index(info) {}

    const std::string& Name() const;  // "HeroController"
    std::string FullName() const;     // "Rollshot::Combat::HeroController"
    std::type_index Index() const { return _index; }

    bool operator==(const TypeKey& other) const { return _index == other._index; }
    bool operator<(const TypeKey& other) const { return _index < other._index; }

private:
    std::type_index _index;
};

// The short name of a class, without namespaces or template arguments' namespaces.
std::string ShortTypeName(std::string_view fullName);

}  // namespace Engine

template <>
struct std::hash<Engine::TypeKey> {
    size_t operator()(const Engine::TypeKey& key) const noexcept {
        return std::hash<std::type_index>()(key.Index());
    }
};
