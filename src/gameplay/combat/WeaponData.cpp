#include "src/gameplay/combat/WeaponData.h"

#include "src/gameplay/combat/WeaponController.h"

namespace Rollshot::Combat {

void WeaponData::DeclareFields(Engine::FieldTable<WeaponData>& f) {
    f.Field("WeaponPrefab", &WeaponData::WeaponPrefab);
    // Fractions of the reload still to run.
    f.Field("StartPerfectReload", &WeaponData::StartPerfectReload).Min(0).Max(1);
    f.Field("EndPerfectReload", &WeaponData::EndPerfectReload).Min(0).Max(1);
}

}  // namespace Rollshot::Combat
