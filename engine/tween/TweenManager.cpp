/*
 * Animates transforms and arbitrary values over time, keeping each tween in a reusable slot that
 * callers reach through a handle of index and generation. A creating call fills a slot; from then
 * on Step adds each frame's delta and hands a normalized time to Advance, which captures the start
 * value once (Begin) and writes the eased result (Apply). A tween that runs out goes through
 * Finish, which writes the end value, releases the slot and only then runs the callbacks.
 * Callbacks may create or kill tweens in the middle of a pass, so serial numbers mark the
 * newcomers and generations expose stale handles.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {

// Frame deltas add up in floats: a tween that is this close to its end has ended.
constexpr double kEndTolerance = 1e-5;

// Common storage for float, vector and colour values, so one start, one end and one blending loop
// serve every kind. Unused lanes are 0 at both ends and therefore stay 0 when blended.
struct V4 {
    float v[4] = {0, 0, 0, 0};

    static V4 Of(float f) { return {{f, 0, 0, 0}}; }
    static V4 Of(Vec3 p) { return {{p.x, p.y, p.z, 0}}; }
    static V4 Of(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    Vec3 AsVec3() const { return {v[0], v[1], v[2]}; }
    Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
};

// An empty callback is skipped. A std::exception is logged instead of passed on, so one bad
// callback does not cut short the Step pass for the remaining tweens.
void Invoke(const std::function<void()>& callback) {
    if (!callback) {
        return;
    }
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

// Inserts `step` right after the first step of type `after`, depth first; at the end of the
// root when there is none.
bool InsertAfter(FrameStep& parent, const std::string& after, FrameStep& step) {
    // `step` is moved from only when a match is found. On false it is still whole, and the caller
    // can place it elsewhere, as the constructor does.
    for (size_t i = 0; i < parent.children.size(); ++i) {
        if (parent.children[i].type == after) {
            parent.children.insert(parent.children.begin() + static_cast<long>(i) + 1,
                                   std::move(step));
            return true;
        }
        if (InsertAfter(parent.children[i], after, step)) {
            return true;
        }
    }
    return false;
}

// Removes only the first match, searching depth first; false means that nothing was there to
// remove.
bool RemoveStep(FrameStep& parent, const std::string& type) {
    for (size_t i = 0; i < parent.children.size(); ++i) {
        if (parent.children[i].type == type) {
            parent.children.erase(parent.children.begin() + static_cast<long>(i));
            return true;
        }
        if (RemoveStep(parent.children[i], type)) {
            return true;
        }
    }
    return false;
}

// Picks a uniformly spread point on the unit sphere: a uniform height z, then a uniform angle on
// the circle at that height. For z = 0.6 the circle's radius is 0.8.
Vec3 RandomDirection(Random& random) {
    float z = random.Range(-1.0f, 1.0f);
    float angle = random.Range(0.0f, 2.0f * Mathf::Pi);
    // The max keeps a rounding error near z = 1 or -1 from giving sqrt a negative number.
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace

// Where a tween reads and writes its value: Custom uses the slot's functions, the others use its
// transform pointer.
enum class TweenManager::Channel : uint8_t {
    Custom,
    LocalScale,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation
};
// How Apply combines the start value, `to` and the eased time.
enum class TweenManager::Mode : uint8_t { Lerp, Euler, Punch, Shake };

namespace {
// Selects the getter and setter pair of a Custom tween; the transform channels do not look at it.
enum class ValueKind : uint8_t { Float, Vector, Color };
}

// State of one tween. Slots are held by unique_ptr and reused, so a reference to one stays valid
// when a callback makes the slot list grow.
struct TweenManager::Slot {
    uint32_t index = 0;
    // Goes up at each release, which makes handles to the previous tween in this slot fail in
    // Find.
    uint32_t generation = 1;
    bool active = false;
    uint64_t serial = 0;  // creation order, to leave out tweens made while a pass runs

    // Only compared as an identity by Kill, Complete and IsTweening, never dereferenced.
    const void* target = nullptr;
    std::weak_ptr<const Detail::LifeToken> life;
    // Tells a target that has no life token, which counts as alive, from one whose token has
    // expired.
    bool hasLife = false;

    Channel channel = Channel::Custom;
    Mode mode = Mode::Lerp;
    ValueKind kind = ValueKind::Float;
    // Not owned. Step and Finish check TargetAlive before anything reads or writes through it.
    Transform* transform = nullptr;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vec3()> getVector;
    std::function<void(Vec3)> setVector;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
    // Filled by Begin, so it means nothing until `started` is true.
    V4 from;
    V4 to;  // the end value; for punches the punch, for shakes the strength
    int vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    bool fadeOut = true;
    std::vector<Vec3> points;  // a shake's offsets, made when it starts

    float duration = 0;
    float delay = 0;
    // At least 1, or -1 for endless.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    // Includes the delay; a double, so that long-running tweens lose less precision as small
    // deltas add up.
    double elapsed = 0;
    bool started = false;
    int completedLoops = 0;

    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // Fetches the current value as the tween's start. A Custom tween without a getter starts from
    // 0, the zero vector or white, depending on its kind.
    V4 Read() const {
        switch (channel) {
            case Channel::LocalScale:
                return V4::Of(transform->LocalScale());
            case Channel::Position:
                return V4::Of(transform->Position());
            case Channel::LocalPosition:
                return V4::Of(transform->LocalPosition());
            case Channel::Rotation:
                return V4::Of(transform->EulerAngles());
            case Channel::LocalRotation:
                return V4::Of(transform->LocalEulerAngles());
            case Channel::Custom:
                break;
        }
        switch (kind) {
            case ValueKind::Float:
                return V4::Of(getFloat ? getFloat() : 0.0f);
            case ValueKind::Vector:
                return V4::Of(getVector ? getVector() : Vec3::Zero());
            case ValueKind::Color:
                return V4::Of(getColor ? getColor() : Color::White());
        }
        return {};
    }

    // Counterpart of Read for the same channel and kind. Without a setter the value is dropped,
    // but the tween still runs and its callbacks still fire.
    void Write(const V4& value) const {
        switch (channel) {
            case Channel::LocalScale:
                transform->SetLocalScale(value.AsVec3());
                return;
            case Channel::Position:
                transform->SetPosition(value.AsVec3());
                return;
            case Channel::LocalPosition:
                transform->SetLocalPosition(value.AsVec3());
                return;
            case Channel::Rotation:
                transform->SetEulerAngles(value.AsVec3());
                return;
            case Channel::LocalRotation:
                transform->SetLocalEulerAngles(value.AsVec3());
                return;
            case Channel::Custom:
                break;
        }
        switch (kind) {
            case ValueKind::Float:
                if (setFloat) {
                    setFloat(value.v[0]);
                }
                return;
            case ValueKind::Vector:
                if (setVector) {
                    setVector(value.AsVec3());
                }
                return;
            case ValueKind::Color:
                if (setColor) {
                    setColor(value.AsColor());
                }
                return;
        }
    }
};

// ---- Tween handle -----------------------------------------------------------------------------

bool Tween::IsActive() const {
    return _manager && _manager->Find(*this);
}

// Like the other setters, looks the slot up again on each call: on an empty handle or an ended
// tween it does nothing, and it returns the handle for chaining either way.
Tween& Tween::SetEase(Ease ease) {
    if (auto* s = _manager ? _manager->Find(*this) : nullptr) {
        s->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* s = _manager ? _manager->Find(*this) : nullptr) {
        // A negative delay counts as none.
        s->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* s = _manager ? _manager->Find(*this) : nullptr) {
        // Every negative count becomes -1 (endless) and 0 becomes 1, so Step and Finish need only
        // test `loops > 0`.
        s->loops = count < 0 ? -1 : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto* s = _manager ? _manager->Find(*this) : nullptr) {
        s->unscaled = unscaled;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* s = _manager ? _manager->Find(*this) : nullptr) {
        // Replaces an earlier callback; there is one per tween.
        s->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* s = _manager ? _manager->Find(*this) : nullptr) {
        s->onUpdate = std::move(callback);
    }
    return *this;
}

// Leaves the animated value where it is and runs no callback.
void Tween::Kill() {
    if (auto* s = _manager ? _manager->Find(*this) : nullptr) {
        _manager->Release(*s);
    }
}

// Takes the same path as a natural end, so the end value is written and both callbacks run.
void Tween::Complete() {
    if (_manager && _manager->Find(*this)) {
        _manager->Finish(_index, true);
    }
}

// Counts from the end of the delay and over all loops, not just the current one. It is 0 during
// the delay and again once the tween has ended.
float Tween::Elapsed() const {
    auto* s = _manager ? _manager->Find(*this) : nullptr;
    return s ? static_cast<float>(std::max(0.0, s->elapsed - s->delay)) : 0.0f;
}

// Length of a single loop, without the delay.
float Tween::Duration() const {
    auto* s = _manager ? _manager->Find(*this) : nullptr;
    return s ? s->duration : 0.0f;
}

int Tween::CompletedLoops() const {
    auto* s = _manager ? _manager->Find(*this) : nullptr;
    return s ? s->completedLoops : 0;
}

// ---- TweenManager -----------------------------------------------------------------------------

TweenManager::TweenManager() : _runtime(&Runtime::Instance()) {
    // The step captures `this`, so it must not outlive the manager; the destructor takes it out of
    // the loop again.
    FrameStep step{FrameStepName,
                   [this] {
                       const TimeState& time = _runtime->TimeData();
                       Step(time.deltaTime, time.unscaledDeltaTime);
                   },
                   {}};
    FrameStep& root = _runtime->Loop().Root();
    // Without a component update step in the tree, tweens run last in the root.
    if (!InsertAfter(root, FrameLoop::ComponentUpdate, step)) {
        root.children.push_back(std::move(step));
    }
}

TweenManager::~TweenManager() {
    RemoveStep(_runtime->Loop().Root(), FrameStepName);
}

TweenManager& TweenManager::Instance() {
    return Runtime::Instance().Service<TweenManager>();
}

TweenManager::Slot* TweenManager::Find(const Tween& handle) const {
    if (handle._index >= _slots.size()) {
        return nullptr;
    }
    Slot* s = _slots[handle._index].get();
    // The generation must match as well as the index. If slot 3 is released at generation 1 and
    // reused at 2, an old handle (3, 1) finds nothing instead of steering the new tween.
    return s->active && s->generation == handle._generation ? s : nullptr;
}

Tween TweenManager::Create(TweenTarget target, Channel channel, Mode mode, float duration) {
    uint32_t index;
    // Prefers the slot released last and grows the list only when none is free.
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.push_back(std::make_unique<Slot>());
        _slots.back()->index = index;
    }
    Slot& s = *_slots[index];
    // A reused slot still holds its last tween's settings, so each one is reset here. The
    // functions are not, because Release has already cleared them. A new field needs a reset in
    // one of the two places.
    s.active = true;
    s.serial = _nextSerial++;
    s.target = target.Id();
    s.life = target.Life();
    s.hasLife = target.HasLife();
    s.channel = channel;
    s.mode = mode;
    s.kind = ValueKind::Float;
    s.transform = nullptr;
    s.from = {};
    s.to = {};
    s.vibrato = 10;
    s.elasticity = 1;
    s.randomness = 90;
    s.fadeOut = true;
    s.points.clear();
    // A negative duration becomes 0, which ends the tween on its first step with a positive delta
    // after the delay.
    s.duration = std::max(0.0f, duration);
    s.delay = 0;
    s.loops = 1;
    s.loopType = LoopType::Restart;
    s.ease = Ease::OutQuad;
    s.unscaled = false;
    s.elapsed = 0;
    s.started = false;
    s.completedLoops = 0;
    ++_active;
    return Tween(this, index, s.generation);
}

void TweenManager::Release(Slot& s) {
    // Makes a second release harmless. Otherwise the index would enter `_free` twice and two
    // tweens would share one slot.
    if (!s.active) {
        return;
    }
    s.active = false;
    ++s.generation;
    s.life.reset();
    s.transform = nullptr;
    // Clearing the functions also frees whatever they captured, rather than holding it until the
    // slot is reused.
    s.getFloat = nullptr;
    s.setFloat = nullptr;
    s.getVector = nullptr;
    s.setVector = nullptr;
    s.getColor = nullptr;
    s.setColor = nullptr;
    s.onComplete = nullptr;
    s.onUpdate = nullptr;
    --_active;
    _free.push_back(s.index);
}

// The weak token does not keep the target alive. A target counts as dead as soon as it is flagged
// destroyed, even if something still holds its token.
bool TweenManager::TargetAlive(const Slot& s) const {
    if (!s.hasLife) {
        return true;
    }
    auto life = s.life.lock();
    return life && !life->destroyed;
}

Tween TweenManager::TransformTween(Transform& transform, Channel channel, Mode mode, Vec3 to,
                                   float duration) {
    Tween tween = Create(TweenTarget(transform), channel, mode, duration);
    // Find cannot fail here, since Create has just activated the slot with this generation.
    Slot& s = *Find(tween);
    s.transform = &transform;
    // For punches and shakes this is not an end value but the size of the offset, which Apply adds
    // to the start.
    s.to = V4::Of(to);
    return tween;
}

Tween TweenManager::Scale(Transform& transform, Vec3 to, float duration) {
    return TransformTween(transform, Channel::LocalScale, Mode::Lerp, to, duration);
}

Tween TweenManager::Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vec3(to, to, to), duration);
}

Tween TweenManager::Move(Transform& transform, Vec3 worldTo, float duration) {
    return TransformTween(transform, Channel::Position, Mode::Lerp, worldTo, duration);
}

Tween TweenManager::LocalMove(Transform& transform, Vec3 to, float duration) {
    return TransformTween(transform, Channel::LocalPosition, Mode::Lerp, to, duration);
}

Tween TweenManager::Rotate(Transform& transform, Vec3 worldEulerTo, float duration) {
    return TransformTween(transform, Channel::Rotation, Mode::Euler, worldEulerTo, duration);
}

Tween TweenManager::LocalRotate(Transform& transform, Vec3 eulerTo, float duration) {
    return TransformTween(transform, Channel::LocalRotation, Mode::Euler, eulerTo, duration);
}

Tween TweenManager::PunchTween(Transform& transform, Channel channel, Vec3 punch, float duration,
                               int vibrato, float elasticity) {
    Tween tween = TransformTween(transform, channel, Mode::Punch, punch, duration);
    Slot& s = *Find(tween);
    // At least one oscillation, and elasticity within 0..1, so that the backward swing is never
    // larger than the forward one.
    s.vibrato = std::max(1, vibrato);
    s.elasticity = Mathf::Clamp01(elasticity);
    return tween;
}

Tween TweenManager::PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato,
                               float elasticity) {
    return PunchTween(transform, Channel::LocalScale, punch, duration, vibrato, elasticity);
}

Tween TweenManager::PunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato,
                                  float elasticity) {
    return PunchTween(transform, Channel::LocalPosition, punch, duration, vibrato, elasticity);
}

Tween TweenManager::PunchRotation(Transform& transform, Vec3 punch, float duration, int vibrato,
                                  float elasticity) {
    return PunchTween(transform, Channel::LocalRotation, punch, duration, vibrato, elasticity);
}

Tween TweenManager::ShakeTween(Transform& transform, Channel channel, float duration, Vec3 strength,
                               int vibrato, float randomness, bool fadeOut) {
    Tween tween = TransformTween(transform, channel, Mode::Shake, strength, duration);
    Slot& s = *Find(tween);
    // At least one offset, which also keeps Begin's division by `vibrato` valid.
    s.vibrato = std::max(1, vibrato);
    s.randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    s.fadeOut = fadeOut;
    return tween;
}

Tween TweenManager::ShakeScale(Transform& transform, float duration, Vec3 strength, int vibrato,
                               float randomness, bool fadeOut) {
    return ShakeTween(transform, Channel::LocalScale, duration, strength, vibrato, randomness,
                      fadeOut);
}

Tween TweenManager::ShakeScale(Transform& transform, float duration, float strength, int vibrato,
                               float randomness, bool fadeOut) {
    return ShakeScale(transform, duration, Vec3(strength, strength, strength), vibrato, randomness,
                      fadeOut);
}

Tween TweenManager::ShakePosition(Transform& transform, float duration, Vec3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return ShakeTween(transform, Channel::LocalPosition, duration, strength, vibrato, randomness,
                      fadeOut);
}

Tween TweenManager::ShakeRotation(Transform& transform, float duration, Vec3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return ShakeTween(transform, Channel::LocalRotation, duration, strength, vibrato, randomness,
                      fadeOut);
}

Tween TweenManager::FloatTo(TweenTarget target, std::function<float()> getter,
                            std::function<void(float)> setter, float to, float duration) {
    Tween tween = Create(target, Channel::Custom, Mode::Lerp, duration);
    Slot& s = *Find(tween);
    // The kind must match the pair of functions set below, because Read and Write choose by it.
    s.kind = ValueKind::Float;
    s.getFloat = std::move(getter);
    s.setFloat = std::move(setter);
    s.to = V4::Of(to);
    return tween;
}

Tween TweenManager::VectorTo(TweenTarget target, std::function<Vec3()> getter,
                             std::function<void(Vec3)> setter, Vec3 to, float duration) {
    Tween tween = Create(target, Channel::Custom, Mode::Lerp, duration);
    Slot& s = *Find(tween);
    s.kind = ValueKind::Vector;
    s.getVector = std::move(getter);
    s.setVector = std::move(setter);
    s.to = V4::Of(to);
    return tween;
}

Tween TweenManager::ColorTo(TweenTarget target, std::function<Color()> getter,
                            std::function<void(Color)> setter, Color to, float duration) {
    Tween tween = Create(target, Channel::Custom, Mode::Lerp, duration);
    Slot& s = *Find(tween);
    s.kind = ValueKind::Color;
    s.getColor = std::move(getter);
    s.setColor = std::move(setter);
    s.to = V4::Of(to);
    return tween;
}

void TweenManager::Begin(Slot& s) {
    s.started = true;
    // Read at the first advance rather than at creation, so a delayed tween starts from whatever
    // the value is by then.
    s.from = s.Read();
    if (s.mode != Mode::Shake) {
        return;
    }
    // Each offset points roughly away from the previous one, turned by up to `randomness`.
    // A shake is a look: it must not draw from (and shift) the simulation's sequence.
    Random& random = _runtime->CosmeticRng();
    Vec3 strength = s.to.AsVec3();
    Vec3 direction = RandomDirection(random);
    s.points.clear();
    for (int i = 0; i < s.vibrato; ++i) {
        if (i > 0) {
            Quat turn =
                Quat::AngleAxis(random.Range(-s.randomness, s.randomness), RandomDirection(random));
            direction = (turn * -direction).Normalized();
        }
        // Shrinks linearly by index: with a vibrato of 4 the factors are 1, 0.75, 0.5 and 0.25.
        float fade =
            s.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(s.vibrato) : 1.0f;
        // Scaled per axis, so an axis with zero strength does not move at all.
        s.points.push_back(Vec3::Scale(direction, strength) * fade);
    }
}

void TweenManager::Apply(Slot& s, float t) {
    float e = Evaluate(s.ease, t);
    V4 value = s.from;
    switch (s.mode) {
        case Mode::Lerp:
            for (int i = 0; i < 4; ++i) {
                value.v[i] = s.from.v[i] + (s.to.v[i] - s.from.v[i]) * e;
            }
            break;
        case Mode::Euler:
            for (int i = 0; i < 3; ++i) {
                // Adds the shortest signed difference: from 350 to 10 degrees it is +20, so the
                // angle runs up to 370 instead of back through 180.
                value.v[i] = s.from.v[i] + Mathf::DeltaAngle(s.from.v[i], s.to.v[i]) * e;
            }
            break;
        case Mode::Punch: {
            float factor = 0.0f;
            // From e = 1 on the offset stays zero, so the value ends exactly at its start; past 1,
            // the fade below would turn negative.
            if (e < 1.0f) {
                // One full sine cycle per oscillation. With a vibrato of 10 and e = 0.025 the sine
                // is at its peak of 1, and the fade leaves 0.975 of the punch.
                factor = std::sin(e * static_cast<float>(s.vibrato) * 2.0f * Mathf::Pi);
                if (factor < 0.0f) {
                    // Only the swing against the punch is scaled; an elasticity of 0 removes it.
                    factor *= s.elasticity;
                }
                factor *= 1.0f - e;
            }
            for (int i = 0; i < 3; ++i) {
                value.v[i] = s.from.v[i] + s.to.v[i] * factor;
            }
            break;
        }
        case Mode::Shake: {
            // From the start through every offset and back to the start.
            int n = static_cast<int>(s.points.size());
            // n offsets make n + 1 stretches, as the path begins and ends at zero. With n = 3 and
            // e = 0.5, x is 2, so the value sits exactly on the second offset.
            float x = Mathf::Clamp01(e) * static_cast<float>(n + 1);
            // At e = 1, x equals n + 1; the min keeps the last stretch with f = 1, which lands on
            // zero and avoids an index past the points.
            int segment = std::min(static_cast<int>(x), n);
            float f = x - static_cast<float>(segment);
            Vec3 a = segment == 0 ? Vec3::Zero() : s.points[segment - 1];
            Vec3 b = segment == n ? Vec3::Zero() : s.points[segment];
            Vec3 offset = a + (b - a) * f;
            value.v[0] += offset.x;
            value.v[1] += offset.y;
            value.v[2] += offset.z;
            break;
        }
    }
    s.Write(value);
}

void TweenManager::Finish(uint32_t index, bool callUpdate) {
    Slot& s = *_slots[index];
    if (!s.active) {
        return;
    }
    if (!TargetAlive(s)) {
        Release(s);
        return;
    }
    // An endless tween has no last loop, so the one it is in decides where it ends.
    int lastLoop = s.loops > 0 ? s.loops - 1 : s.completedLoops;
    // A Yoyo tween with 2 loops ends on its way back, at the start value; with 3 it ends at `to`.
    bool backwards = s.loopType == LoopType::Yoyo && lastLoop % 2 == 1;
    // Also starts a tween that is still in its delay, so its start value is read first. On failure
    // the slot is already released and no callback runs.
    if (!Advance(s, backwards ? 0.0f : 1.0f)) {
        return;
    }
    // Both callbacks are taken out first because Release clears them. Releasing before the calls
    // means that they see this tween as ended and may reuse its slot, so `s` must not be touched
    // afterwards.
    std::function<void()> update = callUpdate ? std::move(s.onUpdate) : nullptr;
    std::function<void()> complete = std::move(s.onComplete);
    Release(s);
    Invoke(update);
    Invoke(complete);
}

// Starts the tween if needed and writes its value at t. False means that the slot has been
// released and the caller must leave it alone.
bool TweenManager::Advance(Slot& s, float t) {
    // A getter or setter that throws ends its tween; the others go on.
    try {
        if (!s.started) {
            Begin(s);
        }
        Apply(s, t);
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e);
        Release(s);
        return false;
    }
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
    // A tween created by a callback in this pass may land in a free slot further on. Its serial is
    // at or above this limit, so it waits for the next frame instead of receiving this frame's
    // delta.
    uint64_t limit = _nextSerial;
    size_t count = _slots.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& s = *_slots[i];
        if (!s.active || s.serial >= limit) {
            continue;
        }
        if (!TargetAlive(s)) {
            Release(s);
            continue;
        }
        float dt = s.unscaled ? unscaledDeltaTime : deltaTime;
        // While game time stands still, scaled tweens neither write values nor call back; unscaled
        // ones go on.
        if (dt <= 0.0f) {
            continue;
        }
        s.elapsed += dt;
        if (s.elapsed + kEndTolerance < s.delay) {
            continue;
        }
        double position = std::max(0.0, s.elapsed - s.delay);
        // The total covers all loops. With a duration of 1 and one loop, a position of 0.999995
        // already counts as the end. A zero duration ends here even for endless tweens, which
        // keeps the divisions below valid.
        if (s.duration <= 0.0f ||
            (s.loops > 0 && position + kEndTolerance >= double(s.duration) * s.loops)) {
            Finish(static_cast<uint32_t>(i), true);
            continue;
        }
        // With a duration of 0.5 and a position of 0.7, loop is 1, local is 0.2 and t is 0.4; Yoyo
        // runs odd loops backwards, which turns t into 0.6.
        int loop = static_cast<int>(std::floor(position / s.duration));
        double local = position - double(loop) * s.duration;
        s.completedLoops = loop;
        auto t = static_cast<float>(local / s.duration);
        if (s.loopType == LoopType::Yoyo && loop % 2 == 1) {
            t = 1.0f - t;
        }
        if (!Advance(s, t)) {
            continue;
        }
        if (s.onUpdate) {
            // The callback may kill this tween or start others; it is kept out of the slot
            // while it runs.
            uint32_t generation = s.generation;
            std::function<void()> update = std::move(s.onUpdate);
            Invoke(update);
            Slot& again = *_slots[i];
            // Puts the callback back only if the same tween still lives here and did not set
            // itself a new one meanwhile.
            if (again.active && again.generation == generation && !again.onUpdate) {
                again.onUpdate = std::move(update);
            }
        }
    }
}

int TweenManager::Kill(TweenTarget target) {
    int count = 0;
    for (auto& slot : _slots) {
        if (slot->active && slot->target == target.Id()) {
            Release(*slot);
            ++count;
        }
    }
    return count;
}

int TweenManager::Complete(TweenTarget target) {
    int count = 0;
    // Completion callbacks may start new tweens on the same target; those are not completed.
    uint64_t limit = _nextSerial;
    // Goes by index and rereads the size, because callbacks run by Finish may add slots, which
    // would invalidate iterators.
    for (size_t i = 0; i < _slots.size(); ++i) {
        const Slot& s = *_slots[i];
        if (s.active && s.target == target.Id() && s.serial < limit) {
            Finish(static_cast<uint32_t>(i), true);
            ++count;
        }
    }
    return count;
}

// Tweens still in their delay count. Those of a dead target do not, even though their slots stay
// active until the next pass releases them.
bool TweenManager::IsTweening(TweenTarget target) const {
    return std::any_of(_slots.begin(), _slots.end(), [&](const auto& slot) {
        return slot->active && slot->target == target.Id() && TargetAlive(*slot);
    });
}

void TweenManager::KillAll() {
    for (auto& slot : _slots) {
        Release(*slot);
    }
}

// Kept in step by Create and Release, so it includes delayed tweens and those of dead targets not
// yet released.
int TweenManager::ActiveCount() const {
    return _active;
}

}  // namespace Engine
