#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "src/composition/InjectionTable.h"

namespace Rollshot::Combat {
class HeroConfigData;
class HeroData;
}  // namespace Rollshot::Combat
namespace Rollshot::Data {
class PlayerModel;
}

namespace Rollshot::Home {

// The hero on show at home: copies of the hero's and its weapon's visible parts (nothing that
// moves, fights or collides) on a slowly turning stand. Shows the selected hero until told
// otherwise.
class HeroModelViewer : public Engine::Component {
public:
    const Rollshot::Combat::HeroConfigData* heroConfigData = nullptr;
    float turnSpeed = 30;  // degrees per second of real time

    static void DeclareFields(Engine::FieldTable<HeroModelViewer>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<HeroModelViewer>& t);

    void Start() override;
    void Update() override;

    void Show(const Rollshot::Combat::HeroData& hero);
    const Rollshot::Combat::HeroData* Shown() const { return _shown; }

private:
    Rollshot::Data::PlayerModel* _playerModel = nullptr;
    const Rollshot::Combat::HeroData* _shown = nullptr;
    float _angle = 0;
};

}  // namespace Rollshot::Home
