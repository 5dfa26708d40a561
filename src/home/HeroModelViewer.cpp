#include "src/home/HeroModelViewer.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/FabrikSolver.h"
#include "engine/render/MeshRenderer.h"
#include "src/data/PlayerModel.h"
#include "src/gameplay/combat/HeroConfigData.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/combat/WeaponData.h"
#include "src/toolbox/TransformUtils.h"

namespace Rollshot::Home {

namespace {
// Whether `object` and everything under it only draw (meshes, the animator and the limb solvers
// that pose them), so that a copy brings no behaviour, body or collider to home.
bool OnlyDraws(const Engine::SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (!dynamic_cast<const Engine::MeshRenderer*>(component.get()) &&
            !dynamic_cast<const Engine::Animator*>(component.get()) &&
            !dynamic_cast<const Engine::FabrikSolver*>(component.get())) {
            return false;
        }
    }
    for (const auto& child : object.Children()) {
        if (!OnlyDraws(*child)) {
            return false;
        }
    }
    return true;
}

// The direct children of `from` that draw something and only draw, copied under `to`.
void CopyModels(const Engine::SceneObject& from, Engine::Transform& to) {
    for (const auto& child : from.Children()) {
        if (OnlyDraws(*child) && child->GetComponentInChildren<Engine::MeshRenderer>(true)) {
            Engine::SceneObject& copy = Engine::Runtime::Instance().Instantiate(*child, &to);
            // The arms reach for grips of the real hero, which is not here: they rest.
            std::vector<Engine::FabrikSolver*> solvers;
            copy.GetComponentsInChildren(solvers, true);
            for (Engine::FabrikSolver* solver : solvers) {
                solver->SetEnabled(false);
            }
        }
    }
}
}  // namespace

void HeroModelViewer::DeclareFields(Engine::FieldTable<HeroModelViewer>& f) {
    f.Field("heroConfigData", &HeroModelViewer::heroConfigData);
    f.Field("turnSpeed", &HeroModelViewer::turnSpeed);
}

void HeroModelViewer::DeclareInjections(Rollshot::Composition::InjectionTable<HeroModelViewer>& t) {
    t.Field(&HeroModelViewer::_playerModel);
}

void HeroModelViewer::Start() {
    if (_shown || !heroConfigData || !_playerModel) {
        return;
    }
    const auto& selected = _playerModel->PlayerSave().SelectedHero();
    if (const auto* hero = selected ? heroConfigData->GetHero(*selected) : nullptr) {
        Show(*hero);
    }
}

void HeroModelViewer::Update() {
    _angle += turnSpeed * Engine::Time::UnscaledDeltaTime();
    if (_angle >= 360) {
        _angle -= 360;
    }
    GetTransform().SetLocalEulerAngles({0, _angle, 0});
}

void HeroModelViewer::Show(const Rollshot::Combat::HeroData& hero) {
    if (_shown == &hero) {
        return;
    }
    _shown = &hero;
    Rollshot::Toolbox::TransformUtils::RemoveAllChildren(GetTransform());
    if (hero.HeroPrefab) {
        CopyModels(hero.HeroPrefab->GetSceneObject(), GetTransform());
    }
    if (hero.DefaultWeapon && hero.DefaultWeapon->WeaponPrefab) {
        CopyModels(hero.DefaultWeapon->WeaponPrefab->GetSceneObject(), GetTransform());
    }
}

}  // namespace Rollshot::Home
