#pragma once

#include "engine/core/Event.h"
#include "src/data/CurrencyModel.h"

namespace Rollshot::Combat {

class HeroData;

// The hero's live numbers in a stage, and the run's own coin purse.
class HeroInfo {
public:
    HeroInfo() = default;
    HeroInfo(const HeroInfo&) = delete;
    HeroInfo& operator=(const HeroInfo&) = delete;

    Engine::Event<> OnHpChanged;
    Engine::Event<> OnDamaged;
    Engine::Event<> OnDead;

    float Hp() const { return _hp; }
    void SetHp(float hp) { _hp = hp; }
    float AttackPower() const { return _attackPower; }
    void SetAttackPower(float attackPower) { _attackPower = attackPower; }
    const Rollshot::Combat::HeroData* HeroData() const { return _heroData; }
    void SetHeroData(const Rollshot::Combat::HeroData* heroData) { _heroData = heroData; }
    Rollshot::Data::CurrencyModel& CurrencyModel() { return _currencyModel; }
    int Level() const { return _level; }

    float MaxHp() const;
    float Defense() const { return 0; }
    float AttackSpeed() const { return 1; }

    void Initialize(const Rollshot::Combat::HeroData& heroData, int level);
    // Health moves within 0..MaxHp; a negative delta is damage.
    void ChangeHp(float delta);

private:
    float _hp = 0;
    float _attackPower = 0;
    const Rollshot::Combat::HeroData* _heroData = nullptr;
    Rollshot::Data::CurrencyModel _currencyModel;
    int _level = 0;
};

// Carries nothing: creating a hero needs no record of its own.
struct HeroCreationInfo {};

}  // namespace Rollshot::Combat
