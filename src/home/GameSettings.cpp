#include "src/home/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/data/PreferencesStore.h"
#include "src/gameplay/effects/CameraShakeManager.h"

namespace Rollshot::Home {

namespace {

float ReadVolume(Rollshot::Data::PreferencesStore& store, const char* key, float fallback) {
    auto text = store.GetString(key);
    if (!text) {
        return fallback;
    }
    try {
        size_t used = 0;
        float value = std::stof(*text, &used);
        if (used == text->size() && std::isfinite(value)) {
            return std::clamp(value, 0.0f, 1.0f);
        }
    } catch (const std::exception&) {
    }
    Engine::Log::Warning("Settings: {} in {} is not a volume (\"{}\"); using {}", key, store.Path(),
                         *text, fallback);
    return fallback;
}

bool ReadSwitch(Rollshot::Data::PreferencesStore& store, const char* key, bool fallback) {
    auto text = store.GetString(key);
    if (!text) {
        return fallback;
    }
    if (*text == "on") {
        return true;
    }
    if (*text == "off") {
        return false;
    }
    Engine::Log::Warning("Settings: {} in {} is neither on nor off (\"{}\"); using {}", key,
                         store.Path(), *text, fallback ? "on" : "off");
    return fallback;
}

}  // namespace

GameSettings GameSettings::Load(Rollshot::Data::PreferencesStore& store,
                                const GameSettings& defaults) {
    GameSettings settings = defaults;
    settings.musicVolume = ReadVolume(store, MusicVolumeKey, settings.musicVolume);
    settings.effectsVolume = ReadVolume(store, EffectsVolumeKey, settings.effectsVolume);
    settings.haptics = ReadSwitch(store, HapticsKey, settings.haptics);
    settings.cameraShake = ReadSwitch(store, CameraShakeKey, settings.cameraShake);
    return settings;
}

GameSettings GameSettings::LoadAndApply(Engine::AudioMixerGroup* musicGroup,
                                        Engine::AudioMixerGroup* effectsGroup) {
    GameSettings authored;
    authored.musicVolume = musicGroup ? musicGroup->Volume() : 1.0f;
    authored.effectsVolume = effectsGroup ? effectsGroup->Volume() : 1.0f;
    GameSettings settings = Load(Rollshot::Data::PreferencesStore::Shared(), authored);
    settings.Apply(musicGroup, effectsGroup);
    return settings;
}

void GameSettings::Store(Rollshot::Data::PreferencesStore& store) const {
    store.SetString(MusicVolumeKey, fmt::format("{:.2f}", musicVolume));
    store.SetString(EffectsVolumeKey, fmt::format("{:.2f}", effectsVolume));
    store.SetString(HapticsKey, haptics ? "on" : "off");
    store.SetString(CameraShakeKey, cameraShake ? "on" : "off");
}

void GameSettings::Apply(Engine::AudioMixerGroup* musicGroup,
                         Engine::AudioMixerGroup* effectsGroup) const {
    if (musicGroup) {
        musicGroup->SetVolume(musicVolume);
    }
    if (effectsGroup) {
        effectsGroup->SetVolume(effectsVolume);
    }
    if (auto* engineHaptics = Engine::Runtime::Instance().FindService<Engine::Haptics>()) {
        engineHaptics->SetEnabled(haptics);
    }
    Rollshot::Effects::CameraShakeManager::SetShakeEnabled(cameraShake);
}

}  // namespace Rollshot::Home
