#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/CameraState.h"

namespace Engine {

class VirtualCamera;

enum class CameraBlendStyle { Cut, Linear, EaseInOut };

// Drives the real camera on its object from the virtual cameras: after every update of the
// frame it picks the live one (enabled, highest priority, most recently enabled among equals)
// and takes on its pose. When the live camera changes, the pose blends from where the camera was
// to the new one over `blendTime` seconds; the first camera, or a blend time of 0, cuts.
class CameraBrain : public Component {
public:
    float blendTime = 2.0f;
    CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;
    // Blend and noise in real time (they go on while the game is paused).
    bool ignoreTimeScale = false;

    static void DeclareFields(FieldTable<CameraBrain>& f);

    VirtualCamera* ActiveVirtualCamera() const { return _active.Get(); }
    bool IsBlending() const { return _blending; }
    const CameraState& Output() const { return _output; }

    // The live camera changed: (new, previous), either may be null.
    Event<VirtualCamera*, VirtualCamera*> CameraActivated;

    // Picks the live camera and moves the real one; LateUpdate runs it with the frame's delta.
    void ManualUpdate(float dt);
    // The live camera as the brain would choose it now.
    static VirtualCamera* HighestPriority();

    void LateUpdate() override;

private:
    float Ease(float t) const;

    Weak<VirtualCamera> _active;
    bool _hasOutput = false;
    bool _blending = false;
    CameraState _blendFrom;
    float _blendElapsed = 0;
    float _blendDuration = 0;
    CameraState _output;
};

}  // namespace Engine

template <>
struct Engine::EnumNames<Engine::CameraBlendStyle> {
    static constexpr std::array<std::pair<std::string_view, Engine::CameraBlendStyle>, 3> values{{
        {"Cut", Engine::CameraBlendStyle::Cut},
        {"Linear", Engine::CameraBlendStyle::Linear},
        {"EaseInOut", Engine::CameraBlendStyle::EaseInOut},
    }};
};
