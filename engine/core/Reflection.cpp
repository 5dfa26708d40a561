/*
 * Turns authored JSON into typed C++ fields and keeps the table of classes that content can name.
 * ReadFields matches each JSON member to a declared field, whose reader calls back into
 * ReadContext for a checked value; the field's limits are tested afterwards. Nested PathScopes
 * build up the shared path, so a failure at any depth throws an AssetError that says where it
 * happened. References go through the context's virtual resolvers, and CopyFields later remaps
 * them through a CloneMap. The registry is separate state, guarded by its own mutex.
 */
#include "engine/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cmath>
#include <deque>
#include <limits>
#include <mutex>

#include "engine/core/SceneObject.h"

namespace Engine {

// ---- ReadContext -----------------------------------------------------------------------------

void ReadContext::Fail(std::string_view what) const {
    // Builds "file: path: what" and drops a prefix that is empty, for example "hero.json:
    // components[2].walkSpeed: expected a number".
    std::string message = file.empty() ? std::string() : file + ": ";
    if (!_path.empty()) {
        message += _path + ": ";
    }
    message += what;
    throw AssetError(message);
}

std::string ReadContext::Path() const {
    return _path;
}

// The old length is saved before the body appends, and the destructor cuts the path back to it.
// Scopes on one context must therefore end in the reverse order of their creation, which local
// variables guarantee, also when Fail throws.
ReadContext::PathScope::PathScope(ReadContext& ctx, std::string_view member)
    : _ctx(ctx), _length(ctx._path.size()) {
    if (!ctx._path.empty()) {
        ctx._path += '.';
    }
    ctx._path += member;
}

ReadContext::PathScope::PathScope(ReadContext& ctx, size_t index)
    : _ctx(ctx), _length(ctx._path.size()) {
    ctx._path += '[' + std::to_string(index) + ']';
}

ReadContext::PathScope::~PathScope() {
    _ctx._path.resize(_length);
}

bool ReadContext::ReadBool(const Json& v) {
    if (!v.is_boolean()) {
        Fail("expected true or false");
    }
    return v.get<bool>();
}

namespace {
// A number as the author would read it back: 1e+30, 0.5, 12.
std::string Shown(double value) {
    return fmt::format("{}", value);
}
}  // namespace

long long ReadContext::ReadInteger(const Json& v, long long min, long long max) {
    auto outOfRange = [&]() {
        Fail(fmt::format("expected a whole number from {} to {}, not {}", min, max, v.dump()));
    };
    long long n = 0;
    // The JSON library's is_number_integer is also true for unsigned values, so this test must
    // come first; otherwise a value above the long long maximum would be converted before it could
    // be rejected.
    if (v.is_number_unsigned()) {
        auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
            outOfRange();
        }
        n = static_cast<long long>(u);
    } else if (v.is_number_integer()) {
        n = v.get<long long>();
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        // A float with no fraction is accepted: 3.0 reads as 3, while 2.5 fails. Infinity equals
        // its own truncation, so it needs the separate finite test.
        if (!std::isfinite(d) || d != std::trunc(d)) {
            Fail("expected a whole number");
        }
        // 2^63 is the first double beyond long long; casting from outside is undefined.
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) {
            outOfRange();
        }
        n = static_cast<long long>(d);
    } else {
        Fail("expected a whole number");
    }
    // The branches above only ensure that the number fits long long; this applies the caller's
    // narrower range, which lets the integer codec cast to a small type without losing bits.
    if (n < min || n > max) {
        outOfRange();
    }
    return n;
}

double ReadContext::ReadNumber(const Json& v) {
    if (!v.is_number()) {
        Fail("expected a number");
    }
    double d = v.get<double>();
    if (!std::isfinite(d)) {
        Fail("expected a finite number");
    }
    return d;
}

float ReadContext::ReadFloat(const Json& v) {
    double d = ReadNumber(v);
    // Compared as doubles before the cast, because narrowing a value beyond the float range is
    // undefined.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail("number out of range: " + Shown(d));
    }
    return static_cast<float>(d);
}

std::string ReadContext::ReadString(const Json& v) {
    if (!v.is_string()) {
        Fail("expected a string");
    }
    return v.get<std::string>();
}

namespace {
std::vector<float> ReadFloats(ReadContext& ctx, const Json& v, size_t minCount, size_t maxCount,
                              std::string_view what) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        ctx.Fail("expected " + std::string(what));
    }
    std::vector<float> values;
    for (size_t i = 0; i < v.size(); ++i) {
        const Json& e = v[i];
        // An element of the wrong kind is reported against the whole array, with the expected
        // shape. The index joins the path only afterwards, so a number too large for a float is
        // reported against its own element.
        if (!e.is_number()) {
            ctx.Fail("expected " + std::string(what));
        }
        ReadContext::PathScope scope(ctx, i);
        values.push_back(ctx.ReadFloat(e));
    }
    return values;
}
}  // namespace

Vec2 ReadContext::ReadVec2(const Json& v) {
    auto f = ReadFloats(*this, v, 2, 2, "[x, y]");
    return {f[0], f[1]};
}

Vec3 ReadContext::ReadVec3(const Json& v) {
    auto f = ReadFloats(*this, v, 3, 3, "[x, y, z]");
    return {f[0], f[1], f[2]};
}

Quat ReadContext::ReadQuat(const Json& v) {
    auto f = ReadFloats(*this, v, 3, 3, "Euler angles [x, y, z] in degrees");
    return Quat::Euler(f[0], f[1], f[2]);
}

Color ReadContext::ReadColor(const Json& v) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Reads the two digits at `at` and at + 1 as one byte scaled to 0..1: in "#ff8000", hex(1)
        // is 255 / 255 = 1 and hex(3) is 128 / 255, about 0.502.
        auto hex = [&](size_t at) -> float {
            auto digit = [&](char c) -> int {
                if (c >= '0' && c <= '9')
                    return c - '0';
                if (c >= 'a' && c <= 'f')
                    return c - 'a' + 10;
                if (c >= 'A' && c <= 'F')
                    return c - 'A' + 10;
                Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            };
            return static_cast<float>(digit(s[at]) * 16 + digit(s[at + 1])) / 255.0f;
        };
        // The length must be settled before any digit is read: hex(7) touches index 8, which
        // exists only in the nine-character form.
        if (s.size() != 7 && s.size() != 9) {
            Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        if (s[0] != '#') {
            Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    auto f = ReadFloats(*this, v, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
    return {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

Curve ReadContext::ReadCurve(const Json& v) {
    // [[time, value], ...] for straight segments, or [{"time", "value", "in", "out"}, ...].
    if (!v.is_array()) {
        Fail("expected a curve: an array of keys");
    }
    std::vector<CurveKey> keys;
    // One "in" or "out" on any key sets this for the whole curve, and MakeLinearTangents is then
    // skipped for all keys.
    bool tangents = false;
    for (size_t i = 0; i < v.size(); ++i) {
        PathScope scope(*this, i);
        const Json& k = v[i];
        CurveKey key;
        if (k.is_array()) {
            auto f = ReadFloats(*this, k, 2, 2, "a key [time, value]");
            key.time = f[0];
            key.value = f[1];
        } else if (k.is_object()) {
            // Members may be left out; the key then keeps the defaults of CurveKey for them.
            for (auto it = k.begin(); it != k.end(); ++it) {
                PathScope member(*this, it.key());
                float value = ReadFloat(it.value());
                if (it.key() == "time") {
                    key.time = value;
                } else if (it.key() == "value") {
                    key.value = value;
                } else if (it.key() == "in") {
                    key.inTangent = value;
                    tangents = true;
                } else if (it.key() == "out") {
                    key.outTangent = value;
                    tangents = true;
                } else {
                    Fail("unknown member of a curve key");
                }
            }
        } else {
            Fail("expected a key [time, value] or {\"time\", \"value\", \"in\", \"out\"}");
        }
        // Equal times pass, so two keys may share a time to author a step; only going backwards
        // fails.
        if (!keys.empty() && key.time < keys.back().time) {
            Fail("curve keys must be in time order");
        }
        keys.push_back(key);
    }
    Curve curve(std::move(keys));
    if (!tangents) {
        curve.MakeLinearTangents();
    }
    return curve;
}

bool ReadContext::IsNull(const Json& v) {
    return v.is_null();
}
bool ReadContext::IsString(const Json& v) {
    return v.is_string();
}

size_t ReadContext::ArraySize(const Json& v) {
    if (!v.is_array()) {
        Fail("expected an array");
    }
    return v.size();
}

const Json& ReadContext::ArrayAt(const Json& v, size_t i) {
    // The index is checked by the JSON library, which throws its own exception without a field
    // path, so callers should take i from below ArraySize.
    return v.at(i);
}

void ReadContext::ForEachMember(
    const Json& v, const std::function<void(const std::string&, const Json&)>& member) {
    if (!v.is_object()) {
        Fail("expected an object");
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        member(it.key(), it.value());
    }
}

std::string ReadContext::ReadReference(const Json& v) {
    // Checks only the form of the reference. Whether the target exists is found out when it is
    // resolved.
    if (!v.is_string() || v.get<std::string>().empty() ||
        (v.get<std::string>()[0] != '@' && v.get<std::string>()[0] != '#')) {
        Fail("expected a reference \"@asset/path\" or \"#object/path\"");
    }
    return v.get<std::string>();
}

// ---- fields ----------------------------------------------------------------------------------

void ReadFields(const FieldList& fields, void* object, const Json& value, ReadContext& ctx,
                std::string_view typeName) {
    if (!value.is_object()) {
        ctx.Fail("expected an object with the fields of " + std::string(typeName));
    }
    // Walks the JSON rather than the field list, so a field that is absent from the content keeps
    // the value the object already has.
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") {
            continue;
        }
        ReadContext::PathScope scope(ctx, key);
        const FieldEntry* entry = nullptr;
        for (const auto& f : fields) {
            if (f.name == key) {
                entry = &f;
                break;
            }
        }
        if (!entry) {
            ctx.Fail(std::string(typeName) + " has no field \"" + key + "\"");
        }
        // Reading comes first so that a value of the wrong kind gets the reader's message instead
        // of a limit's. The limits look at the JSON value, not the stored one, so the field has
        // already been written when a limit fails.
        entry->read(object, it.value(), ctx);
        CheckFieldLimits(entry->limits, it.value(), ctx);
    }
}

void CheckFieldLimits(const FieldLimits& limits, const Json& value, ReadContext& ctx) {
    // Values that are not numbers skip the range tests, so null in an optional numeric field
    // passes them. The bounds differ at equality: with a limit of 0, `minimum` accepts 0 and
    // `above` rejects it.
    if (value.is_number()) {
        double d = value.get<double>();
        if (limits.minimum && !(d >= *limits.minimum)) {
            ctx.Fail("must be at least " + Shown(*limits.minimum) + ", not " + Shown(d));
        }
        if (limits.above && !(d > *limits.above)) {
            ctx.Fail("must be greater than " + Shown(*limits.above) + ", not " + Shown(d));
        }
        if (limits.maximum && !(d <= *limits.maximum)) {
            ctx.Fail("must be at most " + Shown(*limits.maximum) + ", not " + Shown(d));
        }
        if (limits.below && !(d < *limits.below)) {
            ctx.Fail("must be less than " + Shown(*limits.below) + ", not " + Shown(d));
        }
    }
    // Null counts as empty, so an optional field marked nonEmpty cannot be authored as null.
    bool empty = value.is_null() ||
                 (value.is_string() && value.get_ref<const std::string&>().empty()) ||
                 ((value.is_array() || value.is_object()) && value.empty());
    if (limits.nonEmpty && empty) {
        ctx.Fail("must not be empty");
    }
}

// Only declared fields are copied; other members of the target stay as they are. Each entry gets
// the map so that pointers into the copied hierarchy can be redirected to the copies.
void CopyFields(const FieldList& fields, const void* from, void* to, const CloneMap& map) {
    for (const auto& f : fields) {
        f.copy(from, to, map);
    }
}

SceneObject* ResolveObjectField(const Json& v, ReadContext& ctx) {
    std::string ref = ctx.ReadReference(v);
    SceneObject* object = ctx.ResolveObject(ref);
    // A failed lookup becomes an error here, so callers get a non-null object.
    if (!object) {
        ctx.Fail("no object \"" + ref + "\"");
    }
    return object;
}

Component* ResolveComponentField(const Json& v, ReadContext& ctx, TypeKey type,
                                 bool (*matches)(Component*)) {
    std::string ref = ctx.ReadReference(v);
    std::string className;
    // Splits at the first colon: "#body/gun:Laser" gives the class name "Laser" and leaves
    // "#body/gun" to resolve. The name has to be taken before ref is shortened.
    if (size_t colon = ref.find(':'); colon != std::string::npos) {
        className = ref.substr(colon + 1);
        ref.resize(colon);
    }
    SceneObject* object = ctx.ResolveObject(ref);
    if (!object) {
        ctx.Fail("no object \"" + ref + "\"");
    }
    for (const auto& c : object->Components()) {
        // The type test accepts subclasses, but a class name must equal that of the component's
        // actual class. With several candidates, the first in Components() order wins.
        if (matches(c.get()) && (className.empty() || TypeKey::OfObject(*c).Name() == className)) {
            return c.get();
        }
    }
    // When a Weapon is wanted, "#gun" fails with "has no Weapon" and "#gun:Laser" with "has no
    // Laser that is a Weapon".
    ctx.Fail("\"" + ref + "\" has no " + (className.empty() ? type.Name() : className) +
             (className.empty() || className == type.Name() ? "" : " that is a " + type.Name()));
}

// Null passes through. The body lives here because the header only forward-declares SceneObject.
Transform* TransformOf(SceneObject* object) {
    return object ? &object->GetTransform() : nullptr;
}

// ---- registry --------------------------------------------------------------------------------

namespace {
struct Registry {
    std::mutex mutex;
    // A deque leaves its elements in place when it grows at the end. Both maps and the callers of
    // Add and Find hold pointers or references into it, which a vector would invalidate.
    std::deque<ClassInfo> infos;
    std::unordered_map<std::string, const ClassInfo*> byName;
    std::unordered_map<TypeKey, const ClassInfo*> byType;
};
Registry& TheRegistry() {
    // Built on first use, so classes can register during static initialisation regardless of the
    // order of source files.
    static Registry registry;
    return registry;
}
}  // namespace

const ClassInfo& ClassRegistry::Add(ClassInfo info) {
    if (info.kind != ClassKind::Struct) {
        for (const auto& field : info.fields) {
            if (field.name == "type") {
                // Content could never set it: "type" names the class of a component or asset.
                throw std::logic_error(info.name + " declares an authored field named \"type\"");
            }
        }
    }
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Registering a type again returns the stored entry and drops the new one.
    if (auto it = r.byType.find(info.type); it != r.byType.end()) {
        return *it->second;
    }
    r.infos.push_back(std::move(info));
    const ClassInfo* stored = &r.infos.back();
    // The key comes from the stored entry, since info has been moved from. emplace does not
    // overwrite: if two types share a name, the first keeps it and the second is found only by
    // type.
    r.byName.emplace(stored->name, stored);
    r.byType.emplace(stored->type, stored);
    return *stored;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::Find(TypeKey type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(type);
    // The pointer stays usable after the lock is released, because entries are not removed or
    // changed once added.
    return it == r.byType.end() ? nullptr : it->second;
}

}  // namespace Engine
