#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/TypeKey.h"

namespace Engine {

using Json = nlohmann::json;

class SceneObject;
class Component;
class Transform;

// Authored content that cannot be read: the message names the file and the field path.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Names of an enum's values for authored content. Specialise next to the enum:
//   template <> struct Engine::EnumNames<TeamData> {
//       static constexpr std::array<std::pair<std::string_view, TeamData>, 2> values{...};
//   };
template <typename E>
struct EnumNames;

// What a field reader needs from the loader: typed reads of JSON values that fail with the field
// path, and resolution of references.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    // "@path": a data asset of (a subclass of) `type`.
    virtual DataAsset* ResolveAsset(std::string_view path, TypeKey type) = 0;
    // "@path": the root object of a template; "#a/b": an object of the template being read.
    virtual SceneObject* ResolveObject(std::string_view reference) = 0;

    [[noreturn]] void Fail(std::string_view what) const;
    std::string Path() const;

    // Scoped field path: "components[2].walkSpeed".
    class PathScope {
    public:
        PathScope(ReadContext& ctx, std::string_view member);
        PathScope(ReadContext& ctx, size_t index);
        ~PathScope();
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        ReadContext& _ctx;
        size_t _length;
    };

    bool ReadBool(const Json& v);
    // A whole number within [min, max]; anything else (a fraction, a number out of range) fails.
    long long ReadInteger(const Json& v, long long min = std::numeric_limits<long long>::min(),
                          long long max = std::numeric_limits<long long>::max());
    double ReadNumber(const Json& v);
    float ReadFloat(const Json& v);  // fails beyond the range of a float
    std::string ReadString(const Json& v);
    Vec2 ReadVec2(const Json& v);
    Vec3 ReadVec3(const Json& v);
    Quat ReadQuat(const Json& v);    // Euler angles in degrees [x, y, z]
    Color ReadColor(const Json& v);  // "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1
    Curve ReadCurve(const Json& v);
    bool IsNull(const Json& v);
    bool IsString(const Json& v);
    size_t ArraySize(const Json& v);  // fails when not an array
    const Json& ArrayAt(const Json& v, size_t i);
    // Calls `member` for each member of an object (fails when not an object).
    void ForEachMember(const Json& v,
                       const std::function<void(const std::string&, const Json&)>& member);
    std::string ReadReference(const Json& v);  // a string starting with '@' or '#'

    std::string file;  // the asset file being read, for messages

protected:
    void SetPath(std::string path) { _path = std::move(path); }

private:
    std::string _path;
};

// Maps objects and components of a template to those of its copy.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    // The copy of `original` when it lies inside the copied hierarchy, else `original`.
    virtual SceneObject* Map(SceneObject* original) const = 0;
    virtual Component* Map(Component* original) const = 0;
};

// The values an authored field may take, declared next to the field; checked at load.
struct FieldLimits {
    std::optional<double> minimum;  // at least
    std::optional<double> above;    // greater than
    std::optional<double> maximum;  // at most
    std::optional<double> below;    // less than
    bool nonEmpty = false;          // a string, list, curve or map with something in it
};

struct FieldEntry {
    std::string name;
    std::function<void(void* object, const Json& value, ReadContext& ctx)> read;
    std::function<void(const void* from, void* to, const CloneMap& map)> copy;
    FieldLimits limits;
};
using FieldList = std::vector<FieldEntry>;

// Fails with the field's path when `value` lies outside `limits`.
void CheckFieldLimits(const FieldLimits& limits, const Json& value, ReadContext& ctx);

template <typename T>
struct FieldCodec;
template <typename C>
class FieldTable;

namespace Detail {
template <typename T>
struct LimitTraits {
    static constexpr bool numeric = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
    static constexpr bool sized = requires(const T& t) { t.empty(); }
    || std::is_same_v<T, Curve>;
};
template <typename T>
struct LimitTraits<std::optional<T>> : LimitTraits<T> {};
}  // namespace Detail

// One declared field; its limits follow it: f.Field("fireRate", &Weapon::fireRate).Above(0).
template <typename C, typename T>
class FieldDecl {
public:
    FieldDecl(FieldTable<C>& table, FieldEntry& entry) : _table(table), _entry(entry) {}

    FieldDecl& Min(double value) requires Detail::LimitTraits<T>::numeric {
        _entry.limits.minimum = value;
        return *this;
    }
    FieldDecl& Above(double value) requires Detail::LimitTraits<T>::numeric {
        _entry.limits.above = value;
        return *this;
    }
    FieldDecl& Max(double value) requires Detail::LimitTraits<T>::numeric {
        _entry.limits.maximum = value;
        return *this;
    }
    FieldDecl& Below(double value) requires Detail::LimitTraits<T>::numeric {
        _entry.limits.below = value;
        return *this;
    }
    FieldDecl& NonEmpty() requires Detail::LimitTraits<T>::sized {
        _entry.limits.nonEmpty = true;
        return *this;
    }

    // The next field of the same table.
    template <typename U>
    FieldDecl<C, U> Field(std::string name, U C::*member) {
        return _table.Field(std::move(name), member);
    }
    template <typename B>
    FieldTable<C>& Base() {
        return _table.template Base<B>();
    }

private:
    FieldTable<C>& _table;
    FieldEntry& _entry;
};

// A class's own table (one inherited from a base does not count: declare it and call Base<B>()).
template <typename T>
concept HasFieldTable = requires(FieldTable<T>& table) {
    T::DeclareFields(table);
};

// The authored fields of a class, declared once next to it:
//   static void DeclareFields(FieldTable<Hero>& f) { f.Field("walkSpeed", &Hero::walkSpeed); }
template <typename C>
class FieldTable {
public:
    explicit FieldTable(FieldList& list) : _list(list) {}

    template <typename T>
    FieldDecl<C, T> Field(std::string name, T C::*member) {
        _list.push_back(FieldEntry{std::move(name),
                                   [member](void* object, const Json& value, ReadContext& ctx) {
                                       FieldCodec<T>::Read(value, static_cast<C*>(object)->*member,
                                                           ctx);
                                   },
                                   [member](const void* from, void* to, const CloneMap& map) {
                                       FieldCodec<T>::Copy(static_cast<const C*>(from)->*member,
                                                           static_cast<C*>(to)->*member, map);
                                   },
                                   {}});
        return FieldDecl<C, T>(*this, _list.back());
    }

    // Adds the fields of a base class that has its own table.
    template <typename B>
    FieldTable& Base() {
        static_assert(std::is_base_of_v<B, C>);
        FieldList baseFields;
        FieldTable<B> table(baseFields);
        B::DeclareFields(table);
        for (auto& entry : baseFields) {
            _list.push_back(
                FieldEntry{entry.name,
                           [read = entry.read](void* object, const Json& value, ReadContext& ctx) {
                               read(static_cast<B*>(static_cast<C*>(object)), value, ctx);
                           },
                           [copy = entry.copy](const void* from, void* to, const CloneMap& map) {
                               copy(static_cast<const B*>(static_cast<const C*>(from)),
                                    static_cast<B*>(static_cast<C*>(to)), map);
                           },
                           entry.limits});
        }
        return *this;
    }

private:
    FieldList& _list;
};

template <typename T>
FieldList FieldsOf() {
    FieldList list;
    if constexpr (HasFieldTable<T>) {
        FieldTable<T> table(list);
        T::DeclareFields(table);
    }
    return list;
}

// Reads the members of a JSON object into `object` through its field list. Unknown members and
// members of the wrong kind fail with their path.
void ReadFields(const FieldList& fields, void* object, const Json& value, ReadContext& ctx,
                std::string_view typeName);
void CopyFields(const FieldList& fields, const void* from, void* to, const CloneMap& map);

enum class ClassKind { Component, DataAsset, Struct };

struct ClassInfo {
    TypeKey type;
    std::string name;
    ClassKind kind;
    std::function<std::unique_ptr<Object>()> create;  // components and data assets
    FieldList fields;
};

// Every class that content can name by its "type". Components register themselves on their first
// AddComponent; the game registers the rest at start-up.
class ClassRegistry {
public:
    template <typename T>
    static const ClassInfo& Register() {
        static const ClassInfo& info = Add(MakeInfo<T>());
        return info;
    }
    static const ClassInfo* Find(std::string_view name);
    static const ClassInfo* Find(TypeKey type);

private:
    template <typename T>
    static ClassInfo MakeInfo() {
        ClassKind kind = std::is_base_of_v<Component, T>   ? ClassKind::Component
                         : std::is_base_of_v<DataAsset, T> ? ClassKind::DataAsset
                                                           : ClassKind::Struct;
        std::function<std::unique_ptr<Object>()> create;
        if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T> &&
                      !std::is_abstract_v<T>) {
            create = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
        }
        return ClassInfo{TypeKey::Of<T>(), TypeKey::Of<T>().Name(), kind, std::move(create),
                         FieldsOf<T>()};
    }
    static const ClassInfo& Add(ClassInfo info);
};

// ---- codecs ----------------------------------------------------------------------------------

template <typename T>
requires std::is_arithmetic_v<T>
struct FieldCodec<T> {
    static void Read(const Json& v, T& out, ReadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            out = ctx.ReadBool(v);
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(sizeof(T) < sizeof(long long) || std::is_signed_v<T>,
                          "authored whole numbers are read as long long");
            out = static_cast<T>(
                ctx.ReadInteger(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else if constexpr (std::is_same_v<T, float>) {
            out = ctx.ReadFloat(v);
        } else {
            out = static_cast<T>(ctx.ReadNumber(v));
        }
    }
    static void Copy(const T& from, T& to, const CloneMap&) { to = from; }
};

template <typename T>
struct PlainCopy {
    static void Copy(const T& from, T& to, const CloneMap&) { to = from; }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
    static void Read(const Json& v, std::string& out, ReadContext& ctx) { out = ctx.ReadString(v); }
};
template <>
struct FieldCodec<Vec2> : PlainCopy<Vec2> {
    static void Read(const Json& v, Vec2& out, ReadContext& ctx) { out = ctx.ReadVec2(v); }
};
template <>
struct FieldCodec<Vec3> : PlainCopy<Vec3> {
    static void Read(const Json& v, Vec3& out, ReadContext& ctx) { out = ctx.ReadVec3(v); }
};
template <>
struct FieldCodec<Quat> : PlainCopy<Quat> {
    static void Read(const Json& v, Quat& out, ReadContext& ctx) { out = ctx.ReadQuat(v); }
};
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
    static void Read(const Json& v, Color& out, ReadContext& ctx) { out = ctx.ReadColor(v); }
};
template <>
struct FieldCodec<Curve> : PlainCopy<Curve> {
    static void Read(const Json& v, Curve& out, ReadContext& ctx) { out = ctx.ReadCurve(v); }
};

template <typename E>
requires std::is_enum_v<E>
struct FieldCodec<E> : PlainCopy<E> {
    static void Read(const Json& v, E& out, ReadContext& ctx) {
        if constexpr (requires { EnumNames<E>::values; }) {
            if (ctx.IsString(v)) {
                std::string name = ctx.ReadString(v);
                for (const auto& [n, value] : EnumNames<E>::values) {
                    if (n == name) {
                        out = value;
                        return;
                    }
                }
                ctx.Fail("unknown value \"" + name + "\" of " + TypeKey::Of<E>().Name());
            }
        }
        using U = std::underlying_type_t<E>;
        out = static_cast<E>(
            ctx.ReadInteger(v, std::numeric_limits<U>::min(), std::numeric_limits<U>::max()));
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& v, std::vector<T>& out, ReadContext& ctx) {
        size_t n = ctx.ArraySize(v);
        out.clear();
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            ReadContext::PathScope scope(ctx, i);
            FieldCodec<T>::Read(ctx.ArrayAt(v, i), out[i], ctx);
        }
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) {
            FieldCodec<T>::Copy(from[i], to[i], map);
        }
    }
};

template <typename T>
struct FieldCodec<std::optional<T>> {
    static void Read(const Json& v, std::optional<T>& out, ReadContext& ctx) {
        if (ctx.IsNull(v)) {
            out.reset();
            return;
        }
        out.emplace();
        FieldCodec<T>::Read(v, *out, ctx);
    }
    static void Copy(const std::optional<T>& from, std::optional<T>& to, const CloneMap& map) {
        if (!from) {
            to.reset();
            return;
        }
        to.emplace();
        FieldCodec<T>::Copy(*from, *to, map);
    }
};

template <typename T>
struct FieldCodec<std::map<std::string, T>> {
    static void Read(const Json& v, std::map<std::string, T>& out, ReadContext& ctx) {
        out.clear();
        ctx.ForEachMember(v, [&](const std::string& key, const Json& value) {
            ReadContext::PathScope scope(ctx, key);
            FieldCodec<T>::Read(value, out[key], ctx);
        });
    }
    static void Copy(const std::map<std::string, T>& from, std::map<std::string, T>& to,
                     const CloneMap& map) {
        to.clear();
        for (const auto& [key, value] : from) {
            FieldCodec<T>::Copy(value, to[key], map);
        }
    }
};

// A plain struct with its own field table, authored as a JSON object.
template <typename T>
requires(HasFieldTable<T> && !std::is_base_of_v<Object, T>) struct FieldCodec<T> {
    static const FieldList& Fields() {
        static const FieldList fields = FieldsOf<T>();
        return fields;
    }
    static void Read(const Json& v, T& out, ReadContext& ctx) {
        ReadFields(Fields(), &out, v, ctx, TypeKey::Of<T>().Name());
    }
    static void Copy(const T& from, T& to, const CloneMap& map) {
        CopyFields(Fields(), &from, &to, map);
    }
};

// References: data assets ("@path"), objects and components ("@template" or "#path/in/template").
SceneObject* ResolveObjectField(const Json& v, ReadContext& ctx);
// "#a/b" picks the first component of the object that is a `type`; "#a/b:Name" the first whose
// class is named Name, when an object carries several that fit.
Component* ResolveComponentField(const Json& v, ReadContext& ctx, TypeKey type,
                                 bool (*matches)(Component*));
Transform* TransformOf(SceneObject* object);

template <typename T>
struct FieldCodec<T*> {
    using U = std::remove_const_t<T>;
    static void Read(const Json& v, T*& out, ReadContext& ctx) {
        if (ctx.IsNull(v)) {
            out = nullptr;
            return;
        }
        if constexpr (std::is_base_of_v<DataAsset, U>) {
            std::string ref = ctx.ReadReference(v);
            if (ref[0] != '@') {
                ctx.Fail("expected an asset reference \"@path\"");
            }
            DataAsset* asset = ctx.ResolveAsset(std::string_view(ref).substr(1), TypeKey::Of<U>());
            out = dynamic_cast<U*>(asset);
            if (!out) {
                ctx.Fail("\"" + ref + "\" is not a " + TypeKey::Of<U>().Name());
            }
        } else if constexpr (std::is_same_v<U, SceneObject>) {
            out = ResolveObjectField(v, ctx);
        } else if constexpr (std::is_same_v<U, Transform>) {
            out = TransformOf(ResolveObjectField(v, ctx));
        } else {
            static_assert(std::is_base_of_v<Component, U>, "unsupported pointer field");
            Component* found = ResolveComponentField(v, ctx, TypeKey::Of<U>(), [](Component* c) {
                return dynamic_cast<U*>(c) != nullptr;
            });
            out = dynamic_cast<U*>(found);
        }
    }
    static void Copy(T* const& from, T*& to, const CloneMap& map) {
        if constexpr (std::is_base_of_v<DataAsset, U>) {
            to = from;
        } else if constexpr (std::is_same_v<U, SceneObject>) {
            to = map.Map(const_cast<U*>(from));
        } else if constexpr (std::is_same_v<U, Transform>) {
            to = from ? TransformOf(map.Map(&const_cast<U*>(from)->GetSceneObject())) : nullptr;
        } else {
            to = from ? dynamic_cast<U*>(map.Map(static_cast<Component*>(const_cast<U*>(from))))
                      : nullptr;
        }
    }
};

}  // namespace Engine
