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

// The direct children of `from` that draw something and only draw, copied under `to`. The arms
// of the hero reach for grips on its aim, which is not copied: each solver gets a stand-in of
// its grip under `to`, where the aim would hold it, so the hands close on the weapon's copy.
void CopyModels(const Engine::SceneObject& from, Engine::Transform& to) {
    Engine::Runtime& runtime = Engine::Runtime::Instance();
    for (const auto& child : from.Children()) {
        if (!OnlyDraws(*child) || !child->GetComponentInChildren<Engine::MeshRenderer>(true)) {
            continue;
        }
        Engine::SceneObject& copy = runtime.Instantiate(*child, &to);
        std::vector<Engine::FabrikSolver*> originals;
        std::vector<Engine::FabrikSolver*> solvers;
        child->GetComponentsInChildren(originals, true);
        copy.GetComponentsInChildren(solvers, true);
        for (size_t i = 0; i < solvers.size(); ++i) {
            Engine::SceneObject* grip = i < originals.size() ? originals[i]->target : nullptr;
            if (!grip) {
                solvers[i]->SetEnabled(false);
                continue;
            }
            Engine::SceneObject& standIn = runtime.CreateObject(grip->Name());
            standIn.GetTransform().SetParent(&to, false);
            standIn.GetTransform().SetLocalPosition(
                from.GetTransform().InverseTransformPoint(grip->GetTransform().Position()));
            solvers[i]->target = &standIn;
        }
    }
}

// The weapon's visible parts where the hero holds it: at the weapon's own offset from the aim,
// which stands at the hero's feet. Copied at the stand's centre instead, a bow hung from its grip
// through the plinth.
void CopyWeaponModels(const Engine::SceneObject& weapon, Engine::Transform& to) {
    Engine::SceneObject& holder = Engine::Runtime::Instance().CreateObject(weapon.Name());
    Engine::Transform& held = holder.GetTransform();
    held.SetParent(&to, false);
    held.SetLocalPosition(weapon.GetTransform().LocalPosition());
    held.SetLocalRotation(weapon.GetTransform().LocalRotation());
    held.SetLocalScale(weapon.GetTransform().LocalScale());
    CopyModels(weapon, held);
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
        CopyWeaponModels(hero.DefaultWeapon->WeaponPrefab->GetSceneObject(), GetTransform());
    }
}

}  // namespace Rollshot::Home
