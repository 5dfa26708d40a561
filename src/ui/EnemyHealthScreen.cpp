/*
 * Lends a pooled health bar to an enemy when the manager announces it and takes the bar back when
 * the enemy is destroyed. OnReady and Start may come in either order; each sets its flag and calls
 * Subscribe, which acts once both have run and the manager is present. After that the manager's
 * two events do the driving, and the map from enemy to bar links a destruction to the bar lent
 * earlier.
 */
#include "src/ui/EnemyHealthScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "src/gameplay/effects/WorldTargetPin.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/ui/HealthSliderBar.h"

namespace Rollshot::UI {

void EnemyHealthScreen::DeclareFields(Engine::FieldTable<EnemyHealthScreen>& f) {
    f.Field("healthSliderBar", &EnemyHealthScreen::healthSliderBar);
    f.Field("canvas", &EnemyHealthScreen::canvas);
}

void EnemyHealthScreen::DeclareInjections(
    Rollshot::Composition::InjectionTable<EnemyHealthScreen>& t) {
    t.Field(&EnemyHealthScreen::_enemyManager);
}

void EnemyHealthScreen::OnCreated() {
    _transform = &GetTransform();
    if (healthSliderBar) {
        // The authored bar serves only as the template for the pool, so it is hidden itself.
        healthSliderBar->GetSceneObject().SetActive(false);
    }
    if (!canvas) {
        canvas = GetComponentInParent<Engine::UI::Canvas>();
    }
}

void EnemyHealthScreen::OnReady() {
    _ready = true;
    Subscribe();
}

void EnemyHealthScreen::Start() {
    _started = true;
    Subscribe();
}

void EnemyHealthScreen::Subscribe() {
    if (_subscribed || !_ready || !_started || !_enemyManager) {
        return;
    }
    _subscribed = true;
    _onCreated = _enemyManager->OnCreated.Subscribe(
        [this](Rollshot::Stage::EnemyController& enemy, const Rollshot::Stage::EnemyData&) {
            OnEnemyCreated(enemy);
        });
    _onDestroyed = _enemyManager->OnDestroyed.Subscribe(
        [this](Rollshot::Stage::EnemyController& enemy) { OnEnemyDestroyed(enemy); });
}

void EnemyHealthScreen::OnEnemyCreated(Rollshot::Stage::EnemyController& enemy) {
    if (!healthSliderBar) {
        return;
    }
    HealthSliderBar& bar = _pool.Get(*healthSliderBar);
    // Passing false keeps the bar's local placement instead of preserving its world position under
    // the new parent.
    bar.GetTransform().SetParent(_transform, false);
    bar.Initialize(enemy);
    if (auto* pin = bar.GetComponent<Rollshot::Effects::WorldTargetPin>()) {
        // A reused bar may still be pinned to its previous enemy, so the pin is set up again each
        // time.
        pin->SetCanvas(canvas);
        pin->SetCamera(_camera);
        pin->SetTarget(&enemy.GetTransform());
    }
    _healthSliderBars[&enemy] = &bar;
}

void EnemyHealthScreen::OnEnemyDestroyed(Rollshot::Stage::EnemyController& enemy) {
    auto it = _healthSliderBars.find(&enemy);
    // An enemy that never got a bar, for instance because no template is set, is ignored.
    if (it == _healthSliderBars.end()) {
        return;
    }
    _pool.Put(*it->second);
    // The entry has to go, since a later enemy could be allocated at the same address.
    _healthSliderBars.erase(it);
}

HealthSliderBar* EnemyHealthScreen::BarOf(const Rollshot::Stage::EnemyController& enemy) const {
    auto it = _healthSliderBars.find(&enemy);
    return it == _healthSliderBars.end() ? nullptr : it->second;
}

}  // namespace Rollshot::UI
