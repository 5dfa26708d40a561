/*
 * Ties the authored keys to the members that UIFrame::Initialize later reads through the getters;
 * renaming a key here means renaming it in the authored data too.
 */
#include "src/ui/UISettingsData.h"

namespace Rollshot::UI {

void UIScreenConfigData::DeclareFields(Engine::FieldTable<UIScreenConfigData>& f) {
    f.Field("UIScreen", &UIScreenConfigData::_uiScreen);
    f.Field("CreateOnOpen", &UIScreenConfigData::_createOnOpen);
    f.Field("DestroyOnClose", &UIScreenConfigData::_destroyOnClose);
}

void UISettingsData::DeclareFields(Engine::FieldTable<UISettingsData>& f) {
    f.Field("CanvasRoot", &UISettingsData::_canvasRoot);
    f.Field("screens", &UISettingsData::screens);
}

}  // namespace Rollshot::UI
