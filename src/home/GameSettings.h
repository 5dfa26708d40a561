#pragma once

namespace Engine {
class AudioMixerGroup;
}
namespace Rollshot::Data {
class PreferencesStore;
}

namespace Rollshot::Home {

// The player's settings, kept in the preferences store: music and effects volume (0..1),
// haptics and camera shake on or off. A missing or unreadable entry keeps its default.
struct GameSettings {
    static constexpr const char* MusicVolumeKey = "settings.musicVolume";
    static constexpr const char* EffectsVolumeKey = "settings.effectsVolume";
    static constexpr const char* HapticsKey = "settings.haptics";
    static constexpr const char* CameraShakeKey = "settings.cameraShake";

    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    bool haptics = true;
    bool cameraShake = true;

    // Entries the store does not have keep their value in `defaults`.
    static GameSettings Load(Rollshot::Data::PreferencesStore& store, const GameSettings& defaults);
    // Into the store's memory; the store writes its file on Save().
    void Store(Rollshot::Data::PreferencesStore& store) const;
    // The stored settings (volumes defaulting to the groups' own), applied; what the settings
    // panel starts from.
    static GameSettings LoadAndApply(Engine::AudioMixerGroup* musicGroup,
                                     Engine::AudioMixerGroup* effectsGroup);
    // Sets the groups' volumes, the engine's haptics and the camera shake at once.
    void Apply(Engine::AudioMixerGroup* musicGroup, Engine::AudioMixerGroup* effectsGroup) const;
};

}  // namespace Rollshot::Home
