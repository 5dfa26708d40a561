#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"

namespace Engine {
class VirtualCamera;
}
namespace Rollshot::Input {
class KeyboardStickDriver;
}

namespace Rollshot::Combat {
class HeroController;
class HeroData;
class HeroInfo;
}  // namespace Rollshot::Combat

namespace Rollshot::Effects {
class CameraShakeData;
class CameraShakeManager;
}  // namespace Rollshot::Effects

namespace Rollshot::Sandbox {

// Runs the combat sandbox the way the stage flow runs a room: once injected it sets up the
// hero's numbers, creates the hero, points the camera and the shake at it, arms it and places
// it, and gives every practice unit the hero as its target.
class SandboxManager : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<SandboxManager>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<SandboxManager>& t);

    void OnReady() override;

    Rollshot::Combat::HeroController* HeroController() const { return _heroController; }

private:
    Rollshot::Combat::HeroInfo* _heroInfo = nullptr;
    Engine::VirtualCamera* _mainCamera = nullptr;

    const Rollshot::Combat::HeroData* heroData = nullptr;
    int heroLevel = 1;
    Engine::Transform* heroSpawn = nullptr;
    Rollshot::Effects::CameraShakeManager* cameraShakeManager = nullptr;
    const Rollshot::Effects::CameraShakeData* hitShake = nullptr;
    // Desktop play: a held key walks on after a roll, as a finger that moves again would.
    Rollshot::Input::KeyboardStickDriver* keyboardStick = nullptr;

    Rollshot::Combat::HeroController* _heroController = nullptr;
    Engine::Subscription _heroDamaged;
    Engine::Subscription _heroRollEnd;
};

}  // namespace Rollshot::Sandbox
