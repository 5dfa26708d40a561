/*
 * Gives access to a material's colours and numbers by name. A few built-in colour names lead to
 * dedicated fields, and other names go to maps that grow when a new name is set.
 */
#include "engine/render/Material.h"

namespace Engine {

void Material::DeclareFields(FieldTable<Material>& f) {
    f.Field("color", &Material::color);
    f.Field("emissionColor", &Material::emissionColor);
    f.Field("renderMode", &Material::renderMode);
    f.Field("colors", &Material::colors);
    f.Field("floats", &Material::floats);
}

void Material::SetColor(std::string_view name, Color value) {
    // Both names share one field, so a value set under either is read back under the other.
    if (name == ColorProperty || name == BaseColorProperty) {
        color = value;
    } else if (name == EmissionColorProperty) {
        emissionColor = value;
    } else if (auto it = colors.find(name); it != colors.end()) {
        it->second = value;
    } else {
        // The string key is built only when the name is new; lookups work on the view.
        colors.emplace(std::string(name), value);
    }
}

Color Material::GetColor(std::string_view name) const {
    if (name == ColorProperty || name == BaseColorProperty) {
        return color;
    }
    if (name == EmissionColorProperty) {
        return emissionColor;
    }
    auto it = colors.find(name);
    // An unknown name reads as the clear colour; HasColor tells that apart from a stored clear
    // one.
    return it != colors.end() ? it->second : Color::Clear();
}

bool Material::HasColor(std::string_view name) const {
    return name == ColorProperty || name == BaseColorProperty || name == EmissionColorProperty ||
           colors.find(name) != colors.end();
}

void Material::SetFloat(std::string_view name, float value) {
    if (auto it = floats.find(name); it != floats.end()) {
        it->second = value;
    } else {
        floats.emplace(std::string(name), value);
    }
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats.find(name);
    return it != floats.end() ? it->second : 0.0f;
}

bool Material::HasFloat(std::string_view name) const {
    return floats.find(name) != floats.end();
}

bool Material::IsBlended() const {
    // An alpha below 1 is enough: an Opaque material with alpha 0.5 counts as blended.
    return renderMode != RenderMode::Opaque || color.a < 1.0f;
}

}  // namespace Engine
