#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/TypeKey.h"
#include "src/ui/UIScreen.h"
#include "src/ui/UISettingsData.h"

namespace Engine {
class Camera;
namespace UI {
class Canvas;
}
}  // namespace Engine

namespace Rollshot::UI {

// The screens of one scene. A scene context makes one frame and binds it; the scene's manager
// calls Initialize once with the scene's settings and UI camera; from then on screens are
// opened, fetched and closed by their class:
//   frame.Initialize(settings, camera);
//   auto& pause = frame.Get<PauseScreen>();          // created at Initialize (CreateOnOpen false)
//   frame.Open<HeroUnlockedScreen, HeroUnlockedScreen::ScreenParameters>({hero});
//   frame.Close<PauseScreen>();
// There is no back stack: every screen opens and closes on its own. Screens are drawn in the
// order their instances were created below the canvas, later ones on top.
//
// Errors (all programming or authoring errors, thrown as std::logic_error subclasses with these
// messages): "A Canvas root needs to be provided in data", "UIScreen {class} is not registered",
// "UIScreen {class} is not created", and a duplicate-key error for two configs of one class.
class UIFrame {
public:
    static constexpr const char* CanvasRootName = "[UIFrame]";

    UIFrame() = default;
    UIFrame(const UIFrame&) = delete;
    UIFrame& operator=(const UIFrame&) = delete;

    // Raised with every screen of this frame that opens / closes, before the screen's other
    // listeners.
    Engine::Event<UIScreen<>&> OnOpened;
    Engine::Event<UIScreen<>&> OnClosed;

    // Creates the canvas from `settingsData.CanvasRoot()` (named "[UIFrame]"; rendered through
    // `camera` at a plane distance of 1 when one is given) and registers the screens, creating
    // at once those that are not created on open.
    void Initialize(const UISettingsData& settingsData, Engine::Camera* camera);

    template <typename T>
    T& Open() {
        T& screen = GetOrCreateScreen<T>();
        static_cast<UIScreen<>&>(screen).Open();
        return screen;
    }
    // T is a UIScreen<TU>.
    template <typename T, typename TU>
    T& Open(TU parameters) {
        static_assert(std::is_base_of_v<UIScreen<TU>, T>, "T must be a UIScreen<TU>");
        T& screen = GetOrCreateScreen<T>();
        static_cast<UIScreen<TU>&>(screen).Open(std::move(parameters));
        return screen;
    }
    // The created instance, never creating one.
    template <typename T>
    T& Get() {
        auto it = _createdScreens.find(Engine::TypeKey::Of<T>());
        if (it == _createdScreens.end()) {
            throw std::logic_error("UIScreen " + Engine::TypeKey::Of<T>().FullName() +
                                   " is not created");
        }
        return static_cast<T&>(*it->second);
    }
    template <typename T>
    void Close() {
        Close(Engine::TypeKey::Of<T>());
    }
    void Close(Engine::TypeKey type);

    // The canvas instance (null before Initialize).
    Engine::UI::Canvas* CanvasRootInstance() const { return _canvasRoot; }
    bool IsRegistered(Engine::TypeKey type) const { return _registeredScreens.contains(type); }
    bool IsCreated(Engine::TypeKey type) const { return _createdScreens.contains(type); }

private:
    template <typename T>
    T& GetOrCreateScreen() {
        static_assert(std::is_base_of_v<UIScreen<>, T>, "T must be a screen");
        Engine::TypeKey type = Engine::TypeKey::Of<T>();
        return static_cast<T&>(GetOrCreateScreen(type));
    }
    UIScreen<>& GetOrCreateScreen(Engine::TypeKey type);
    UIScreen<>& CreateScreen(const UIScreen<>& uiScreen);
    void OnOpenEvent(UIScreen<>& screen);
    void OnCloseEvent(UIScreen<>& screen);

    std::map<Engine::TypeKey, UIScreen<>*> _createdScreens;
    std::map<Engine::TypeKey, UIScreenConfigData> _registeredScreens;
    std::map<Engine::TypeKey, std::pair<Engine::Subscription, Engine::Subscription>> _subscriptions;
    Engine::UI::Canvas* _canvasRoot = nullptr;
};

}  // namespace Rollshot::UI
