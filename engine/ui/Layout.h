#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace Engine::UI {

// Something with a size it would like: texts, images, layout groups, LayoutElement. Sizes below
// 0 mean "no opinion". The layout pass asks for the horizontal inputs (children before parents)
// before it sets any width, and for the vertical ones after every width is set, so that a text
// can wrap to its width before it tells its height.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    // Among the elements of one object, the highest priority with an opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

// Sets rectangles in the layout pass: widths first (parents before children), then heights.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// A controller of its own rectangle (a fitter): runs before the other controllers of its object.
class ILayoutSelfController : public ILayoutController {};

enum class LayoutAxis { Horizontal = 0, Vertical = 1 };

class LayoutUtility {
public:
    static float GetMinSize(RectTransform& rect, LayoutAxis axis);
    // At least the minimum.
    static float GetPreferredSize(RectTransform& rect, LayoutAxis axis);
    static float GetFlexibleSize(RectTransform& rect, LayoutAxis axis);
};

// The layout pass. Every frame it runs over every root canvas before the canvases are drawn;
// these run it now.
class LayoutRebuilder {
public:
    // Lays out the subtree at `rect` (its parents are left alone).
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Lays out every enabled root canvas.
    static void RebuildAll();
    // Asks the elements of `object` for fresh inputs along one axis (what a fitter measures).
    static void RefreshInputs(SceneObject& object, LayoutAxis axis);
};

// Overrides the sizes the other elements of its object give (values below 0 leave them be).
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;

    static void DeclareFields(FieldTable<LayoutElement>& f);

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    static void DeclareFields(FieldTable<RectOffset>& f);
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

// Lines its active children up in a row (horizontal) or a column (vertical) inside its padding,
// `spacing` apart, placed by `childAlignment`. With childControlWidth/Height it sizes them from
// their min, preferred and flexible sizes; with childForceExpand it hands them the space left.
// Its own sizes are what its children need.
class HorizontalOrVerticalLayoutGroup : public Component,
                                        public ILayoutElement,
                                        public ILayoutController {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    static void DeclareFields(FieldTable<HorizontalOrVerticalLayoutGroup>& f);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float MinWidth() const override { return _min[0]; }
    float PreferredWidth() const override { return _preferred[0]; }
    float FlexibleWidth() const override { return _flexible[0]; }
    float MinHeight() const override { return _min[1]; }
    float PreferredHeight() const override { return _preferred[1]; }
    float FlexibleHeight() const override { return _flexible[1]; }
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    void Collect();
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    float StartOffset(int axis, float requiredWithoutPadding, float available) const;
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                    float& flexible) const;

    bool _vertical;
    std::vector<RectTransform*> _children;
    float _min[2]{0, 0}, _preferred[2]{0, 0}, _flexible[2]{0, 0};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    static void DeclareFields(FieldTable<HorizontalLayoutGroup>& f) {
        f.Base<HorizontalOrVerticalLayoutGroup>();
    }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    static void DeclareFields(FieldTable<VerticalLayoutGroup>& f) {
        f.Base<HorizontalOrVerticalLayoutGroup>();
    }
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Resizes its own rectangle (keeping its anchors) to the min or preferred size of its content,
// measured afresh from the elements of its object.
class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    static void DeclareFields(FieldTable<ContentSizeFitter>& f);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void Fit(LayoutAxis axis);
};

}  // namespace Engine::UI

template <>
struct Engine::EnumNames<Engine::UI::FitMode> {
    using M = Engine::UI::FitMode;
    static constexpr std::array<std::pair<std::string_view, M>, 3> values{
        {{"Unconstrained", M::Unconstrained},
         {"MinSize", M::MinSize},
         {"PreferredSize", M::PreferredSize}}};
};
