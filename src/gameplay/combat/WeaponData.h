#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Combat {

class WeaponController;

// A weapon a hero can carry, and the part of its reload in which a roll is perfect.
class WeaponData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<WeaponData>& f);

    WeaponController* WeaponPrefab = nullptr;
    float StartPerfectReload = 0.3f;
    float EndPerfectReload = 0.7f;
};

}  // namespace Rollshot::Combat
