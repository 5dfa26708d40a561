#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Camera;
class VirtualCamera;
class MeshRenderer;
class Light;
class RenderSettings;
class ParticleSystem;
class TrailRenderer;

// What there is to draw: every enabled camera, renderer, light and effect of the running
// engine, in the order they were enabled. Components add themselves when enabled and remove
// themselves when disabled, so a renderer walks these lists instead of the scene tree.
class RenderWorld {
public:
    // The running engine's (a service of the runtime).
    static RenderWorld& Instance();

    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<VirtualCamera*>& VirtualCameras() const { return _virtualCameras; }
    const std::vector<MeshRenderer*>& MeshRenderers() const { return _meshRenderers; }
    const std::vector<Light*>& Lights() const { return _lights; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return _particleSystems; }
    const std::vector<TrailRenderer*>& Trails() const { return _trails; }

    // The scene's ambient light: that of the last enabled RenderSettings, else the default.
    Color AmbientLight() const;
    void SetDefaultAmbientLight(Color color) { _defaultAmbient = color; }

    // Increasing numbers, for "most recently enabled" orderings.
    uint64_t NextStamp() { return ++_stamp; }
    // Seeds for random sources that must not draw from the game's own sequence.
    uint64_t NextSeed() { return 0x9E3779B97F4A7C15ull * ++_seeds; }

    void Add(Camera& c) { _cameras.push_back(&c); }
    void Remove(Camera& c) { Erase(_cameras, &c); }
    void Add(VirtualCamera& c) { _virtualCameras.push_back(&c); }
    void Remove(VirtualCamera& c) { Erase(_virtualCameras, &c); }
    void Add(MeshRenderer& r) { _meshRenderers.push_back(&r); }
    void Remove(MeshRenderer& r) { Erase(_meshRenderers, &r); }
    void Add(Light& l) { _lights.push_back(&l); }
    void Remove(Light& l) { Erase(_lights, &l); }
    void Add(RenderSettings& s) { _settings.push_back(&s); }
    void Remove(RenderSettings& s) { Erase(_settings, &s); }
    void Add(ParticleSystem& p) { _particleSystems.push_back(&p); }
    void Remove(ParticleSystem& p) { Erase(_particleSystems, &p); }
    void Add(TrailRenderer& t) { _trails.push_back(&t); }
    void Remove(TrailRenderer& t) { Erase(_trails, &t); }

private:
    template <typename T>
    static void Erase(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) {
            list.erase(it);
        }
    }

    std::vector<Camera*> _cameras;
    std::vector<VirtualCamera*> _virtualCameras;
    std::vector<MeshRenderer*> _meshRenderers;
    std::vector<Light*> _lights;
    std::vector<RenderSettings*> _settings;
    std::vector<ParticleSystem*> _particleSystems;
    std::vector<TrailRenderer*> _trails;
    Color _defaultAmbient{0.35f, 0.37f, 0.42f, 1.0f};
    uint64_t _stamp = 0;
    uint64_t _seeds = 0;
};

}  // namespace Engine
