#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"

namespace Engine {
class VirtualCamera;
}
namespace Teskor::Inputs {
class KeyboardStickDriver;
}

namespace Gameplay {

class CameraShakeData;
class CameraShakeManager;
class HeroController;
class HeroData;
class HeroInfo;

// Runs the combat sandbox the way the stage flow runs a room: once injected it sets up the
// hero's numbers, creates the hero, points the camera and the shake at it, arms it and places
// it, and gives every practice unit the hero as its target.
class SandboxManager : public Engine::Component, public Teskor::Injection::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<SandboxManager>& f);
    static void DeclareInjections(Teskor::Injection::InjectionTable<SandboxManager>& t);

    void OnReady() override;

    Gameplay::HeroController* HeroController() const { return _heroController; }

private:
    Gameplay::HeroInfo* _heroInfo = nullptr;
    Engine::VirtualCamera* _mainCamera = nullptr;

    const Gameplay::HeroData* heroData = nullptr;
    int heroLevel = 1;
    Engine::Transform* heroSpawn = nullptr;
    CameraShakeManager* cameraShakeManager = nullptr;
    const CameraShakeData* hitShake = nullptr;
    // Desktop play: a held key walks on after a roll, as a finger that moves again would.
    Teskor::Inputs::KeyboardStickDriver* keyboardStick = nullptr;

    Gameplay::HeroController* _heroController = nullptr;
    Engine::Subscription _heroDamaged;
    Engine::Subscription _heroRollEnd;
};

}  // namespace Gameplay
