#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "src/ui/UIScreen.h"

namespace Rollshot::UI {

// One screen a scene's frame knows: its template (the screen component on the template's root),
// whether it is created on its first open instead of at Initialize, and whether it is destroyed
// on every close. Filled only by authoring:
//   {"UIScreen": "@templates/ui/pause", "CreateOnOpen": false, "DestroyOnClose": false}
class UIScreenConfigData {
public:
    static void DeclareFields(Engine::FieldTable<UIScreenConfigData>& f);

    UIScreen<>* GetUIScreen() const { return _uiScreen; }
    bool CreateOnOpen() const { return _createOnOpen; }
    bool DestroyOnClose() const { return _destroyOnClose; }

private:
    UIScreen<>* _uiScreen = nullptr;
    bool _createOnOpen = false;
    bool _destroyOnClose = false;
};

// The user interface of one scene: the canvas template every screen lives under and the
// screens, in authored order:
//   {"type": "UISettingsData", "CanvasRoot": "@templates/ui/canvas", "screens": [...]}
class UISettingsData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<UISettingsData>& f);

    const Engine::SceneObject* CanvasRoot() const { return _canvasRoot; }
    const std::vector<UIScreenConfigData>& Screens() const { return screens; }

private:
    Engine::SceneObject* _canvasRoot = nullptr;
    std::vector<UIScreenConfigData> screens;
};

}  // namespace Rollshot::UI
