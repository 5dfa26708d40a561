/*
 * Lets the player edit a working copy of the game settings. OnCreated loads the copy and wires the
 * controls, OnOpened shows its values, and each edit goes through Changed, which applies the
 * settings, puts them in the preferences store and redraws the switches. Writing the store to disk
 * is a separate step, done at once for a switch and on closing for a slider.
 */
#include "src/home/SettingsScreen.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/data/PreferencesStore.h"

namespace Rollshot::Home {

void SettingsScreen::DeclareFields(Engine::FieldTable<SettingsScreen>& f) {
    f.Field("musicSlider", &SettingsScreen::musicSlider);
    f.Field("effectsSlider", &SettingsScreen::effectsSlider);
    f.Field("hapticsButton", &SettingsScreen::hapticsButton);
    f.Field("cameraShakeButton", &SettingsScreen::cameraShakeButton);
    f.Field("closeButton", &SettingsScreen::closeButton);
    f.Field("musicGroup", &SettingsScreen::musicGroup);
    f.Field("effectsGroup", &SettingsScreen::effectsGroup);
    f.Field("onText", &SettingsScreen::onText);
    f.Field("offText", &SettingsScreen::offText);
    f.Field("onColor", &SettingsScreen::onColor);
    f.Field("offColor", &SettingsScreen::offColor);
}

void SettingsScreen::OnCreated() {
    // Loaded before the handlers are wired, because Changed stores the whole struct: an edit made
    // on an unloaded copy would replace the player's other settings with defaults.
    _settings = GameSettings::LoadAndApply(musicGroup, effectsGroup);
    if (musicSlider) {
        _subscriptions.push_back(musicSlider->onValueChanged.Subscribe([this](float v) {
            _settings.musicVolume = v;
            Changed(false);
        }));
    }
    if (effectsSlider) {
        _subscriptions.push_back(effectsSlider->onValueChanged.Subscribe([this](float v) {
            _settings.effectsVolume = v;
            Changed(false);
        }));
    }
    if (hapticsButton) {
        _subscriptions.push_back(hapticsButton->onClick.Subscribe([this] {
            _settings.haptics = !_settings.haptics;
            Changed(true);
        }));
    }
    if (cameraShakeButton) {
        _subscriptions.push_back(cameraShakeButton->onClick.Subscribe([this] {
            _settings.cameraShake = !_settings.cameraShake;
            Changed(true);
        }));
    }
    if (closeButton) {
        _subscriptions.push_back(closeButton->onClick.Subscribe([this] { CloseAnimated(); }));
    }
}

void SettingsScreen::OnOpened() {
    if (musicSlider) {
        // Setting the value without notifying keeps this from running the slider's handler as if
        // the player had dragged it.
        musicSlider->SetValueWithoutNotify(_settings.musicVolume);
    }
    if (effectsSlider) {
        effectsSlider->SetValueWithoutNotify(_settings.effectsVolume);
    }
    ShowSwitch(hapticsButton, _settings.haptics);
    ShowSwitch(cameraShakeButton, _settings.cameraShake);
}

void SettingsScreen::OnClosed() {
    // Saves slider edits, which so far are only in the store's memory. It runs even when nothing
    // was changed.
    Write();
}

void SettingsScreen::Changed(bool writeNow) {
    // Applying comes before storing, and neither depends on the file write, so a change takes
    // effect even if saving fails.
    _settings.Apply(musicGroup, effectsGroup);
    _settings.Store(Rollshot::Data::PreferencesStore::Shared());
    ShowSwitch(hapticsButton, _settings.haptics);
    ShowSwitch(cameraShakeButton, _settings.cameraShake);
    // A slider sends a value per frame while dragged: its file write waits for the close.
    if (writeNow) {
        Write();
    }
}

void SettingsScreen::Write() {
    // The exception stops here, so a failed write does not interrupt the click or the closing that
    // led to it.
    try {
        Rollshot::Data::PreferencesStore::Shared().Save();
    } catch (const std::exception& e) {
        // Kept in memory; the next change or close tries again.
        Engine::Log::Error("Settings: could not write the preferences: {}", e.what());
    }
}

void SettingsScreen::ShowSwitch(Engine::UI::Button* button, bool on) {
    if (!button) {
        return;
    }
    // The label is searched for among the button's children as well, but the image only on the
    // button's own object; whichever is absent is skipped.
    if (auto* label = button->GetSceneObject().GetComponentInChildren<Engine::UI::Text>()) {
        label->text = on ? onText : offText;
    }
    if (auto* image = button->GetSceneObject().GetComponent<Engine::UI::Image>()) {
        image->color = on ? onColor : offColor;
    }
}

}  // namespace Rollshot::Home
