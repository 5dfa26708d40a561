#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace Engine::UI {
namespace {

// The enabled canvases of one engine. At the end of every frame their trees are laid out, so
// that the Transforms of user-interface objects are current for whoever reads them next.
struct CanvasRegistry {
    std::vector<Canvas*> canvases;
    std::vector<Canvas*> roots;
    uint64_t nextOrder = 1;
    Subscription layout;

    CanvasRegistry() {
        layout = Runtime::Instance().RenderStep.Subscribe([this] {
            LayoutRebuilder::RebuildAll();
            Canvas::RootCanvases(roots);
            for (Canvas* root : roots) {
                Detail::Walk(*root, [](SceneObject&, const Affine2&, RectTransform*) {});
            }
        });
    }
};

CanvasRegistry& Registry() {
    return Runtime::Instance().Service<CanvasRegistry>();
}

}  // namespace

void Canvas::DeclareFields(FieldTable<Canvas>& f) {
    f.Field("renderMode", &Canvas::renderMode);
    f.Field("worldCamera", &Canvas::worldCamera);
    f.Field("planeDistance", &Canvas::planeDistance);
    f.Field("sortingOrder", &Canvas::sortingOrder);
    f.Field("uiScaleMode", &Canvas::uiScaleMode);
    f.Field("scaleFactor", &Canvas::scaleFactor);
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::ScaleFactor() const {
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
        Vec2 screen = Detail::ScreenSize();
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
            return 1.0f;
        }
        float logWidth = std::log2(screen.x / referenceResolution.x);
        float logHeight = std::log2(screen.y / referenceResolution.y);
        float match = Mathf::Clamp01(matchWidthOrHeight);
        return std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    return scaleFactor > 0 ? scaleFactor : 1.0f;
}

Vec2 Canvas::Size() const {
    return Detail::ScreenSize() / ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    for (SceneObject* o = GetSceneObject().Parent(); o; o = o->Parent()) {
        if (o->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (SceneObject* o = GetSceneObject().Parent(); o; o = o->Parent()) {
        if (Canvas* c = o->GetComponent<Canvas>()) {
            root = c;
        }
    }
    return root;
}

const Camera* Canvas::EventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    if (worldCamera != _camera.Raw()) {
        _camera.Reset(worldCamera);
    }
    return _camera.Get();  // none once the camera is gone: the canvas falls back to an overlay
}

Affine2 Canvas::Drive() {
    Vec2 screen = Detail::ScreenSize();
    float scale = ScaleFactor();
    if (RectTransform* rect = GetComponent<RectTransform>()) {
        rect->Drive(screen / scale);
    }
    // Where the canvas sits in the world: over the screen in pixels for an overlay; for a camera
    // canvas, on the plane `planeDistance` in front of the camera, sized to fill its view. Either
    // way a point of the canvas shows at the same screen pixel, so layout, hits and drawing work
    // in screen pixels for both.
    Vec3 position{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
    Quat rotation = Quat::Identity();
    float worldScale = scale;
    if (const Camera* camera = EventCamera()) {
        const Transform& eye = camera->GetTransform();
        float fov = Mathf::Clamp(camera->fieldOfView, 1e-3f, 179.0f);
        float worldPerPixel =
            2.0f * planeDistance * std::tan(fov * 0.5f * Mathf::Deg2Rad) / screen.y;
        position = eye.Position() + eye.Forward() * planeDistance;
        rotation = eye.Rotation();
        worldScale = scale * worldPerPixel;
    }
    Transform& transform = GetTransform();
    if (Transform* parent = transform.Parent()) {
        Vec3 s = parent->LossyScale();
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform.SetPosition(position);
        transform.SetRotation(rotation);
        transform.SetLocalScale(
            {divide(worldScale, s.x), divide(worldScale, s.y), divide(worldScale, s.z)});
    } else {
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        transform.SetLocalScale({worldScale, worldScale, worldScale});
    }
    return Affine2::TranslationScale({screen.x * 0.5f, screen.y * 0.5f}, scale);
}

void Canvas::ForceUpdateCanvases() {
    LayoutRebuilder::RebuildAll();
    CanvasRegistry& registry = Registry();
    Canvas::RootCanvases(registry.roots);
    for (Canvas* root : registry.roots) {
        Detail::Walk(*root, [](SceneObject&, const Affine2&, RectTransform*) {});
    }
}

void Canvas::OnEnable() {
    EventSystem::Instance();  // a canvas on screen takes pointers from now on
    CanvasRegistry& registry = Registry();
    if (_order == 0) {
        _order = registry.nextOrder++;
    }
    registry.canvases.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(Registry().canvases, this);
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* canvas : Registry().canvases) {
        if (!canvas->IsDestroyed() && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
            out.push_back(canvas);
        }
    }
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        int modeA = a->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        int modeB = b->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        if (modeA != modeB) {
            return modeA < modeB;
        }
        if (a->sortingOrder != b->sortingOrder) {
            return a->sortingOrder < b->sortingOrder;
        }
        return a->_order < b->_order;
    });
}

}  // namespace Engine::UI
