#include "src/gameplay/combat/WeaponData.h"

#include "src/gameplay/combat/WeaponController.h"

namespace Rollshot::Combat {

void WeaponData::DeclareFields(Engine::FieldTable<WeaponData>& f) {
    f.Field("WeaponPrefab", &WeaponData::WeaponPrefab);
    f.Field("StartPerfectReload", &WeaponData::StartPerfectReload);
    f.Field("EndPerfectReload", &WeaponData::EndPerfectReload);
}

}  // namespace Rollshot::Combat
