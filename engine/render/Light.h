#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace Engine {

// Directional: parallel rays along the transform's forward (a sun). Point: from the object's
// position, fading to nothing at `range`.
enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights

    static void DeclareFields(FieldTable<Light>& f);

    // The way the light travels (directional lights).
    Vec3 Direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

// Scene-wide lighting settings: the ambient light every surface receives. The last enabled one
// counts.
class RenderSettings : public Component {
public:
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    float ambientIntensity = 1.0f;

    static void DeclareFields(FieldTable<RenderSettings>& f);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine

template <>
struct Engine::EnumNames<Engine::LightType> {
    static constexpr std::array<std::pair<std::string_view, Engine::LightType>, 2> values{{
        {"Directional", Engine::LightType::Directional},
        {"Point", Engine::LightType::Point},
    }};
};
