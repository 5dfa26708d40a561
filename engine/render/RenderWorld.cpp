/*
 * Finds the running engine's render world and works out its ambient light.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/Runtime.h"
#include "engine/render/Light.h"

namespace Engine {

RenderWorld& RenderWorld::Instance() {
    return Runtime::Instance().Service<RenderWorld>();
}

Color RenderWorld::AmbientLight() const {
    if (_settings.empty()) {
        return _defaultAmbient;
    }
    const RenderSettings& s = *_settings.back();
    Color c = s.ambientLight * s.ambientIntensity;
    // Alpha goes back to 1, so the intensity affects only the colour.
    c.a = 1.0f;
    return c;
}

}  // namespace Engine
