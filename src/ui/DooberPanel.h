/*
 * Declares the panel and defines its provider registry inline, since the registration templates
 * have to be visible to their callers. An end of a payload is placed by the list of providers
 * stored under its run-time type, tried from the highest priority down. OnCreate must run before
 * PlayDoober, because it finds the panel's rectangle, registers the built-in providers and settles
 * the default template.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "src/toolbox/GenericPool.h"
#include "src/ui/DooberPayload.h"
#include "src/ui/DooberPositionProvider.h"

namespace Engine::UI {
class Canvas;
class RectTransform;
}  // namespace Engine::UI

namespace Rollshot::UI {

class DooberElement;

// A rectangle of a canvas in whose space reward icons fly from one place to another along the
// authored curve (its last key is the flight's length, in game time). Elements are pooled per
// template; disabling the panel cancels every flight and forgets the pools.
class DooberPanel : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<DooberPanel>& f);

    template <typename T>
    void TryRegisterPositionProvider(std::shared_ptr<IDooberPositionProvider<T>> provider) {
        auto& list = _positionProviders[std::type_index(typeid(T))];
        if (!provider || std::find(list.begin(), list.end(), provider) != list.end()) {
            return;
        }
        list.push_back(std::move(provider));
        // The stable sort keeps registration order among equal priorities: 0, 5, 0 becomes 5,
        // first 0, second 0. A provider meant to override a built-in one, which has priority 0,
        // therefore needs a higher value.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a->DooberProviderPriority() > b->DooberProviderPriority();
        });
    }
    // Drops every provider of the type, including the built-in one if T is a type registered by
    // OnCreate.
    template <typename T>
    bool UnregisterPositionProvider() {
        return _positionProviders.erase(std::type_index(typeid(T))) > 0;
    }
    // Matches by pointer, so the caller must pass the same shared object it registered.
    template <typename T>
    bool UnregisterPositionProvider(const std::shared_ptr<IDooberPositionProvider<T>>& provider) {
        auto found = _positionProviders.find(std::type_index(typeid(T)));
        if (found == _positionProviders.end()) {
            return false;
        }
        auto& list = found->second;
        auto it = std::find(list.begin(), list.end(), provider);
        if (it == list.end()) {
            return false;
        }
        list.erase(it);
        return true;
    }
    size_t ProviderCount(std::type_index type) const {
        auto found = _positionProviders.find(type);
        return found == _positionProviders.end() ? 0 : found->second.size();
    }

    void PlayDoober(std::shared_ptr<DooberPayload<>> payload) {
        // A single element leaves without delay and reports a fraction of 1.
        PlayDoober(std::move(payload), 1, 0);
    }
    void PlayDoober(std::shared_ptr<DooberPayload<>> payload, int count, float burstTime);

    // Counts plays rather than elements: a burst of ten is one entry.
    size_t ActivePayloadCount() const { return _activePayloads.size(); }
    const DooberElement* DefaultDooberPrefab() const { return _defaultDooberPrefab; }

    void OnCreate() override;
    void OnDisable() override;

private:
    using ElementPool = Rollshot::Toolbox::GenericPool<Engine::Weak<DooberElement>>;

    std::pair<std::optional<Engine::Vec3>, std::optional<Engine::Vec3>> GetOriginAndTarget(
        const DooberPayload<>& payload);
    ElementPool& GetOrCreatePool(const DooberElement& prefab);
    std::optional<Engine::Vec2> GetPositionFromProvider(const std::any& o, std::type_index type,
                                                        Engine::Camera* cam);
    // The routines take the payload by value so that their own frames share ownership of it; a
    // reference could dangle once the routine is suspended and the caller has returned.
    Engine::Routine Fly(std::shared_ptr<DooberPayload<>> payload, Engine::Vec3 origin,
                        Engine::Vec3 target, float delay, float fraction, bool playOut);
    Engine::Routine Complete(std::shared_ptr<DooberPayload<>> payload,
                             std::vector<Engine::RoutineHandle> handles);
    void RegisterDefaultProviders();

    // The time of the last key sets the flight's length, here half a second unless a curve is
    // authored.
    Engine::Curve _tweenCurve = Engine::Curve::Linear(0, 0, 0.5f, 1);
    const DooberElement* _defaultDooberPrefab = nullptr;
    std::unordered_map<std::type_index, std::vector<std::shared_ptr<IDooberPositionProvider<>>>>
        _positionProviders;
    // One entry per play still under way, so the same payload can appear more than once.
    std::vector<std::shared_ptr<DooberPayload<>>> _activePayloads;
    std::unordered_map<const DooberElement*, std::unique_ptr<ElementPool>> _dooberPools;
    Engine::UI::Canvas* _canvas = nullptr;
    Engine::UI::RectTransform* _rectTransform = nullptr;
};

}  // namespace Rollshot::UI
