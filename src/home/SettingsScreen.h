#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/home/GameSettings.h"
#include "src/ui/UIScreen.h"

namespace Engine {
class AudioMixerGroup;
namespace UI {
class Button;
class Image;
class Slider;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Rollshot::Home {

// Music and effects volume, haptics and camera shake: changes apply at once and are kept in the
// preferences store (written when a switch flips and when the panel closes). The scene's
// manager applies the stored settings as the scene starts.
class SettingsScreen : public Rollshot::UI::UIScreen<> {
public:
    Engine::UI::Slider* musicSlider = nullptr;
    Engine::UI::Slider* effectsSlider = nullptr;
    Engine::UI::Button* hapticsButton = nullptr;
    Engine::UI::Button* cameraShakeButton = nullptr;
    Engine::UI::Button* closeButton = nullptr;
    Engine::AudioMixerGroup* musicGroup = nullptr;
    Engine::AudioMixerGroup* effectsGroup = nullptr;
    // The switches' looks: the label reads onText or offText, the button's image onColor or
    // offColor.
    std::string onText = "ON";
    std::string offText = "OFF";
    Engine::Color onColor{0.24f, 0.81f, 0.43f, 1};
    Engine::Color offColor{0.48f, 0.52f, 0.58f, 1};

    static void DeclareFields(Engine::FieldTable<SettingsScreen>& f);

    const GameSettings& Settings() const { return _settings; }

protected:
    void OnCreated() override;
    void OnOpened() override;
    void OnClosed() override;

private:
    void Changed(bool writeNow);
    void ShowSwitch(Engine::UI::Button* button, bool on);
    void Write();

    GameSettings _settings;
    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Rollshot::Home
