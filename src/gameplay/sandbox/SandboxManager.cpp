#include "src/gameplay/sandbox/SandboxManager.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/render/VirtualCamera.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/IUnitTarget.h"
#include "src/gameplay/combat/IUnitTeamController.h"
#include "src/gameplay/effects/CameraShakeData.h"
#include "src/gameplay/effects/CameraShakeManager.h"
#include "src/input/KeyboardStickDriver.h"

namespace Rollshot::Sandbox {

void SandboxManager::DeclareFields(Engine::FieldTable<SandboxManager>& f) {
    f.Field("heroData", &SandboxManager::heroData);
    f.Field("heroLevel", &SandboxManager::heroLevel).Min(1).Max(1000);
    f.Field("heroSpawn", &SandboxManager::heroSpawn);
    f.Field("cameraShakeManager", &SandboxManager::cameraShakeManager);
    f.Field("hitShake", &SandboxManager::hitShake);
    f.Field("keyboardStick", &SandboxManager::keyboardStick);
}

void SandboxManager::DeclareInjections(Rollshot::Composition::InjectionTable<SandboxManager>& t) {
    t.Field(&SandboxManager::_heroInfo);
    t.Field(&SandboxManager::_mainCamera, "MainCamera");
}

void SandboxManager::OnReady() {
    if (!heroData || !heroData->HeroPrefab || !heroData->DefaultWeapon) {
        throw std::runtime_error("SandboxManager on " + GetSceneObject().Name() +
                                 ": heroData needs a HeroPrefab and a DefaultWeapon");
    }
    _heroInfo->Initialize(*heroData, heroLevel);
    Engine::Runtime& runtime = Engine::Runtime::Instance();
    _heroController = &runtime.Instantiate(*heroData->HeroPrefab);
    Engine::Transform& heroTransform = _heroController->GetTransform();

    _mainCamera->SetFollow(&heroTransform);
    _mainCamera->SetLookAt(&heroTransform);
    if (cameraShakeManager) {
        cameraShakeManager->Initialize(*_mainCamera, *this);
        if (hitShake) {
            _heroDamaged = _heroController->OnDamaged.Subscribe([this] { hitShake->Shake(); });
        }
    }
    if (keyboardStick) {
        _heroRollEnd = _heroController->OnRollEnd.Subscribe([this] { keyboardStick->Repress(); });
    }
    _heroController->Initialize(*_heroInfo, *heroData->DefaultWeapon);
    _heroController->SpawnAt(heroSpawn ? heroSpawn->Position() : Engine::Vec3::Zero());

    for (const auto& root : runtime.ActiveScene().Roots()) {
        auto* team = root->GetComponent<Combat::IUnitTeamController>();
        auto* target = root->GetComponent<Combat::IUnitTarget>();
        if (team && target && team->TeamData() != Combat::TeamData::Player) {
            target->SetTarget(&_heroController->GetSceneObject());
        }
    }
}

}  // namespace Rollshot::Sandbox
