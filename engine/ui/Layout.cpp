/*
 * Runs the layout pass over a UI subtree and implements the row and column groups and the fitter
 * that take part in it. Rebuild lists the objects parents first, then for the width and afterwards
 * for the height walks the list backwards to gather wanted sizes and forwards to hand out actual
 * ones. A group stores its totals while sizes are gathered and reads them back when it places its
 * children, so for each axis the calculation has to come before the control step. Query settles
 * which element of an object speaks for it.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

namespace Engine::UI {
namespace {

bool Live(const Component& c) {
    return !c.IsDestroyed() && c.IsActiveAndEnabled();
}

// What an object's elements say along an axis: the highest priority with an opinion, the
// largest value among equals.
float Query(SceneObject& object, float (ILayoutElement::*get)() const, float fallback) {
    float value = fallback;
    int priority = -1000000;
    for (const auto& c : object.Components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e || !Live(*c)) {
            continue;
        }
        float v = (e->*get)();
        // A negative value is dropped before its priority counts, so a LayoutElement that sets
        // only minWidth does not hide the preferred width of a lower-priority element beside it.
        if (v < 0) {
            continue;
        }
        int p = e->LayoutPriority();
        // A higher priority replaces the value even with a smaller one: 50 at priority 1 beats 200
        // at priority 0, while 30 and 80 at the same priority give 80.
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

// Working lists held by the Runtime service, so their storage can be reused from one pass to the
// next.
struct LayoutPass {
    std::vector<SceneObject*> order;
    std::vector<Canvas*> canvases;
};

// Lists an object before its children; an inactive or destroyed one takes its whole subtree out of
// the pass.
void Gather(SceneObject& object, std::vector<SceneObject*>& out) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    out.push_back(&object);
    for (const auto& child : object.Children()) {
        Gather(*child, out);
    }
}

// Backwards through a parents-first list, so children have calculated their inputs by the time
// their parent's group adds them up.
void Calculate(std::vector<SceneObject*>& order, LayoutAxis axis) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        LayoutRebuilder::RefreshInputs(**it, axis);
    }
}

// Forwards, so that a parent's group has set a child's size before the child's own controllers
// divide it among the next level.
void Control(std::vector<SceneObject*>& order, LayoutAxis axis) {
    auto run = [axis](ILayoutController& c) {
        if (axis == LayoutAxis::Horizontal) {
            c.SetLayoutHorizontal();
        } else {
            c.SetLayoutVertical();
        }
    };
    for (SceneObject* object : order) {
        const auto& components = object->Components();
        for (const auto& c : components) {  // fitters before groups
            if (auto* s = dynamic_cast<ILayoutSelfController*>(c.get()); s && Live(*c)) {
                run(*s);
            }
        }
        for (const auto& c : components) {
            auto* lc = dynamic_cast<ILayoutController*>(c.get());
            // A fitter is an ILayoutController too; without this test the second loop would run it
            // again, after the groups had used its size.
            if (lc && !dynamic_cast<ILayoutSelfController*>(c.get()) && Live(*c)) {
                run(*lc);
            }
        }
    }
}

void Rebuild(SceneObject& root) {
    LayoutPass& pass = Runtime::Instance().Service<LayoutPass>();
    // Nested rebuilds (a controller asking for one) get their own list.
    std::vector<SceneObject*> order;
    // Taking the shared list leaves an empty one in the service, so a nested Rebuild fills its own
    // and cannot disturb the list being walked here.
    order.swap(pass.order);
    order.clear();
    Gather(root, order);
    Calculate(order, LayoutAxis::Horizontal);
    Control(order, LayoutAxis::Horizontal);
    Calculate(order, LayoutAxis::Vertical);
    Control(order, LayoutAxis::Vertical);
    // Gives the storage back for the next pass. The old pointers stay in it, but the next Rebuild
    // clears them before it gathers.
    order.swap(pass.order);
}

}  // namespace

// Reaches only the elements on this object: a group among them adds up what its children last
// calculated and does not ask them to calculate again.
void LayoutRebuilder::RefreshInputs(SceneObject& object, LayoutAxis axis) {
    for (const auto& c : object.Components()) {
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get()); e && Live(*c)) {
            if (axis == LayoutAxis::Horizontal) {
                e->CalculateLayoutInputHorizontal();
            } else {
                e->CalculateLayoutInputVertical();
            }
        }
    }
}

float LayoutUtility::GetMinSize(RectTransform& rect, LayoutAxis axis) {
    SceneObject& o = rect.GetSceneObject();
    return axis == LayoutAxis::Horizontal ? Query(o, &ILayoutElement::MinWidth, 0)
                                          : Query(o, &ILayoutElement::MinHeight, 0);
}

float LayoutUtility::GetPreferredSize(RectTransform& rect, LayoutAxis axis) {
    SceneObject& o = rect.GetSceneObject();
    float preferred = axis == LayoutAxis::Horizontal
                          ? Query(o, &ILayoutElement::PreferredWidth, 0)
                          : Query(o, &ILayoutElement::PreferredHeight, 0);
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(RectTransform& rect, LayoutAxis axis) {
    SceneObject& o = rect.GetSceneObject();
    return axis == LayoutAxis::Horizontal ? Query(o, &ILayoutElement::FlexibleWidth, 0)
                                          : Query(o, &ILayoutElement::FlexibleHeight, 0);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Rebuild(rect.GetSceneObject());
}

void LayoutRebuilder::RebuildAll() {
    LayoutPass& pass = Runtime::Instance().Service<LayoutPass>();
    Canvas::RootCanvases(pass.canvases);
    for (Canvas* canvas : pass.canvases) {
        canvas->Drive();
        Rebuild(canvas->GetSceneObject());
    }
}

void LayoutElement::DeclareFields(FieldTable<LayoutElement>& f) {
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    f.Field("minWidth", &LayoutElement::minWidth);
    f.Field("minHeight", &LayoutElement::minHeight);
    f.Field("preferredWidth", &LayoutElement::preferredWidth);
    f.Field("preferredHeight", &LayoutElement::preferredHeight);
    f.Field("flexibleWidth", &LayoutElement::flexibleWidth);
    f.Field("flexibleHeight", &LayoutElement::flexibleHeight);
    f.Field("layoutPriority", &LayoutElement::layoutPriority);
}

void RectOffset::DeclareFields(FieldTable<RectOffset>& f) {
    f.Field("left", &RectOffset::left);
    f.Field("right", &RectOffset::right);
    f.Field("top", &RectOffset::top);
    f.Field("bottom", &RectOffset::bottom);
}

void HorizontalOrVerticalLayoutGroup::DeclareFields(
    FieldTable<HorizontalOrVerticalLayoutGroup>& f) {
    f.Field("padding", &HorizontalOrVerticalLayoutGroup::padding);
    f.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    f.Field("childAlignment", &HorizontalOrVerticalLayoutGroup::childAlignment);
    f.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    f.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void HorizontalOrVerticalLayoutGroup::Collect() {
    _children.clear();
    for (const auto& child : GetSceneObject().Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) {
            continue;
        }
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (!rect) {
            continue;
        }
        // Only a live LayoutElement can take its child out; disabling the component puts the child
        // back in the group.
        if (auto* e = child->GetComponent<LayoutElement>(); e && Live(*e) && e->ignoreLayout) {
            continue;
        }
        _children.push_back(rect);
    }
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min,
                                                 float& preferred, float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    auto a = static_cast<LayoutAxis>(axis);
    // A child the group does not size counts with its current size as both min and preferred, so
    // its slot cannot shrink. With expand the slot can still grow: a 40 wide child gives 40, 40
    // and 1.
    if (!control) {
        Vec2 size = child.GetRect().Size();
        min = preferred = axis == 0 ? size.x : size.y;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, a);
        preferred = LayoutUtility::GetPreferredSize(child, a);
        flexible = LayoutUtility::GetFlexibleSize(child, a);
    }
    if (expand) {
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    Collect();
    float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    bool along = (axis == 1) == _vertical;
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    for (RectTransform* child : _children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (!along) {
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            // A row with padding 10 + 10, spacing 5 and three children of min 30 and preferred 50
            // ends with min 20 + 3 * 35 - 5 = 120 and preferred 20 + 3 * 55 - 5 = 180.
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added a spacing, one more than there are gaps; with no children there is none to
    // take off.
    if (along && !_children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    _min[axis] = totalMin;
    _preferred[axis] = std::max(totalMin, totalPreferred);
    _flexible[axis] = totalFlexible;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    CalcAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(1);
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredWithoutPadding,
                                                   float available) const {
    float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float surplus = available - (requiredWithoutPadding + pad);
    // The anchors count in rows of three, so % 3 gives the column and / 3 the row. Width 300,
    // padding 10 + 10 and 180 required leave 100; centred, the start is 10 + 50 = 60.
    int anchor = static_cast<int>(childAlignment);
    float alignment =
        axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

namespace {
// Places a child along one axis: `position` from the parent's left (or top) edge.
void SetChildAlongAxis(RectTransform& child, int axis, float position, float size, bool sized) {
    // Both anchors on one edge make sizeDelta the child's size itself, with no share of the
    // parent's.
    if (axis == 0) {
        child.anchorMin.x = child.anchorMax.x = 0;
        if (sized) {
            child.sizeDelta.x = size;
        } else {
            size = child.sizeDelta.x;
        }
        child.anchoredPosition.x = position + size * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1;
        if (sized) {
            child.sizeDelta.y = size;
        } else {
            size = child.sizeDelta.y;
        }
        // y grows upwards while `position` runs down from the top: position 20, height 50 and
        // pivot 0.5 give -20 - 25 = -45.
        child.anchoredPosition.y = -position - size * (1 - child.pivot.y);
    }
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* own = GetComponent<RectTransform>();
    if (!own) {
        return;
    }
    Collect();
    Vec2 ownSize = own->GetRect().Size();
    float size = axis == 0 ? ownSize.x : ownSize.y;
    float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool along = (axis == 1) == _vertical;
    int anchor = static_cast<int>(childAlignment);
    float alignment =
        axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
    // Across the group's direction each child is placed on its own: in a row 100 high with padding
    // 5 + 5, a child of min 20 and preferred 60 gets 60, or the full 90 when it is flexible.
    if (!along) {
        float inner = size - pad;
        for (RectTransform* child : _children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, min, preferred, flexible);
            float required = std::clamp(inner, min, flexible > 0 ? size : preferred);
            float start = StartOffset(axis, required, size);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required, true);
            } else {
                Vec2 childSize = child->GetRect().Size();
                float current = axis == 0 ? childSize.x : childSize.y;
                SetChildAlongAxis(*child, axis, start + (required - current) * alignment, 0, false);
            }
        }
        return;
    }
    float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0;
    float surplus = size - _preferred[axis];
    if (surplus > 0) {
        // Nothing can grow, so the children move as a block by the alignment, and a division by
        // zero is avoided. `pad` comes off because StartOffset adds it again.
        if (_flexible[axis] == 0) {
            position = StartOffset(axis, _preferred[axis] - pad, size);
        } else {
            // A surplus of 90 over children with flexible 1 and 2 gives them 30 and 60.
            flexibleMultiplier = surplus / _flexible[axis];
        }
    }
    float lerp = 0;
    // Between min and preferred, every child gets the same fraction of its own range: min 120,
    // preferred 180 and size 150 give 0.5, so a child of 30 to 50 gets 40. Below the min total it
    // stays 0 and the children overflow.
    if (_min[axis] != _preferred[axis]) {
        lerp = Mathf::Clamp01((size - _min[axis]) / (_preferred[axis] - _min[axis]));
    }
    for (RectTransform* child : _children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        float childSize = min + (preferred - min) * lerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, position, childSize, true);
        } else {
            Vec2 current = child->GetRect().Size();
            float offset = (childSize - (axis == 0 ? current.x : current.y)) * alignment;
            SetChildAlongAxis(*child, axis, position + offset, 0, false);
        }
        // Advances by the slot, not by the child's own size, so a child the group does not size
        // keeps its share of the free space around it.
        position += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0);
}

void HorizontalOrVerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1);
}

void ContentSizeFitter::DeclareFields(FieldTable<ContentSizeFitter>& f) {
    f.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    f.Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Fit(LayoutAxis axis) {
    FitMode mode = axis == LayoutAxis::Horizontal ? horizontalFit : verticalFit;
    RectTransform* rect = GetComponent<RectTransform>();
    if (mode == FitMode::Unconstrained || !rect) {
        return;
    }
    // A group on the same object is refreshed too, and it places its children from these totals
    // right after the fitter.
    LayoutRebuilder::RefreshInputs(GetSceneObject(), axis);
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                          : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == LayoutAxis::Horizontal ? RectTransform::Axis::Horizontal
                                                                   : RectTransform::Axis::Vertical,
                                    size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(LayoutAxis::Horizontal);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(LayoutAxis::Vertical);
}

}  // namespace Engine::UI
