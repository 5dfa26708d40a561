/*
 * Ties each authored field name to a private string that the class exposes only through a getter.
 */
#include "src/data/CurrencyData.h"

namespace Rollshot::Data {

void CurrencyData::DeclareFields(Engine::FieldTable<CurrencyData>& f) {
    f.Field("Uid", &CurrencyData::_uid);
    f.Field("Title", &CurrencyData::_title);
    f.Field("FontSpriteName", &CurrencyData::_fontSpriteName);
    f.Field("Icon", &CurrencyData::_icon);
}

}  // namespace Rollshot::Data
