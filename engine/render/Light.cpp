/*
 * Declares the fields of lights and lighting settings, and keeps both registered with the
 * RenderWorld while they are enabled. Each OnEnable adds the object by reference and its OnDisable
 * takes the same one out.
 */
#include "engine/render/Light.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderWorld.h"

namespace Engine {

void Light::DeclareFields(FieldTable<Light>& f) {
    // "type" names the component in content, so the kind of light goes by another name.
    f.Field("lightType", &Light::type);
    f.Field("color", &Light::color);
    f.Field("intensity", &Light::intensity);
    f.Field("range", &Light::range);
}

Vec3 Light::Direction() const {
    // Read from the transform on each call, so turning the object turns the light.
    return GetTransform().Forward();
}

void Light::OnEnable() {
    RenderWorld::Instance().Add(*this);
}

void Light::OnDisable() {
    RenderWorld::Instance().Remove(*this);
}

void RenderSettings::DeclareFields(FieldTable<RenderSettings>& f) {
    f.Field("ambientLight", &RenderSettings::ambientLight);
    f.Field("ambientIntensity", &RenderSettings::ambientIntensity);
}

void RenderSettings::OnEnable() {
    RenderWorld::Instance().Add(*this);
}

void RenderSettings::OnDisable() {
    RenderWorld::Instance().Remove(*this);
}

}  // namespace Engine
