#pragma once

namespace Engine::Render {

// Makes the render components and the material asset known to content by their type names
// ("Camera", "CameraBrain", "VirtualCamera", "CameraNoise", "MeshRenderer", "Light",
// "RenderSettings", "ParticleSystem", "TrailRenderer", "MaterialAsset"). Safe to call again.
void RegisterTypes();

}  // namespace Engine::Render
