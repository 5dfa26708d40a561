#include "src/gameplay/stage/PickUpManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "src/gameplay/combat/Units.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/gameplay/stage/PickUpCommand.h"
#include "src/gameplay/stage/PickUpData.h"
#include "src/gameplay/stage/PickUpRangeController.h"

namespace Rollshot::Stage {

void PickUpManager::DeclareFields(Engine::FieldTable<PickUpManager>& f) {
    f.Field("flyingPickUpSpeed", &PickUpManager::flyingPickUpSpeed);
    f.Field("flyingPickUpRadius", &PickUpManager::flyingPickUpRadius);
    f.Field("pickUpCommands", &PickUpManager::pickUpCommands);
}

void PickUpManager::DeclareInjections(Rollshot::Composition::InjectionTable<PickUpManager>& t) {
    t.Field(&PickUpManager::_pickUpRangeController);
    t.Field(&PickUpManager::_vfxManager);
}

void PickUpManager::OnReady() {
    // The hero and its range arrive with the hero's template, once per scene.
    _rangeSubscription = _pickUpRangeController->OnPickUp.Subscribe(
        [this](PickUpController& pickUp) { MoveToTarget(pickUp); });
    _target = &Rollshot::Combat::RootOf(_pickUpRangeController->GetSceneObject()).GetTransform();
    _activePickups.reserve(32);
    _movingPickUps.reserve(32);
}

PickUpController& PickUpManager::Create(const PickUpData& pickUpData, Engine::Vec3 position) {
    if (!pickUpData.Prefab()) {
        throw std::logic_error("PickUpData " + pickUpData.AssetPath() + " has no Prefab");
    }
    PickUpController& pickUp = _pool.Get(*pickUpData.Prefab());
    pickUp.SetPickUpData(&pickUpData);
    pickUp.GetTransform().SetPosition(position);
    if (Engine::Collider* collider = pickUp.Collider()) {
        collider->SetEnabled(true);
    }
    _activePickups.push_back(&pickUp);
    OnCreated.Raise(pickUp);
    return pickUp;
}

void PickUpManager::MoveToTarget(PickUpController& pickUp) {
    if (std::find(_movingPickUps.begin(), _movingPickUps.end(), &pickUp) != _movingPickUps.end()) {
        return;
    }
    // Off, so that the range does not meet it again on its way.
    if (Engine::Collider* collider = pickUp.Collider()) {
        collider->SetEnabled(false);
    }
    _movingPickUps.push_back(&pickUp);
}

void PickUpManager::Reset() {
    for (PickUpController* pickUp : _activePickups) {
        _pool.Put(*pickUp);
    }
    _activePickups.clear();
    _movingPickUps.clear();
}

void PickUpManager::Update() {
    if (!_target) {
        return;
    }
    float step = flyingPickUpSpeed * Engine::Time::DeltaTime();
    // Last to first: collecting removes from the list being walked.
    for (size_t i = _movingPickUps.size(); i-- > 0;) {
        PickUpController& pickUp = *_movingPickUps[i];
        Engine::Transform& transform = pickUp.GetTransform();
        Engine::Vec3 target = _target->Position();
        if (Engine::Vec3::Distance(transform.Position(), target) >= flyingPickUpRadius) {
            transform.SetPosition(Engine::Vec3::MoveTowards(transform.Position(), target, step));
            continue;
        }
        Collect(pickUp);
    }
}

void PickUpManager::Collect(PickUpController& pickUp) {
    const PickUpData* data = pickUp.PickUpData();
    if (data && data->PickUpVfx()) {
        Effects::VfxController& vfx = _vfxManager->Create(*data->PickUpVfx(), _target->Position());
        if (data->VfxFollowHero()) {
            vfx.GetTransform().SetParent(_target, false);
            vfx.GetTransform().SetLocalPosition(Engine::Vec3::Zero());
        }
    }
    PickUpCommand* command = nullptr;
    for (const PickUpCommandInfo& info : pickUpCommands) {
        if (info.PickUpData() == data) {
            command = info.PickUpCommand();
            break;
        }
    }
    OnCollected.Raise(pickUp);
    // Out of the room however the reward goes, so that a broken reward cannot hold the room open.
    struct Removal {
        PickUpManager& manager;
        PickUpController& pickUp;
        ~Removal() {
            std::erase(manager._movingPickUps, &pickUp);
            std::erase(manager._activePickups, &pickUp);
            manager._pool.Put(pickUp);
        }
    } removal{*this, pickUp};
    if (!command) {
        throw std::logic_error("PickUpManager on " + GetSceneObject().Name() +
                               ": no pickUpCommands entry for " +
                               (data ? data->AssetPath() : std::string("a pick-up without data")));
    }
    command->PickUp(*data);
}

}  // namespace Rollshot::Stage
