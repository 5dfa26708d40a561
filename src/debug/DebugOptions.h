#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace Rollshot::Debug {

// The argument record of the standard property-changed notification.
struct PropertyChangedEventArgs {
    std::string PropertyName;
};

// The game's values and actions for the in-game debug console: coins, the stage progression,
// the current room's enemies, the hero's direction snapping, the joystick's dead zones and
// wiping the save. Services come from the injector; scene objects are found by class. Values
// only take effect through their action; nothing here is saved.
class DebugOptions {
public:
    static constexpr const char* CoinId = "coin";

    // The one options object, made by the start-up hook.
    static DebugOptions* Current() { return _current.get(); }
    // Once, after the first scene has loaded: makes `Current` and registers it with the console.
    static void OnStartup();
    // Forgets `Current` and its console entry (tests).
    static void Reset();

    Engine::Event<DebugOptions&, const std::string&> PropertyChanged;
    Engine::Event<const PropertyChangedEventArgs&> StandardPropertyChanged;
    void OnPropertyChanged(const std::string& propertyName);

    // "Currency"
    int Coins() const;
    void SetCoins(int value);
    // "Stages"
    int StageIndex = 0;
    void ApplyStage();
    void KillAllEnemies();
    void CompleteRoom();
    // "Direction Snap"
    bool DirectionSnap = true;
    void ApplyDirectionSnap();
    // "Joystick"
    float InnerDeadZone = 0.0f;
    float OuterDeadZone = 115.0f;
    float MaxDistance = 120.0f;
    void ApplyJoystick();
    // "Save"
    void ClearSave();

private:
    static inline std::unique_ptr<DebugOptions> _current;
};

}  // namespace Rollshot::Debug
