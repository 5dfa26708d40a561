#pragma once

#include "engine/core/Reflection.h"
#include "src/gameplay/combat/UnitDetectionController.h"

namespace Rollshot::Combat {

// The hero's detection: its attack range and viewing cone are authored on the hero.
class HeroDetectionController : public UnitDetectionController {
public:
    static void DeclareFields(Engine::FieldTable<HeroDetectionController>& f) {
        f.Field("Radius", &HeroDetectionController::_radius).Min(0);
        f.Field("detectionAngle", &HeroDetectionController::detectionAngle).Min(0).Max(360);
    }

    float Radius() const { return _radius; }
    float DetectionAngle() const { return detectionAngle; }

    float GetRadius() const override { return _radius; }
    float GetVisibilityAngle() const override { return detectionAngle; }

private:
    float _radius = 5;
    float detectionAngle = 360;
};

}  // namespace Rollshot::Combat
