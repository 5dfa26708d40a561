/*
 * Turns anchors, pivot and offsets into a size and a Transform position, and converts between the
 * rectangle and screen points. ApplyLayout does the arithmetic from the parent's frame and
 * remembers what it wrote, which is how the next run notices that the Transform was moved from
 * outside. The methods that read a size or a screen place call Detail::Resolve first, directly or
 * through one another.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

namespace Engine::UI {

void RectTransform::DeclareFields(FieldTable<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin);
    f.Field("anchorMax", &RectTransform::anchorMax);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition);
    f.Field("sizeDelta", &RectTransform::sizeDelta);
    f.Field("pivot", &RectTransform::pivot);
}

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
}  // namespace

void RectTransform::ApplyLayout(const Frame& parent) {
    // Parent 800 wide, anchors 0.25 to 0.75 and sizeDelta -20: 0.5 * 800 - 20 = 380.
    _rectSize = Mul(anchorMax - anchorMin, parent.size) + sizeDelta;
    // Local coordinates have their origin at the pivot, so the parent's lower-left corner lies at
    // minus pivot times size.
    Vec2 parentMin = -Mul(parent.pivot, parent.size);
    Vec2 reference = parentMin + Mul(parent.size, anchorMin + Mul(anchorMax - anchorMin, pivot));

    Transform& transform = GetTransform();
    Vec3 local = transform.LocalPosition();
    // An outside move counts only while anchoredPosition is as last laid out; when both changed,
    // anchoredPosition wins.
    if (_synced && anchoredPosition == _syncedAnchored &&
        (local.x != _syncedLocal.x || local.y != _syncedLocal.y)) {
        // Someone moved (or reparented) the Transform itself: keep where they put it.
        anchoredPosition = Vec2{local.x, local.y} - reference;
    }
    Vec2 position = reference + anchoredPosition;
    transform.SetLocalPosition({position.x, position.y, local.z});
    _synced = true;
    _syncedAnchored = anchoredPosition;
    _syncedLocal = position;
    _syncedReference = reference;
}

void RectTransform::Drive(Vec2 size) {
    anchorMin = {0, 0};
    anchorMax = {0, 0};
    pivot = {0.5f, 0.5f};
    sizeDelta = size;
    anchoredPosition = {0, 0};
    _rectSize = size;
    // Makes the next ApplyLayout place the Transform from anchoredPosition instead of taking its
    // present position for a move from outside.
    _synced = false;
}

Rect RectTransform::GetRect() {
    Detail::Resolve(GetSceneObject());
    return LaidOutRect();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    SceneObject* parent = GetSceneObject().Parent();
    Vec2 parentSize;
    if (parent) {
        Detail::Resolved resolved = Detail::Resolve(*parent);
        parentSize = Detail::FrameOf(*parent, resolved.rootCanvas).size;
    }
    // Solves ApplyLayout's size formula for sizeDelta: with 300 wanted and anchors that already
    // give half of an 800 wide parent, it becomes -100.
    if (axis == Axis::Horizontal) {
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize.x;
    } else {
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize.y;
    }
}

void RectTransform::SetLocalPoint(Vec2 localPoint) {
    Detail::Resolve(GetSceneObject());
    // After a layout the Transform holds reference + anchoredPosition.
    anchoredPosition = localPoint - _syncedReference;
}

Affine2 RectTransform::LocalToScreen() {
    return Detail::Resolve(GetSceneObject()).toScreen;
}

std::array<Vec2, 4> RectTransform::ScreenCorners() {
    Affine2 m = LocalToScreen();
    Rect r = LaidOutRect();
    return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}),
            m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.yMin()})};
}

Vec2 RectTransform::ScreenPosition() {
    return LocalToScreen().t;
}

Rect RectTransform::ScreenBounds() {
    auto corners = ScreenCorners();
    Vec2 lo = corners[0], hi = corners[0];
    // Looks at all four corners, since a rotation can make any of them the extreme one.
    for (Vec2 c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    for (SceneObject* o = &GetSceneObject(); o; o = o->Parent()) {
        // Keeps climbing after a match, so the outermost canvas wins over nested ones; null when
        // there is none.
        if (Canvas* c = o->GetComponent<Canvas>()) {
            root = c;
        }
    }
    return root;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vec2 screenPoint,
                                                              const Camera* /*camera*/,
                                                              Vec2& localPoint) {
    auto inverse = rect.LocalToScreen().Inverse();
    // A transform flattened by a zero scale has no inverse; localPoint is then left untouched.
    if (!inverse) {
        return false;
    }
    localPoint = inverse->Apply(screenPoint);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vec2 screenPoint,
                                                        const Camera* camera) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.GetRect().Contains(local);
}

}  // namespace Engine::UI
