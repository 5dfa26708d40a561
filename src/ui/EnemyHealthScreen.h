/*
 * Declares the screen that matches enemies with pooled health bars. Setup arrives in pieces
 * through injection, authored fields and the first frame, so flags record what has happened and
 * Subscribe waits for all of it. The map then holds the bars currently lent out, while the pool
 * supplies them and takes them back.
 */
#pragma once

#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"
#include "src/toolbox/PrefabPool.h"
#include "src/ui/HealthSliderBar.h"
#include "src/ui/UIScreen.h"

namespace Engine {
class Camera;
class Transform;
namespace UI {
class Canvas;
}
}  // namespace Engine
namespace Rollshot::Stage {
class EnemyController;
class EnemyData;
class EnemyManager;
}  // namespace Rollshot::Stage

namespace Rollshot::UI {

// A health bar pinned over every living enemy, from a pool of bars.
class EnemyHealthScreen : public UIScreen<>, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<EnemyHealthScreen>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<EnemyHealthScreen>& t);

    void OnReady() override;
    void Start() override;

    // The bar of `enemy`, or null.
    HealthSliderBar* BarOf(const Rollshot::Stage::EnemyController& enemy) const;
    size_t BarCount() const { return _healthSliderBars.size(); }
    // None: the pins follow the main camera.
    void SetCamera(Engine::Camera* camera) { _camera = camera; }

protected:
    void OnCreated() override;

private:
    void Subscribe();
    void OnEnemyCreated(Rollshot::Stage::EnemyController& enemy);
    void OnEnemyDestroyed(Rollshot::Stage::EnemyController& enemy);

    Rollshot::Stage::EnemyManager* _enemyManager = nullptr;
    // Read when a bar is handed out, so SetCamera has to come before the enemies it should apply
    // to.
    Engine::Camera* _camera = nullptr;
    HealthSliderBar* healthSliderBar = nullptr;
    Engine::UI::Canvas* canvas = nullptr;

    Rollshot::Toolbox::PrefabPool<HealthSliderBar> _pool;
    // The keys serve only as addresses for lookup and are not dereferenced through the map.
    std::unordered_map<const Rollshot::Stage::EnemyController*, HealthSliderBar*> _healthSliderBars;
    Engine::Transform* _transform = nullptr;

    bool _ready = false;
    bool _started = false;
    bool _subscribed = false;
    // Both handlers capture this screen by pointer, so they must not run after it is gone.
    Engine::Subscription _onCreated;
    Engine::Subscription _onDestroyed;
};

}  // namespace Rollshot::UI
