/*
 * Turns elapsed time into poses and events. Update hands a delta to Advance, which moves the
 * direct playbacks if there are any and the state machine otherwise: events fire first, then a
 * transition may be taken, and otherwise the pose is written through AnimatedProperty setters.
 * States and parameters are indices into the controller's vectors, and _values runs parallel to
 * its parameters, so EnsureController has to run before they are used. Curve targets are looked up
 * once per clip and kept in _bindings, each guarded by a weak owner.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Engine {

// The animator's list may hold the last reference, in which case the erase deletes this object, so
// no member may be touched after it. Once the list is empty, the state machine goes on from where
// it stood.
void ClipPlayback::Destroy() {
    _destroyed = true;
    if (Animator* animator = _animator.Get()) {
        std::erase_if(animator->_playbacks, [this](const auto& p) { return p.get() == this; });
    }
}

void Animator::DeclareFields(FieldTable<Animator>& f) {
    f.Field("controller", &Animator::controller);
    f.Field("updateMode", &Animator::updateMode);
    f.Field("speed", &Animator::speed);
}

// Callers may still hold these playbacks through their shared pointers, so each is marked ended
// here.
Animator::~Animator() {
    for (auto& p : _playbacks) {
        p->_destroyed = true;
    }
}

// Rebuilds the run state only when the controller pointer differs from the one last taken up;
// edits inside the same controller go unnoticed until the animator is enabled again.
void Animator::EnsureController() {
    if (controller == _validated) {
        return;
    }
    // Recorded before Enter, whose events may reach receivers that set or read parameters; those
    // calls come back here and must return early instead of starting over.
    _validated = controller;
    _values.clear();
    _state = -1;
    _stateTime = 0;
    _blendFrom = -1;
    if (!controller) {
        return;
    }
    controller->Validate();
    for (const AnimatorParameter& p : controller->parameters) {
        _values.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    // Without a named default the first state starts, and with no states at all _state stays -1.
    // Validate has already thrown if a named default does not exist.
    int start = controller->defaultState.empty() ? (controller->states.empty() ? -1 : 0)
                                                 : controller->FindState(controller->defaultState);
    if (start >= 0) {
        Enter(start, 0, 0);
    }
}

// Gives the index into both the controller's parameters and _values, or -1. Float and Int stand in
// for each other, as do Bool and Trigger, so SetFloat reaches an Int parameter but GetBool does
// not reach a Float one. The warning is remembered by name alone, so a second mismatch of another
// kind on that name stays quiet.
int Animator::Parameter(std::string_view name, AnimatorParameterType kind) const {
    const_cast<Animator*>(this)->EnsureController();
    int index = controller ? controller->FindParameter(name) : -1;
    bool numeric = kind == AnimatorParameterType::Float || kind == AnimatorParameterType::Int;
    if (index >= 0) {
        AnimatorParameterType actual = controller->parameters[static_cast<size_t>(index)].kind;
        bool actualNumeric =
            actual == AnimatorParameterType::Float || actual == AnimatorParameterType::Int;
        bool flag =
            actual == AnimatorParameterType::Bool || actual == AnimatorParameterType::Trigger;
        if (actual == kind || (numeric && actualNumeric) || (!numeric && flag)) {
            return index;
        }
    }
    std::string key(name);
    if (std::find(_warned.begin(), _warned.end(), key) == _warned.end()) {
        _warned.push_back(key);
        Log::Warning("Animator on {}: no parameter \"{}\" of that kind", GetSceneObject().Name(),
                     name);
    }
    return -1;
}

// Both number forms are written so that either getter and any condition can read them: 2.9 is
// stored as f = 2.9 and i = 2.
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float); i >= 0) {
        _values[static_cast<size_t>(i)].f = value;
        _values[static_cast<size_t>(i)].i = static_cast<int>(value);
    }
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int); i >= 0) {
        _values[static_cast<size_t>(i)].i = value;
        _values[static_cast<size_t>(i)].f = static_cast<float>(value);
    }
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0) {
        _values[static_cast<size_t>(i)].b = value;
    }
}
// A trigger is kept in the same flag as a bool. It stays set over any number of frames until a
// transition that tests it is taken, it is reset, or the controller starts over.
void Animator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}
void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? _values[static_cast<size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? _values[static_cast<size_t>(i)].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && _values[static_cast<size_t>(i)].b;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    EnsureController();
    int index = controller ? controller->FindState(state) : -1;
    if (index < 0) {
        Log::Warning("Animator on {}: no state \"{}\"", GetSceneObject().Name(), state);
        return;
    }
    const AnimationClip* clip = controller->states[static_cast<size_t>(index)].clip;
    // Turns the share of the clip into seconds: 0.5 of a 0.25 second clip enters at 0.125. The
    // zero blend also drops any fade in progress.
    Enter(index, clip ? normalizedTime * clip->Length() : 0.0f, 0);
}

// The view points into the controller's own string, so it must not be kept beyond that state's
// life.
std::string_view Animator::CurrentStateName() const {
    const_cast<Animator*>(this)->EnsureController();
    return _state >= 0 ? std::string_view(controller->states[static_cast<size_t>(_state)].name)
                       : std::string_view();
}

float Animator::NormalizedTime() const {
    if (_state < 0 || !controller) {
        return 0;
    }
    const AnimationClip* clip = controller->states[static_cast<size_t>(_state)].clip;
    if (!clip || clip->Length() <= 0) {
        // A state with nothing to play counts as played through, so a transition with an exit time
        // of 1 or less can still leave it.
        return 1.0f;
    }
    return _stateTime / clip->Length();
}

// The old state and its time are saved before being overwritten, since the fade goes on playing
// them. Only one outgoing state is kept: entering during a fade forgets the earlier one.
void Animator::Enter(int state, float time, float blend) {
    _blendFrom = blend > 0 && _state >= 0 ? _state : -1;
    _blendFromTime = _stateTime;
    _blendDuration = blend;
    _blendTime = 0;
    _state = state;
    _stateTime = time;
    if (const AnimationClip* clip = controller->states[static_cast<size_t>(state)].clip) {
        // With equal ends and the start included, only events lying exactly at the entry time
        // fire. Advance leaves out its start, so they are not raised again on the next step.
        Fire(*clip, time, time, true);
        // When fading, no pose is written here; the next Advance writes the first blended one.
        if (_blendFrom < 0) {
            Sample(*clip, time);
        }
    }
}

// Moves each property from its present value towards the curve by `weight`: from 0 towards 1 at
// weight 0.25 gives 0.25. The present value is read back from the object, so Advance must sample
// the outgoing clip first.
void Animator::SampleBlend(const AnimationClip& clip, float time, float weight) {
    float t = Wrap(clip, time);
    for (const Bound& b : BindingsOf(clip).bound) {
        if (b.owner.Get()) {
            float current = b.property->get(b.holder);
            b.property->set(b.holder, current + (b.curve->Evaluate(t) - current) * weight);
        }
    }
}

bool Animator::Holds(const AnimatorCondition& c) const {
    // The index is used unchecked because Validate has refused conditions on unknown parameters.
    int index = controller->FindParameter(c.parameter);
    const Value& v = _values[static_cast<size_t>(index)];
    bool isInt =
        controller->parameters[static_cast<size_t>(index)].kind == AnimatorParameterType::Int;
    // The two defaults are authored separately and may disagree until a setter runs, so the
    // parameter's kind decides which number counts.
    float number = isInt ? static_cast<float>(v.i) : v.f;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return v.b;
        case AnimatorConditionMode::IfNot:
            return !v.b;
        case AnimatorConditionMode::Greater:
            return number > c.threshold;
        case AnimatorConditionMode::Less:
            return number < c.threshold;
        case AnimatorConditionMode::Equals:
            // Equality is tested on the integer form, with the threshold rounded to the nearest
            // whole number: 1.6 compares as 2.
            return v.i == static_cast<int>(std::lround(c.threshold));
        case AnimatorConditionMode::NotEqual:
            return v.i != static_cast<int>(std::lround(c.threshold));
    }
    return false;
}

// Takes at most one transition per call. The first in list order that qualifies wins, so the order
// in the asset is the priority.
bool Animator::TryTransition() {
    const std::string& current = controller->states[static_cast<size_t>(_state)].name;
    for (const AnimatorTransition& t : controller->transitions) {
        bool any = t.from.empty() || t.from == "Any";
        // A wildcard skips its own target, or a condition that stays true would restart that state
        // on every step. A transition that names its source may lead back to the same state and
        // restart it.
        if (any ? t.to == current : t.from != current) {
            continue;
        }
        if (t.conditions.empty() && !t.hasExitTime) {
            continue;
        }
        // The time is not wrapped, so on a looping clip an exit time of 2 means two full lengths.
        // Once reached it stays reached, and the conditions may come true later.
        if (t.hasExitTime && NormalizedTime() < t.exitTime) {
            continue;
        }
        bool all = std::all_of(t.conditions.begin(), t.conditions.end(),
                               [this](const AnimatorCondition& c) { return Holds(c); });
        if (!all) {
            continue;
        }
        // Triggers are cleared only after every condition has held, so a transition that fails on
        // another condition does not use them up.
        for (const AnimatorCondition& c : t.conditions) {
            int index = controller->FindParameter(c.parameter);
            if (controller->parameters[static_cast<size_t>(index)].kind ==
                AnimatorParameterType::Trigger) {
                _values[static_cast<size_t>(index)].b = false;
            }
        }
        Enter(controller->FindState(t.to), 0, t.duration);
        return true;
    }
    return false;
}

// Looping time wraps into the clip, so the exact length maps to 0. fmod keeps the sign, hence the
// correction: -0.1 in a 1 second clip becomes 0.9. Other clips hold their first or last pose.
float Animator::Wrap(const AnimationClip& clip, float time) {
    float length = clip.Length();
    if (length <= 0) {
        return 0;
    }
    if (clip.loop) {
        float t = std::fmod(time, length);
        return t < 0 ? t + length : t;
    }
    return std::clamp(time, 0.0f, length);
}

// Raises events in the span after `from` up to and including `to`, so consecutive steps neither
// miss nor repeat one on the border. Time running backwards raises nothing. Several events passed
// in one step come in list order, not time order.
void Animator::Fire(const AnimationClip& clip, float from, float to, bool includeFrom) {
    if (clip.events.empty()) {
        return;
    }
    float length = clip.Length();
    for (const AnimationEvent& e : clip.events) {
        auto passes = [&](float t) { return (includeFrom ? t >= from : t > from) && t <= to; };
        if (clip.loop && length > 0) {
            auto first = static_cast<long long>(std::floor(from / length));
            auto last = static_cast<long long>(std::floor(to / length));
            // Tests the event once per lap touched. With length 1, an event at 0.25 and a step
            // from 0.9 to 2.3, the laps give 0.25, 1.25 and 2.25, and the last two fire. The cap
            // bounds the work when a long step meets a very short clip.
            for (long long k = first; k <= last && k - first < 1000; ++k) {
                if (passes(e.time + static_cast<float>(k) * length)) {
                    onEvent.Raise(e);
                    for (const auto& c : GetSceneObject().Components()) {
                        if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c.get());
                            r && c->IsActiveAndEnabled() && !c->IsDestroyed()) {
                            r->OnAnimationEvent(e);
                        }
                    }
                }
            }
        } else if (passes(e.time)) {
            onEvent.Raise(e);
            for (const auto& c : GetSceneObject().Components()) {
                if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c.get());
                    r && c->IsActiveAndEnabled() && !c->IsDestroyed()) {
                    r->OnAnimationEvent(e);
                }
            }
        }
    }
}

// Finds or builds the clip's resolved targets. The reference holds only until a later call adds an
// entry, since _bindings may then move.
Animator::ClipBindings& Animator::BindingsOf(const AnimationClip& clip) {
    for (ClipBindings& b : _bindings) {
        if (b.clip == &clip) {
            // One ended owner discards the whole entry and every path is looked up again, which
            // lets a replaced object be picked up. Curves that found no target are not stored, so
            // they are retried only at such a rebuild.
            bool stale = std::any_of(b.bound.begin(), b.bound.end(),
                                     [](const Bound& x) { return !x.owner.Get(); });
            if (!stale) {
                return b;
            }
            b.bound.clear();
            // A null clip marks the entry as free for reuse below.
            b.clip = nullptr;
        }
    }
    ClipBindings* slot = nullptr;
    for (ClipBindings& b : _bindings) {
        if (!b.clip) {
            slot = &b;
            break;
        }
    }
    if (!slot) {
        slot = &_bindings.emplace_back();
    }
    slot->clip = &clip;
    for (const AnimationCurveBinding& c : clip.curves) {
        const AnimatedProperty* property = AnimatedProperties::Find(c.component, c.property);
        SceneObject* target = c.path.empty() ? &GetSceneObject() : GetSceneObject().Find(c.path);
        Object* owner = nullptr;
        void* holder = property && target ? property->find(*target, owner) : nullptr;
        if (!holder) {
            std::string key =
                clip.AssetPath() + "|" + c.path + "|" + c.component + "." + c.property;
            if (std::find(_warned.begin(), _warned.end(), key) == _warned.end()) {
                _warned.push_back(key);
                Log::Warning("Animator on {}: clip {} animates {}.{} of \"{}\", which is not there",
                             GetSceneObject().Name(), clip.AssetPath(), c.component, c.property,
                             c.path);
            }
            continue;
        }
        // The curve's address inside the clip is kept, so clip.curves must not be resized while
        // this entry is in use.
        slot->bound.push_back({Weak<Object>(owner), holder, property, &c.curve});
    }
    return *slot;
}

void Animator::Sample(const AnimationClip& clip, float time) {
    float t = Wrap(clip, time);
    for (const Bound& b : BindingsOf(clip).bound) {
        if (b.owner.Get()) {
            b.property->set(b.holder, b.curve->Evaluate(t));
        }
    }
}

std::shared_ptr<ClipPlayback> Animator::PlayClipDirect(const AnimationClip& clip) {
    auto playback = std::make_shared<ClipPlayback>();
    playback->_clip = &clip;
    playback->_animator.Reset(this);
    // Listed before the first events fire, so receivers already see HasPlayback as true. The list
    // shares ownership, so the playback runs on if the caller drops the result. Reaching the
    // clip's end does not remove it: a clip that does not loop holds its last pose until Destroy.
    _playbacks.push_back(playback);
    Fire(clip, 0, 0, true);
    Sample(clip, 0);
    return playback;
}

void Animator::Advance(float deltaTime) {
    float dt = deltaTime * speed;
    if (!_playbacks.empty()) {
        // The state machine stands still; every playback moves on, the newest posing last.
        for (size_t i = 0; i < _playbacks.size(); ++i) {
            // This copy keeps the playback alive if an event receiver destroys it during Fire.
            std::shared_ptr<ClipPlayback> p = _playbacks[i];
            float from = p->_time;
            p->_time += dt;
            Fire(*p->_clip, from, p->_time, false);
            Sample(*p->_clip, p->_time);
        }
        return;
    }
    EnsureController();
    if (_state < 0) {
        return;
    }
    const AnimatorState& state = controller->states[static_cast<size_t>(_state)];
    float from = _stateTime;
    // The speeds multiply: a delta of 0.1 at animator speed 2 and state speed 0.5 moves the state
    // by 0.1 seconds.
    _stateTime += dt * state.speed;
    if (state.clip) {
        // Fired before transitions are tried, so an event at the very end of the clip is raised
        // before an exit time leaves the state, and parameters set by a receiver count in this
        // same step.
        Fire(*state.clip, from, _stateTime, false);
    }
    if (TryTransition()) {
        return;
    }
    if (_blendFrom >= 0) {
        // A cross-fade: the state left keeps playing under the new one, which takes over as the
        // fade goes on (what only the new state animates blends from the pose it found).
        const AnimatorState& old = controller->states[static_cast<size_t>(_blendFrom)];
        // The outgoing state is only sampled from here on, so its events no longer fire.
        _blendFromTime += dt * old.speed;
        _blendTime += dt;
        // Enter keeps _blendFrom only for a duration above 0, so the division is defined. The fade
        // follows the animator's speed but not the state's: 0.1 of 0.25 seconds gives 0.4.
        float weight = Mathf::Clamp01(_blendTime / _blendDuration);
        if (old.clip) {
            Sample(*old.clip, _blendFromTime);
        }
        if (state.clip) {
            SampleBlend(*state.clip, _stateTime, weight);
        }
        if (weight >= 1) {
            _blendFrom = -1;
        }
        return;
    }
    if (state.clip) {
        Sample(*state.clip, _stateTime);
    }
}

void Animator::OnEnable() {
    // Parameters return to their defaults as well; direct playbacks are left alone.
    _validated = nullptr;  // start over in the default state
    EnsureController();
}

void Animator::Update() {
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                           : Time::DeltaTime());
}

void RegisterAnimationTypes() {
    ClassRegistry::Register<Animator>();
    ClassRegistry::Register<AnimationClip>();
    ClassRegistry::Register<AnimatorController>();
}

}  // namespace Engine
