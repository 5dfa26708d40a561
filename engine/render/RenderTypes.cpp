/*
 * Enters the render components, the material asset and the solver into the class registry in one
 * call, and leaves the animation types to a function of their own.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Reflection.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/FabrikSolver.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace Engine::Render {

void RegisterTypes() {
    // Nothing here discovers classes by itself: a new type needs its own line, with its header
    // included above, before this call can register it.
    ClassRegistry::Register<Camera>();
    ClassRegistry::Register<CameraBrain>();
    ClassRegistry::Register<VirtualCamera>();
    ClassRegistry::Register<CameraNoise>();
    ClassRegistry::Register<MeshRenderer>();
    ClassRegistry::Register<Light>();
    ClassRegistry::Register<RenderSettings>();
    ClassRegistry::Register<ParticleSystem>();
    ClassRegistry::Register<TrailRenderer>();
    ClassRegistry::Register<MaterialAsset>();
    ClassRegistry::Register<FabrikSolver>();
    RegisterAnimationTypes();
}

}  // namespace Engine::Render
