#include "src/gameplay/effects/VfxManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "src/toolbox/RoutineRunner.h"

namespace Rollshot::Effects {

void VfxManager::DeclareInjections(Rollshot::Composition::InjectionTable<VfxManager>& t) {
    t.Field(&VfxManager::_routineRunner);
}

void VfxManager::OnReady() {
    _update = _routineRunner->OnUpdate.Subscribe([this] { Update(); });
}

void VfxManager::OnUnbind() {
    _update.Reset();
}

VfxController& VfxManager::CreateInstance(const VfxController& vfxTemplate, Engine::Vec3 position) {
    VfxController& instance = _pool.Get(vfxTemplate);
    instance.GetTransform().SetPosition(position);
    instance.Play();
    _activeVfx.emplace_back(&instance);
    return instance;
}

void VfxManager::Remove(VfxController& vfxInstance) {
    auto it = std::find_if(_activeVfx.begin(), _activeVfx.end(),
                           [&](const auto& weak) { return weak.Raw() == &vfxInstance; });
    if (it != _activeVfx.end()) {
        _activeVfx.erase(it);
    }
    _pool.Put(vfxInstance);
}

void VfxManager::Update() {
    for (size_t i = _activeVfx.size(); i-- > 0;) {
        VfxController* vfx = _activeVfx[i].Get();
        if (!vfx) {
            // Destroyed by someone else (a scene unload): forget it.
            _activeVfx.erase(_activeVfx.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!vfx->ManualDestroy() && !vfx->IsAlive()) {
            Remove(*vfx);
        }
    }
}

}  // namespace Rollshot::Effects
