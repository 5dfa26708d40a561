#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "src/composition/InjectFieldInfo.h"

namespace Rollshot::Composition {

template <typename C>
class InjectionTable;

// A class's own table (one inherited from a base is found through InheritsInjections).
template <typename C>
concept HasInjectionTable = requires(InjectionTable<C>& table) {
    C::DeclareInjections(table);
};

namespace Detail {
template <typename X>
X TableClassOf(void (*)(InjectionTable<X>&));
}  // namespace Detail

// A class without a table of its own whose base has one: it is injected like that base.
template <typename C>
concept InheritsInjections = !HasInjectionTable<C> && requires {
    Detail::TableClassOf(&C::DeclareInjections);
};

template <typename C>
void BuildInjectionTable(std::vector<InjectFieldInfo>& out);

// The injected fields of a class, declared once next to it (public, so that the injector finds
// it; the fields themselves stay private):
//   static void DeclareInjections(InjectionTable<HudView>& t) {
//       t.Field(&HudView::_playerModel);
//       t.Field(&HudView::_mainCamera, "MainCamera");
//       t.Base<UIScreen>();
//   }
// Fields are pointers; the requested type is the pointee. The class's own fields come first, then
// the base's (whatever the order of the calls), which is the order in which they are filled.
template <typename C>
class InjectionTable {
public:
    InjectionTable(std::vector<InjectFieldInfo>& own, std::vector<InjectFieldInfo>& bases)
        : _own(own), _bases(bases) {}

    template <typename T>
    InjectionTable& Field(T* C::*member, std::string id = {}) {
        using Requested = std::remove_cv_t<T>;
        _own.push_back(InjectFieldInfo{FieldInfo{Engine::TypeKey::Of<Requested>(),
                                                 [member](void* object, void* value) {
                                                     static_cast<C*>(object)->*member =
                                                         static_cast<T*>(value);
                                                 }},
                                       InjectAttribute{std::move(id)}});
        return *this;
    }

    template <typename B>
    InjectionTable& Base() {
        static_assert(std::is_base_of_v<B, C> && !std::is_same_v<B, C>);
        std::vector<InjectFieldInfo> fields;
        BuildInjectionTable<B>(fields);
        for (auto& f : fields) {
            _bases.push_back(InjectFieldInfo{
                FieldInfo{f.FieldInfo.FieldType,
                          [set = std::move(f.FieldInfo.SetValue)](void* object, void* value) {
                              set(static_cast<B*>(static_cast<C*>(object)), value);
                          }},
                std::move(f.InjectAttribute)});
        }
        return *this;
    }

private:
    std::vector<InjectFieldInfo>& _own;
    std::vector<InjectFieldInfo>& _bases;
};

// Appends the injection points of C (its own, then its bases') to `out`.
template <typename C>
void BuildInjectionTable(std::vector<InjectFieldInfo>& out) {
    if constexpr (HasInjectionTable<C>) {
        std::vector<InjectFieldInfo> bases;
        InjectionTable<C> table(out, bases);
        C::DeclareInjections(table);
        for (auto& f : bases) {
            out.push_back(std::move(f));
        }
    } else if constexpr (InheritsInjections<C>) {
        using B = decltype(Detail::TableClassOf(&C::DeclareInjections));
        std::vector<InjectFieldInfo> own;
        std::vector<InjectFieldInfo> bases;
        InjectionTable<C>(own, bases).template Base<B>();
        for (auto& f : bases) {
            out.push_back(std::move(f));
        }
    }
}

}  // namespace Rollshot::Composition
