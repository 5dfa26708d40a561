#pragma once

#include <any>

#include "engine/core/Event.h"

namespace Rollshot::Combat {

// Hit points of a unit. ApplyDamage takes a DamageInfo (see DamageInfo::FromParameters); any
// other value throws std::bad_any_cast.
class IUnitHp {
public:
    virtual ~IUnitHp() = default;
    virtual Engine::Event<>& OnHpChanged() = 0;
    virtual float Hp() const = 0;
    virtual float MaxHp() const = 0;
    virtual void ApplyDamage(const std::any& parameters) = 0;
    virtual bool CanGetHit() const = 0;
};

}  // namespace Rollshot::Combat
