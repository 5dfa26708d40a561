#include "src/gameplay/combat/HeroInfo.h"

#include <algorithm>

#include "src/gameplay/combat/HeroData.h"

namespace Rollshot::Combat {

float HeroInfo::MaxHp() const {
    return _heroData ? _heroData->BaseHp : 0.0f;
}

void HeroInfo::Initialize(const Rollshot::Combat::HeroData& heroData, int level) {
    _heroData = &heroData;
    _level = level;
    _hp = heroData.BaseHp;
    _attackPower = heroData.GetAttackPower(level);
}

void HeroInfo::ChangeHp(float delta) {
    _hp = std::clamp(_hp + delta, 0.0f, std::max(MaxHp(), 0.0f));
    OnHpChanged.Raise();
    if (delta < 0) {
        OnDamaged.Raise();
    }
    if (_hp <= 0) {
        _hp = 0;
        OnDead.Raise();
    }
}

}  // namespace Rollshot::Combat
