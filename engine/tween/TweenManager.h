#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Runtime;
class Transform;

// Runs every tween of the engine, once per frame in its own frame step (right after the
// components' Update), in game time or, per tween, in real time. Reach it with Current() (an
// engine service). Transform tweens drive local values unless their name says otherwise; each
// tween reads its start value when it starts, after its delay.
//
// Punches and shakes return exactly to where they started. `vibrato` is the number of
// oscillations (punch) or of random offsets (shake) over the whole duration.
class TweenManager {
public:
    static constexpr const char* FrameStepName = "Tweens";

    // Joins the running engine's frame loop.
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Instance();

    // ---- transforms
    Tween Scale(Transform& transform, Vec3 to, float duration);
    Tween Scale(Transform& transform, float to, float duration);
    Tween Move(Transform& transform, Vec3 worldTo, float duration);
    Tween LocalMove(Transform& transform, Vec3 to, float duration);
    // Euler angles in degrees; each angle turns the short way.
    Tween Rotate(Transform& transform, Vec3 worldEulerTo, float duration);
    Tween LocalRotate(Transform& transform, Vec3 eulerTo, float duration);

    Tween PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    Tween PunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    // `punch` in Euler degrees.
    Tween PunchRotation(Transform& transform, Vec3 punch, float duration, int vibrato = 10,
                        float elasticity = 1.0f);
    // `randomness` (degrees, 0..180): how far each offset may turn away from the opposite of the
    // previous one. With `fadeOut` the offsets shrink toward the end.
    Tween ShakeScale(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);
    Tween ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeRotation(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);

    // ---- anything with a getter and a setter (UI colours, fill amounts, camera gains...)
    Tween FloatTo(TweenTarget target, std::function<float()> getter,
                  std::function<void(float)> setter, float to, float duration);
    Tween VectorTo(TweenTarget target, std::function<Vec3()> getter,
                   std::function<void(Vec3)> setter, Vec3 to, float duration);
    Tween ColorTo(TweenTarget target, std::function<Color()> getter,
                  std::function<void(Color)> setter, Color to, float duration);
    // A colour property of a material, through the material's own getter and setter; the
    // material is the target (Kill(material) stops it).
    Tween MaterialColorTo(TweenTarget material, std::function<Color()> getter,
                          std::function<void(Color)> setter, Color to, float duration) {
        return ColorTo(material, std::move(getter), std::move(setter), to, duration);
    }
    // The same for any material type with GetColor(name) and SetColor(name, colour).
    template <typename M>
    Tween MaterialColorTo(M& material, std::string property, Color to, float duration) {
        TweenTarget target = MakeTarget(material);
        return ColorTo(
            target, [&material, property] { return material.GetColor(property); },
            [&material, property](Color c) { material.SetColor(property, c); }, to, duration);
    }

    // ---- by target
    // Stops the target's tweens where they are, without completion callbacks; returns how many.
    int Kill(TweenTarget target);
    // Jumps the target's tweens to their end values and calls their completion callbacks.
    int Complete(TweenTarget target);
    bool IsTweening(TweenTarget target) const;
    void KillAll();
    int ActiveCount() const;

    // The frame step: advances every tween by the frame's game or real delta.
    void Step(float deltaTime, float unscaledDeltaTime);

private:
    friend class Tween;
    struct Slot;
    enum class Channel : uint8_t;
    enum class Mode : uint8_t;

    template <typename M>
    static TweenTarget MakeTarget(M& material) {
        if constexpr (std::is_base_of_v<Object, M>) {
            return TweenTarget(static_cast<const Object&>(material));
        } else {
            return TweenTarget(static_cast<const void*>(&material));
        }
    }

    Tween Create(TweenTarget target, Channel channel, Mode mode, float duration);
    Tween TransformTween(Transform& transform, Channel channel, Mode mode, Vec3 to, float duration);
    Tween ShakeTween(Transform& transform, Channel channel, float duration, Vec3 strength,
                     int vibrato, float randomness, bool fadeOut);
    Tween PunchTween(Transform& transform, Channel channel, Vec3 punch, float duration, int vibrato,
                     float elasticity);
    Slot* Find(const Tween& handle) const;
    void Begin(Slot& slot);
    void Apply(Slot& slot, float t);
    bool Advance(Slot& slot, float t);
    void Finish(uint32_t index, bool callUpdate);
    void Release(Slot& slot);
    bool TargetAlive(const Slot& slot) const;

    Runtime* _runtime = nullptr;
    std::vector<std::unique_ptr<Slot>> _slots;
    std::vector<uint32_t> _free;
    int _active = 0;
    uint64_t _nextSerial = 1;
};

}  // namespace Engine
