/*
 * Builds a scene's canvas and keeps two maps by screen class: the registered configs and the live
 * instances. Initialize fills the first and creates the screens wanted up front; opening a screen
 * looks for an instance, then for a config to create one from. The open and close events of each
 * instance come back here, where they are passed on and a closed screen may be destroyed.
 */
#include "src/ui/UIFrame.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace Rollshot::UI {

void UIFrame::Initialize(const UISettingsData& settingsData, Engine::Camera* camera) {
    const Engine::SceneObject* canvasTemplate = settingsData.CanvasRoot();
    if (!canvasTemplate) {
        throw std::invalid_argument("A Canvas root needs to be provided in data");
    }
    // Checked on the template, before instantiating, so a bad asset leaves no stray canvas object
    // behind.
    if (!canvasTemplate->GetComponent<Engine::UI::Canvas>()) {
        throw std::invalid_argument(settingsData.AssetPath() +
                                    ": CanvasRoot: the template has no Canvas on its root");
    }
    Engine::SceneObject& canvasObject = Engine::Runtime::Instance().Instantiate(*canvasTemplate);
    canvasObject.SetName(CanvasRootName);
    _canvasRoot = canvasObject.GetComponent<Engine::UI::Canvas>();
    // Without a camera the canvas keeps the render mode authored in its template.
    if (camera) {
        _canvasRoot->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
        _canvasRoot->worldCamera = camera;
        _canvasRoot->planeDistance = 1.0f;
    }
    for (const UIScreenConfigData& config : settingsData.Screens()) {
        if (!config.GetUIScreen()) {
            throw std::invalid_argument(settingsData.AssetPath() +
                                        ": screens: a screen without its UIScreen template");
        }
        // The key is the template's actual class, so a screen has to be requested by that class
        // and not by a base: a registered GameOverScreen is not found as RunResultScreen.
        Engine::TypeKey type = Engine::TypeKey::OfObject(*config.GetUIScreen());
        if (!_registeredScreens.emplace(type, config).second) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        type.FullName());
        }
        if (!config.CreateOnOpen()) {
            CreateScreen(*config.GetUIScreen());
        }
    }
}

UIScreen<>& UIFrame::GetOrCreateScreen(Engine::TypeKey type) {
    if (auto it = _createdScreens.find(type); it != _createdScreens.end()) {
        return *it->second;
    }
    if (auto it = _registeredScreens.find(type); it != _registeredScreens.end()) {
        return CreateScreen(*it->second.GetUIScreen());
    }
    throw std::logic_error("UIScreen " + type.FullName() + " is not registered");
}

UIScreen<>& UIFrame::CreateScreen(const UIScreen<>& uiScreen) {
    Engine::TypeKey type = Engine::TypeKey::OfObject(uiScreen);
    UIScreen<>& screen =
        Engine::Runtime::Instance().Instantiate(uiScreen, &_canvasRoot->GetTransform());
    // Subscribing before Create() puts the frame ahead of listeners added in OnCreated(). For a
    // class created again after DestroyOnClose, the assignment replaces the subscriptions to the
    // old instance.
    _subscriptions[type] = {
        screen.OnOpenEvent.Subscribe([this](UIScreen<>& s) { OnOpenEvent(s); }),
        screen.OnCloseEvent.Subscribe([this](UIScreen<>& s) { OnCloseEvent(s); })};
    // UIScreen::Open() refuses an object that is already active, so a new instance has to be
    // inactive before anyone can open it.
    screen.GetSceneObject().SetActive(false);
    _createdScreens[type] = &screen;
    screen.Create();
    return screen;
}

void UIFrame::Close(Engine::TypeKey type) {
    auto it = _createdScreens.find(type);
    if (it == _createdScreens.end()) {
        throw std::logic_error("UIScreen " + type.FullName() + " is not registered");
    }
    it->second->Close();
}

void UIFrame::OnOpenEvent(UIScreen<>& screen) {
    OnOpened.Raise(screen);
}

void UIFrame::OnCloseEvent(UIScreen<>& screen) {
    Engine::TypeKey type = Engine::TypeKey::OfObject(screen);
    auto config = _registeredScreens.find(type);
    if (config != _registeredScreens.end() && config->second.DestroyOnClose()) {
        // The screen is still used after this call, by the OnClosed listeners and by its own
        // Close(), which goes on to run OnClosed(); this relies on Destroy not freeing it at once.
        Engine::Runtime::Instance().Destroy(screen.GetSceneObject());
        // Forgotten before OnClosed is raised, so a listener that opens the same class gets a new
        // instance.
        _createdScreens.erase(type);
    }
    OnClosed.Raise(screen);
}

}  // namespace Rollshot::UI
