#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Combat {

class IUnitAttack;
class WeaponController;

// Puts an enemy's weapon in its hands: at creation the weapon fires for the enemy team, with the
// attack power of the unit at the root of the holder's hierarchy.
class WeaponHolderController : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<WeaponHolderController>& f);

    Rollshot::Combat::WeaponController* WeaponController() const { return weaponController; }

    void OnCreate() override;

private:
    Rollshot::Combat::WeaponController* weaponController = nullptr;
    Engine::Transform* _transform = nullptr;
    IUnitAttack* _unitAttack = nullptr;
};

}  // namespace Rollshot::Combat
