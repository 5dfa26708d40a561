/*
 * Turns a payload into a burst of flying elements. PlayDoober resolves both ends to panel-local
 * points through the providers for their types, then starts one Fly routine per element and a
 * Complete routine that waits for them. Each Fly borrows an element from its template's pool,
 * moves it along the curve, reports the arrival and hands it back. The list of active payloads
 * settles how a payload ends: Complete and OnDisable both take it off that list before calling
 * back, so one play is reported as completed or cancelled, not both.
 */
#include "src/ui/DooberPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/toolbox/RectTransformExtensions.h"
#include "src/ui/DooberElement.h"

namespace Rollshot::UI {

std::optional<Engine::Vec2> RectTransformProvider::GetScreenPosition(
    Engine::UI::RectTransform* const& forVal, Engine::Camera* cam) {
    if (!forVal) {
        return std::nullopt;
    }
    return Rollshot::Toolbox::RectTransformExtensions::GetScreenPosition(*forVal, cam);
}

void DooberPanel::DeclareFields(Engine::FieldTable<DooberPanel>& f) {
    f.Field("_tweenCurve", &DooberPanel::_tweenCurve);
    f.Field("_defaultDooberPrefab", &DooberPanel::_defaultDooberPrefab);
}

void DooberPanel::OnCreate() {
    // The search starts above the panel, so an enclosing canvas wins over one on the panel itself.
    Engine::SceneObject* parent = GetSceneObject().Parent();
    _canvas = parent ? parent->GetComponentInParent<Engine::UI::Canvas>() : nullptr;
    if (!_canvas) {
        _canvas = GetComponent<Engine::UI::Canvas>();
    }
    _rectTransform = GetComponent<Engine::UI::RectTransform>();
    RegisterDefaultProviders();
    // After this the default template is non-null, which Fly relies on when a payload brings no
    // template of its own.
    if (!_defaultDooberPrefab) {
        _defaultDooberPrefab = &DooberElement::Create(GetTransform());
    }
}

void DooberPanel::RegisterDefaultProviders() {
    TryRegisterPositionProvider<Engine::UI::RectTransform*>(
        std::make_shared<RectTransformProvider>());
    TryRegisterPositionProvider<Engine::Vec2>(std::make_shared<Vector2Provider>());
}

// The lookup needs the exact type the payload recorded. Registration keeps the list sorted by
// priority, so the first provider with an answer wins and one that returns nothing passes the
// question on.
std::optional<Engine::Vec2> DooberPanel::GetPositionFromProvider(const std::any& o,
                                                                 std::type_index type,
                                                                 Engine::Camera* cam) {
    auto found = _positionProviders.find(type);
    if (found == _positionProviders.end()) {
        return std::nullopt;
    }
    for (const auto& provider : found->second) {
        if (auto position = provider->GetScreenPosition(o, cam)) {
            return position;
        }
    }
    return std::nullopt;
}

// Returns both points or neither. Both are expressed in the panel rectangle's own space, so Fly
// can use them directly as local positions of the panel's children.
std::pair<std::optional<Engine::Vec3>, std::optional<Engine::Vec3>> DooberPanel::GetOriginAndTarget(
    const DooberPayload<>& payload) {
    auto origin =
        GetPositionFromProvider(payload.Origin(), payload.OriginType(), payload.OriginCamera);
    auto target =
        GetPositionFromProvider(payload.Target(), payload.TargetType(), payload.TargetCamera);
    if (!origin) {
        Engine::Log::Error("Non-Fatal: Position is null for origin object '{}' of type '{}'",
                           payload.Origin().type().name(), payload.OriginType().name());
        return {};
    }
    if (!target) {
        Engine::Log::Error("Non-Fatal: Position is null for target object '{}' of type '{}'",
                           payload.Target().type().name(), payload.TargetType().name());
        return {};
    }
    Engine::UI::Canvas* root = _canvas ? _canvas->RootCanvas() : nullptr;
    // An overlay canvas is drawn without a camera, so the conversion gets null there; other render
    // modes need the root canvas's world camera.
    const Engine::Camera* camera =
        root && root->renderMode != Engine::UI::RenderMode::ScreenSpaceOverlay ? root->worldCamera
                                                                               : nullptr;
    Engine::Vec2 from{};
    Engine::Vec2 to{};
    Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(*_rectTransform, *origin,
                                                                         camera, from);
    Engine::UI::RectTransformUtility::ScreenPointToLocalPointInRectangle(*_rectTransform, *target,
                                                                         camera, to);
    return {Engine::Vec3{from.x, from.y, 0}, Engine::Vec3{to.x, to.y, 0}};
}

// Pools are keyed by the template's address, and the create callback keeps a reference to the
// template, so a template must outlive its pool. The returned reference holds until OnDisable
// clears the map.
DooberPanel::ElementPool& DooberPanel::GetOrCreatePool(const DooberElement& prefab) {
    auto found = _dooberPools.find(&prefab);
    if (found != _dooberPools.end()) {
        return *found->second;
    }
    Engine::Transform* panel = &GetTransform();
    // The callbacks create, destroy, put away and take out an element, in that order. They work on
    // weak handles because an element can be destroyed outside the pool, in which case the last
    // three do nothing.
    auto pool = std::make_unique<ElementPool>(
        [&prefab, panel] {
            DooberElement& element = Engine::Runtime::Instance().Instantiate(prefab, panel);
            element.GetSceneObject().SetActive(true);
            return Engine::Weak<DooberElement>(&element);
        },
        [](const Engine::Weak<DooberElement>& element) {
            if (DooberElement* e = element.Get()) {
                Engine::Runtime::Instance().Destroy(e->GetSceneObject());
            }
        },
        [](const Engine::Weak<DooberElement>& element) {
            if (DooberElement* e = element.Get()) {
                // Clearing on return keeps an idle element from holding on to the previous
                // payload's picture.
                e->SetSprite({});
                e->GetSceneObject().SetActive(false);
            }
        },
        [](const Engine::Weak<DooberElement>& element) {
            if (DooberElement* e = element.Get()) {
                e->GetSceneObject().SetActive(true);
            }
        });
    return *_dooberPools.emplace(&prefab, std::move(pool)).first->second;
}

// A null payload or an end that cannot be placed starts nothing and calls none of the payload's
// callbacks. The ends are resolved once, here, so moving them later does not bend a flight. A
// count of zero or less starts no flights, and Complete then reports completion with nothing to
// wait for.
void DooberPanel::PlayDoober(std::shared_ptr<DooberPayload<>> payload, int count, float burstTime) {
    if (!payload) {
        return;
    }
    auto [origin, target] = GetOriginAndTarget(*payload);
    if (!origin || !target) {
        return;
    }
    // Listed before Complete starts, because Complete takes a missing payload as a cancelled one.
    _activePayloads.push_back(payload);
    std::vector<Engine::RoutineHandle> handles;
    handles.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // With a count of 4 and a burst time of 1, the delays are 0, 0.25, 0.5 and 0.75, and the
        // fractions reported on arrival are 0.25, 0.5, 0.75 and 1.
        float delay = static_cast<float>(i) / static_cast<float>(count) * burstTime;
        float fraction = static_cast<float>(i + 1) / static_cast<float>(count);
        handles.push_back(StartRoutine(Fly(payload, *origin, *target, delay, fraction, i == 0)));
    }
    StartRoutine(Complete(payload, std::move(handles)));
}

namespace {

// The wait lasts the clip's full length even without an animator, so the flight keeps the same
// timing whether or not anything is visibly played.
Engine::Routine PlayClip(Engine::Animator* animator, const Engine::AnimationClip& clip) {
    std::shared_ptr<Engine::ClipPlayback> playback;
    if (animator) {
        playback = animator->PlayClipDirect(clip);
    }
    co_await Engine::WaitForSeconds{clip.Length()};
    if (playback) {
        playback->Destroy();
    }
}

}  // namespace

Engine::Routine DooberPanel::Fly(std::shared_ptr<DooberPayload<>> payload, Engine::Vec3 origin,
                                 Engine::Vec3 target, float delay, float fraction, bool playOut) {
    if (delay > 0) {
        co_await Engine::WaitForSeconds{delay};
    }
    const DooberElement* prefab = payload->prefab ? payload->prefab : _defaultDooberPrefab;
    ElementPool& pool = GetOrCreatePool(*prefab);
    Engine::Weak<DooberElement> handle = pool.Get();
    DooberElement* element = handle.Get();
    // No arrival is reported for an element that could not be obtained, but the routine still
    // ends, so Complete is not held up.
    if (!element) {
        co_return;
    }
    // A pooled element still has the state its last flight and clips left behind, so sprite,
    // scale, size and position are all set again.
    element->SetSprite(payload->Sprite());
    element->GetTransform().SetLocalScale({1, 1, 1});
    Engine::UI::RectTransform* rect = element->Rect();
    Rollshot::Toolbox::RectTransformExtensions::SetSize(*rect, payload->Size());
    element->GetTransform().SetLocalPosition(origin);

    auto* animator = element->GetComponent<Engine::Animator>();
    if (prefab->AnimIn()) {
        co_await PlayClip(animator, *prefab->AnimIn());
    }

    const auto& keys = _tweenCurve.Keys();
    // A curve without keys gives a length of zero: the loop is skipped and the element goes
    // straight to the target.
    float duration = keys.empty() ? 0 : keys.back().time;
    for (float t = 0; t < duration; t += Engine::Time::DeltaTime()) {
        // The clamp stops an overshooting curve from carrying the element past either end. On the
        // default linear curve, t = 0.25 gives k = 0.5, halfway along.
        float k = std::clamp(_tweenCurve.Evaluate(t), 0.0f, 1.0f);
        element->GetTransform().SetLocalPosition(
            {origin.x + (target.x - origin.x) * k, origin.y + (target.y - origin.y) * k, 0});
        co_await Engine::NextFrame{};
    }
    // The loop ends once t reaches the duration, so its last step usually falls short. The element
    // is put exactly on the target and given a frame there before the arrival is reported.
    element->GetTransform().SetLocalPosition(target);
    co_await Engine::NextFrame{};
    if (payload->DooberReachedTarget) {
        payload->DooberReachedTarget(fraction);
    }
    // PlayDoober sets playOut for the first element of a burst alone. Complete waits for the whole
    // routine, so this clip also delays the completion callback.
    if (playOut && prefab->AnimOut()) {
        co_await PlayClip(animator, *prefab->AnimOut());
    }
    pool.Pool(handle);
}

Engine::Routine DooberPanel::Complete(std::shared_ptr<DooberPayload<>> payload,
                                      std::vector<Engine::RoutineHandle> handles) {
    for (const Engine::RoutineHandle& handle : handles) {
        co_await handle;
    }
    // OnDisable empties the list, so a payload not found here has been cancelled and must not be
    // reported as completed. A payload played twice at once has two entries, and each Complete
    // removes one.
    auto it = std::find(_activePayloads.begin(), _activePayloads.end(), payload);
    if (it != _activePayloads.end()) {
        _activePayloads.erase(it);
        if (payload->DooberCompleted) {
            payload->DooberCompleted();
        }
    }
}

void DooberPanel::OnDisable() {
    for (auto& [prefab, pool] : _dooberPools) {
        pool->ClearPool();
    }
    _dooberPools.clear();
    std::vector<std::shared_ptr<DooberPayload<>>> cancelled;
    // Swapping the list out first lets a cancel callback play or query payloads without disturbing
    // this loop, and leaves nothing for a late Complete to find.
    cancelled.swap(_activePayloads);
    for (const auto& payload : cancelled) {
        if (payload->DooberCancelled) {
            payload->DooberCancelled();
        }
    }
}

}  // namespace Rollshot::UI
