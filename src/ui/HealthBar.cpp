/*
 * Builds a row of hearts once and updates it whenever the hero is damaged or revived. OnReady and
 * Start both lead to Build, whose guard lets the work happen a single time; the event handlers
 * then call Refresh, which compares current health with each heart's index. The number of hearts
 * is fixed when the row is built.
 */
#include "src/ui/HealthBar.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/ui/HeartIcon.h"

namespace Rollshot::UI {

void HealthBar::DeclareFields(Engine::FieldTable<HealthBar>& f) {
    f.Field("heart", &HealthBar::heart);
    f.Field("container", &HealthBar::container);
}

void HealthBar::DeclareInjections(Rollshot::Composition::InjectionTable<HealthBar>& t) {
    t.Field(&HealthBar::_heroController);
}

void HealthBar::OnReady() {
    _ready = true;
    Build();
}

void HealthBar::Start() {
    _started = true;
    Build();
}

void HealthBar::Build() {
    // Needs both its first frame and the hero, in whichever order they come.
    if (_built || !_ready || !_started || !_heroController || !container || !heart) {
        return;
    }
    _built = true;
    _onDamaged = _heroController->OnDamaged.Subscribe([this] { Refresh(); });
    _onRevived = _heroController->OnRevived.Subscribe([this] { Refresh(); });

    _hearts.clear();
    // Going backwards keeps the remaining indices valid even if a child leaves the container at
    // once.
    for (int i = container->ChildCount() - 1; i >= 0; --i) {
        Engine::SceneObject& placeholder = container->GetChild(i)->GetSceneObject();
        placeholder.SetActive(false);
        Engine::Runtime::Instance().Destroy(placeholder);
    }
    float maxHp = _heroController->MaxHp();
    for (int i = 0; static_cast<float>(i) < maxHp; ++i) {
        HeartIcon& icon = Engine::Runtime::Instance().Instantiate(*heart, container);
        icon.GetSceneObject().SetActive(true);
        icon.SetIsFilled(true);
        _hearts.push_back(&icon);
    }
}

void HealthBar::Refresh() {
    float hp = _heroController->Hp();
    for (size_t i = 0; i < _hearts.size(); ++i) {
        // With 1.5 health, hearts 0 and 1 are filled and heart 2 is empty; at zero all are empty.
        _hearts[i]->SetIsFilled(static_cast<float>(i) < hp);
    }
}

}  // namespace Rollshot::UI
