#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace Engine {

// Named properties keep a map that looks names up without making strings.
template <typename T>
struct FieldCodec<std::map<std::string, T, std::less<>>> {
    using Map = std::map<std::string, T, std::less<>>;
    static void Read(const Json& v, Map& out, ReadContext& ctx) {
        out.clear();
        ctx.ForEachMember(v, [&](const std::string& key, const Json& value) {
            ReadContext::PathScope scope(ctx, key);
            FieldCodec<T>::Read(value, out[key], ctx);
        });
    }
    static void Copy(const Map& from, Map& to, const CloneMap&) { to = from; }
};

// How a surface meets what is behind it. Alpha: blended by the colour's alpha, drawn after the
// opaque ones; Additive: added on top (glows).
enum class RenderMode { Opaque, Transparent, Additive };

// The look of a surface: a base colour lit by the scene's lights, an emission colour added
// unlit, and any other named colours and numbers the game animates. Properties are addressed by
// the shader names "_Color" (also "_BaseColor") and "_EmissionColor"; other names are kept as
// given. A material is a value: every renderer owns its own copy.
class Material {
public:
    static constexpr std::string_view ColorProperty = "_Color";
    static constexpr std::string_view BaseColorProperty = "_BaseColor";
    static constexpr std::string_view EmissionColorProperty = "_EmissionColor";

    Color color = Color::White();
    Color emissionColor = Color::Black();
    RenderMode renderMode = RenderMode::Opaque;

    static void DeclareFields(FieldTable<Material>& f);

    void SetColor(std::string_view name, Color value);
    // Clear (0, 0, 0, 0) for a colour the material does not have.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // 0 for a number the material does not have.
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;

    // Drawn with blending (a transparent mode, or an opaque one whose alpha is below 1).
    bool IsBlended() const;

    bool operator==(const Material& other) const = default;

private:
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
};

// A material authored once and shared by reference ("@materials/hero"); renderers copy it.
class MaterialAsset : public DataAsset, public Material {
public:
    static void DeclareFields(FieldTable<MaterialAsset>& f) { f.Base<Material>(); }
};

}  // namespace Engine

template <>
struct Engine::EnumNames<Engine::RenderMode> {
    static constexpr std::array<std::pair<std::string_view, Engine::RenderMode>, 3> values{{
        {"Opaque", Engine::RenderMode::Opaque},
        {"Transparent", Engine::RenderMode::Transparent},
        {"Additive", Engine::RenderMode::Additive},
    }};
};
