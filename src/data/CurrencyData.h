#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Data {

// How a currency is shown; its Uid is the key of its balance everywhere.
class CurrencyData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<CurrencyData>& f);

    const std::string& Uid() const { return _uid; }
    const std::string& Title() const { return _title; }
    // The currency's glyph in the text sprite set, put into formatted texts to show it inline.
    const std::string& FontSpriteName() const { return _fontSpriteName; }
    // The display icon's sprite name.
    const std::string& Icon() const { return _icon; }

private:
    std::string _uid;
    std::string _title;
    std::string _fontSpriteName;
    std::string _icon;
};

}  // namespace Rollshot::Data
