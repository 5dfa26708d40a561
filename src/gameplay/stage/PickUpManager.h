#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "src/composition/IInjectionReady.h"
#include "src/composition/InjectionTable.h"
#include "src/gameplay/stage/PickUpCommandInfo.h"
#include "src/gameplay/stage/PickUpController.h"
#include "src/toolbox/PrefabPool.h"

namespace Rollshot::Effects {
class VfxManager;
}

namespace Rollshot::Stage {

class PickUpData;
class PickUpRangeController;

// Every pick-up of the room: placed from a pool where enemies fell, drawn to the hero once its
// range touches them (or when the room is cleared), collected within a radius of it and
// rewarded by the command listed for its data.
class PickUpManager : public Engine::Component, public Rollshot::Composition::IInjectionReady {
public:
    static void DeclareFields(Engine::FieldTable<PickUpManager>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<PickUpManager>& t);

    // A pick-up was placed; one was collected (just before it goes back to the pool).
    Engine::Event<PickUpController&> OnCreated;
    Engine::Event<PickUpController&> OnCollected;

    PickUpController& Create(const PickUpData& pickUpData, Engine::Vec3 position);
    // Starts it flying to the hero; a pick-up already flying is left as it is.
    void MoveToTarget(PickUpController& pickUp);
    // Every pick-up back to the pool.
    void Reset();

    // Lying or flying, in the order they were placed.
    const std::vector<PickUpController*>& ActivePickUps() const { return _activePickups; }
    const std::vector<PickUpController*>& MovingPickUps() const { return _movingPickUps; }

    void OnReady() override;
    void Update() override;

private:
    void Collect(PickUpController& pickUp);

    float flyingPickUpSpeed = 10;
    float flyingPickUpRadius = 0.5f;
    std::vector<PickUpCommandInfo> pickUpCommands;

    PickUpRangeController* _pickUpRangeController = nullptr;
    Rollshot::Effects::VfxManager* _vfxManager = nullptr;

    Rollshot::Toolbox::PrefabPool<PickUpController> _pool;
    std::vector<PickUpController*> _activePickups;
    std::vector<PickUpController*> _movingPickUps;
    Engine::Transform* _target = nullptr;
    Engine::Subscription _rangeSubscription;
};

}  // namespace Rollshot::Stage
