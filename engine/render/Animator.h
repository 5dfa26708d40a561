#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/AnimatedProperty.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimatorController.h"

namespace Engine {

class Animator;

// Told of the events of the clips played by the animator on the same object.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

// One clip played on an animator outside its state machine. While any playback of an animator
// is alive, its state machine stands still and the playbacks pose the objects instead (the
// latest on top). Destroy() ends it; so does the animator's end.
class ClipPlayback {
public:
    const AnimationClip& Clip() const { return *_clip; }
    // Seconds played so far (not wrapped for a looping clip).
    float Time() const { return _time; }
    bool IsAlive() const { return !_destroyed && _animator.Get(); }
    void Destroy();

private:
    friend class Animator;
    const AnimationClip* _clip = nullptr;
    Weak<Animator> _animator;
    float _time = 0;
    bool _destroyed = false;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays the states of an AnimatorController on its object and the objects below it: parameters
// set by name steer the transitions, each state's clip poses the properties its curves name, and
// clip events reach the IAnimationEventReceiver components of the animator's object and
// `onEvent`. Enabling the animator starts it over in the default state. With
// `updateMode` UnscaledTime it keeps playing while the game's time scale is 0 (menus of a
// paused game).
class Animator : public Component {
public:
    const AnimatorController* controller = nullptr;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;

    Event<const AnimationEvent&> onEvent;

    static void DeclareFields(FieldTable<Animator>& f);
    ~Animator() override;

    // Parameters. An unknown name, or one of another kind, is logged once and ignored (reads
    // give the default).
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    // Jumps to a state now (no fade), at a normalised time of its clip; an unknown state is
    // logged.
    void Play(std::string_view state, float normalizedTime = 0);
    // The current state's name ("" without a controller), and how much of its clip has played
    // (1 is one length; it goes on growing past the end).
    std::string_view CurrentStateName() const;
    float NormalizedTime() const;
    bool IsInState(std::string_view state) const { return CurrentStateName() == state; }

    // Starts `clip` at its time 0 outside the state machine; its first pose is applied at once.
    std::shared_ptr<ClipPlayback> PlayClipDirect(const AnimationClip& clip);
    bool HasPlayback() const { return !_playbacks.empty(); }

    // Advances by `deltaTime` seconds (times `speed`): what the frame does with the frame's delta.
    void Advance(float deltaTime);
    // Poses the objects with `clip` at `time`, as a state or a playback would.
    void Sample(const AnimationClip& clip, float time);

    void OnEnable() override;
    void Update() override;

private:
    friend class ClipPlayback;
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Bound {
        Weak<Object> owner;
        void* holder = nullptr;
        const AnimatedProperty* property = nullptr;
        const Curve* curve = nullptr;
    };
    struct ClipBindings {
        const AnimationClip* clip = nullptr;
        std::vector<Bound> bound;
    };

    void EnsureController();
    int Parameter(std::string_view name, AnimatorParameterType kind) const;
    void Enter(int state, float time, float blend);
    void SampleBlend(const AnimationClip& clip, float time, float weight);
    bool TryTransition();
    bool Holds(const AnimatorCondition& c) const;
    ClipBindings& BindingsOf(const AnimationClip& clip);
    void Fire(const AnimationClip& clip, float from, float to, bool includeFrom);
    static float Wrap(const AnimationClip& clip, float time);

    const AnimatorController* _validated = nullptr;
    std::vector<Value> _values;
    int _state = -1;
    float _stateTime = 0;
    int _blendFrom = -1;  // the state faded out of, or -1
    float _blendFromTime = 0, _blendTime = 0, _blendDuration = 0;
    std::vector<std::shared_ptr<ClipPlayback>> _playbacks;
    std::vector<ClipBindings> _bindings;
    mutable std::vector<std::string> _warned;
};

// Registers the animation classes (the Transform's animated properties are always known).
void RegisterAnimationTypes();

}  // namespace Engine

template <>
struct Engine::EnumNames<Engine::AnimatorUpdateMode> {
    using M = Engine::AnimatorUpdateMode;
    static constexpr std::array<std::pair<std::string_view, M>, 2> values{
        {{"Normal", M::Normal}, {"UnscaledTime", M::UnscaledTime}}};
};
