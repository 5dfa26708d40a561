#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"

namespace Engine {
class Transform;
}
namespace Rollshot::Combat {
class HeroController;
}

namespace Rollshot::UI {

class HeartIcon;

// The hero's hearts: one per started point of maximum health (2.5 shows three), filled while the
// hero's health is above the heart's index. Built before its first frame once the hero is known;
// the container's authored placeholders are replaced.
class HealthBar : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<HealthBar>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<HealthBar>& t);

    void OnReady() override;
    void Start() override;

    const std::vector<HeartIcon*>& Hearts() const { return _hearts; }

private:
    void Build();
    void Refresh();

    Rollshot::Combat::HeroController* _heroController = nullptr;
    const HeartIcon* heart = nullptr;
    Engine::Transform* container = nullptr;
    std::vector<HeartIcon*> _hearts;

    bool _ready = false;
    bool _started = false;
    bool _built = false;
    Engine::Subscription _onDamaged;
    Engine::Subscription _onRevived;
};

}  // namespace Rollshot::UI
