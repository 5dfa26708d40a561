/*
 * Converts one hero's record to and from its JSON object; reading starts from a default record, so
 * an object without "Level" yields level 1.
 */
#include "src/data/HeroSave.h"

namespace Rollshot::Data {

using namespace Rollshot::Data;

SaveJson HeroSave::ToJson() const {
    SaveJson object = SaveJson::object();
    object["Level"] = _level;
    return object;
}

HeroSave HeroSave::FromJson(const nlohmann::json& value, std::string_view where) {
    const nlohmann::json& object = SaveValue::ReadObject(value, where);
    HeroSave hero;
    if (auto level = object.find("Level"); level != object.end()) {
        hero._level = SaveValue::ReadInt32(*level, SaveValue::Member(where, "Level"));
    }
    return hero;
}

}  // namespace Rollshot::Data
