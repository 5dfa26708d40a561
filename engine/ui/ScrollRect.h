#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Rect.h"

namespace Engine::UI {

class RectTransform;

// Clips what its object and its descendants draw to its rectangle (seen on screen as the
// smallest upright rectangle around it), and keeps pointers outside it from hitting them: the
// window of a scroll list.
class RectMask2D : public Component {
public:
    static void DeclareFields(FieldTable<RectMask2D>& /*f*/) {}

    // The screen rectangle that the enabled masks on and above `object` let through; false when
    // there is none.
    static bool ClipOf(SceneObject& object, Rect& clip);
};

enum class MovementType { Unrestricted, Elastic, Clamped };

// A window (`viewport`, its own rectangle when none) onto a larger `content` rectangle that a
// finger drags. Let go, the content glides on and slows down (`inertia`, losing all but
// `decelerationRate` of its speed each second); pulled past its ends, it springs back within
// `elasticity` seconds (Elastic) or stops at them (Clamped). Runs on real time, so lists of a
// paused game scroll too. Put a RectMask2D on the viewport to clip the content.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    Event<Vec2> onValueChanged;

    static void DeclareFields(FieldTable<ScrollRect>& f);

    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 v) { _velocity = v; }
    bool IsDragging() const { return _dragging; }
    // How far the content sits past its ends (0, 0 when inside), in the viewport's units.
    Vec2 Overshoot();

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;
    // Moves the content by `dt` seconds of glide and spring (what each frame does).
    void Step(float dt);

private:
    RectTransform* Viewport();
    bool LocalPoint(const PointerEventData& e, Vec2& out);
    Vec2 _pointerStart, _contentStart;
    Vec2 _velocity;
    Vec2 _previous;
    bool _dragging = false;
};

}  // namespace Engine::UI

template <>
struct Engine::EnumNames<Engine::UI::MovementType> {
    using M = Engine::UI::MovementType;
    static constexpr std::array<std::pair<std::string_view, M>, 3> values{
        {{"Unrestricted", M::Unrestricted}, {"Elastic", M::Elastic}, {"Clamped", M::Clamped}}};
};
