#pragma once

#include <string_view>

#include "src/data/SaveJson.h"

namespace Rollshot::Data {

// Read-only view of one hero's progress.
class IHeroSave {
public:
    virtual ~IHeroSave() = default;
    virtual int Level() const = 0;
    virtual bool IsUnlocked() const = 0;
};

// One unlocked hero's progress, stored inside the player record as {"Level": n}.
class HeroSave final : public IHeroSave {
public:
    HeroSave() = default;

    int Level() const override { return _level; }
    void SetLevel(int level) { _level = level; }
    bool IsUnlocked() const override { return _level > 0; }

    Rollshot::Data::SaveJson ToJson() const;
    // A new record filled from `value`; members it lacks keep a new record's values.
    static HeroSave FromJson(const nlohmann::json& value, std::string_view where);

private:
    int _level = 1;
};

}  // namespace Rollshot::Data
