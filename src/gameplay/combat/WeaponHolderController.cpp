#include "src/gameplay/combat/WeaponHolderController.h"

#include "engine/core/SceneObject.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/Units.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/combat/WeaponInfo.h"

namespace Rollshot::Combat {

void WeaponHolderController::DeclareFields(Engine::FieldTable<WeaponHolderController>& f) {
    f.Field("weaponController", &WeaponHolderController::weaponController);
}

void WeaponHolderController::OnCreate() {
    _transform = &GetTransform();
    _unitAttack = RootOf(GetSceneObject()).GetComponent<IUnitAttack>();
    if (weaponController) {
        WeaponInfo info;
        info.Owner = &GetSceneObject();
        info.Team = TeamData::Enemy;
        info.UnitAttack = _unitAttack;
        weaponController->Initialize(info);
    }
}

}  // namespace Rollshot::Combat
