#pragma once

#include <typeinfo>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/IUnbind.h"
#include "src/composition/InjectionTable.h"
#include "src/gameplay/effects/VfxController.h"
#include "src/toolbox/PrefabPool.h"

namespace Rollshot::Toolbox {
class RoutineRunner;
}

namespace Rollshot::Effects {

// Pooled particle effects of the gameplay scene: created at a point, played, and returned to the
// pool once all their particles have died (unless their owner returns them itself).
class VfxManager : public Rollshot::Composition::IInjectionReady,
                   public Rollshot::Composition::IUnbind {
public:
    static void DeclareInjections(Rollshot::Composition::InjectionTable<VfxManager>& t);

    VfxManager() = default;
    VfxManager(const VfxManager&) = delete;
    VfxManager& operator=(const VfxManager&) = delete;

    void OnReady() override;
    void OnUnbind() override;

    // An instance of `vfxTemplate` at `position`, playing. T is VfxController or a subclass; a
    // template whose instance is not a T throws std::bad_cast.
    template <typename T>
    T& Create(const T& vfxTemplate, Engine::Vec3 position) {
        VfxController& instance = CreateInstance(vfxTemplate, position);
        return dynamic_cast<T&>(instance);
    }
    // Back to the pool (deactivated).
    void Remove(VfxController& vfxInstance);

    // The effects handed out and not returned yet (entries of destroyed effects read null).
    const std::vector<Engine::Weak<VfxController>>& ActiveVfx() const { return _activeVfx; }
    int ActiveCount() const { return static_cast<int>(_activeVfx.size()); }

private:
    VfxController& CreateInstance(const VfxController& vfxTemplate, Engine::Vec3 position);
    void Update();

    Rollshot::Toolbox::RoutineRunner* _routineRunner = nullptr;
    Rollshot::Toolbox::PrefabPool<VfxController> _pool;
    std::vector<Engine::Weak<VfxController>> _activeVfx;
    Engine::Subscription _update;
};

}  // namespace Rollshot::Effects
