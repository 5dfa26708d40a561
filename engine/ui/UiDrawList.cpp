#include "engine/ui/UiDrawList.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTree.h"

#include <algorithm>

namespace Engine::UI {

UiDrawList& UiDrawList::Instance() {
    return Runtime::Instance().Service<UiDrawList>();
}

void UiDrawList::Clear() {
    _clipping = false;
    _items.clear();
    _vertices.clear();
    _strings.clear();
}

bool ClipQuad(UiVertex (&q)[4], const Rect& clip) {
    float x0 = std::min({q[0].position.x, q[1].position.x, q[2].position.x, q[3].position.x});
    float x1 = std::max({q[0].position.x, q[1].position.x, q[2].position.x, q[3].position.x});
    float y0 = std::min({q[0].position.y, q[1].position.y, q[2].position.y, q[3].position.y});
    float y1 = std::max({q[0].position.y, q[1].position.y, q[2].position.y, q[3].position.y});
    if (x1 <= clip.xMin() || x0 >= clip.xMax() || y1 <= clip.yMin() || y0 >= clip.yMax()) {
        return false;
    }
    if (x0 >= clip.xMin() && x1 <= clip.xMax() && y0 >= clip.yMin() && y1 <= clip.yMax()) {
        return true;
    }
    bool upright = q[0].position.x == q[1].position.x && q[2].position.x == q[3].position.x &&
                   q[0].position.y == q[3].position.y && q[1].position.y == q[2].position.y;
    if (!upright) {
        return true;
    }
    // Each corner moves to the clipped edges, its uv and colour by the same share.
    const UiVertex o[4] = {q[0], q[1], q[2], q[3]};
    float w = o[3].position.x - o[0].position.x, h = o[1].position.y - o[0].position.y;
    auto at = [&](float x, float y) {
        float tx = w != 0 ? (x - o[0].position.x) / w : 0;
        float ty = h != 0 ? (y - o[0].position.y) / h : 0;
        UiVertex v = o[0];
        v.position = {x, y};
        v.uv = o[0].uv + (o[3].uv - o[0].uv) * tx + (o[1].uv - o[0].uv) * ty;
        return v;
    };
    float cx0 = std::clamp(o[0].position.x, clip.xMin(), clip.xMax());
    float cx1 = std::clamp(o[3].position.x, clip.xMin(), clip.xMax());
    float cy0 = std::clamp(o[0].position.y, clip.yMin(), clip.yMax());
    float cy1 = std::clamp(o[1].position.y, clip.yMin(), clip.yMax());
    q[0] = at(cx0, cy0);
    q[1] = at(cx0, cy1);
    q[2] = at(cx1, cy1);
    q[3] = at(cx1, cy0);
    return true;
}

void UiDrawList::Collect() {
    Clear();
    Canvas::RootCanvases(_canvases);
    for (Canvas* canvas : _canvases) {
        Detail::Walk(*canvas,
                     [this](SceneObject& object, const Affine2& toScreen, RectTransform* rect) {
                         if (!rect) {
                             return;
                         }
                         Rect local = rect->LaidOutRect();
                         if (!(local.width > 0 && local.height > 0)) {
                             return;
                         }
                         bool clipChecked = false;
                         for (const auto& component : object.Components()) {
                             auto* graphic = dynamic_cast<Graphic*>(component.get());
                             if (!graphic || !graphic->Enabled() || graphic->IsDestroyed() ||
                                 !(graphic->DrawColor().a > 0)) {
                                 continue;
                             }
                             if (!clipChecked) {
                                 clipChecked = true;
                                 Rect clip;
                                 SetClip(RectMask2D::ClipOf(object, clip) ? &clip : nullptr);
                             }
                             graphic->AddTo(*this, toScreen, local);
                         }
                     });
    }
}

uint32_t UiDrawList::Store(std::string_view s) {
    auto offset = static_cast<uint32_t>(_strings.size());
    _strings.append(s);
    return offset;
}

void UiDrawList::AddMesh(const Graphic& source, std::string_view sprite,
                         std::span<const UiVertex> screenVertices) {
    UiDrawItem item;
    item.kind = UiDrawKind::Mesh;
    item.source = &source;
    item.firstVertex = static_cast<uint32_t>(_vertices.size());
    if (_clipping) {
        item.clipped = true;
        item.clip = _clip;
        for (size_t i = 0; i + 4 <= screenVertices.size(); i += 4) {
            UiVertex q[4] = {screenVertices[i], screenVertices[i + 1], screenVertices[i + 2],
                             screenVertices[i + 3]};
            if (ClipQuad(q, _clip)) {
                _vertices.insert(_vertices.end(), std::begin(q), std::end(q));
            }
        }
    } else {
        _vertices.insert(_vertices.end(), screenVertices.begin(), screenVertices.end());
    }
    item.vertexCount = static_cast<uint32_t>(_vertices.size()) - item.firstVertex;
    if (item.vertexCount == 0) {
        return;
    }
    item._stringOffset = Store(sprite);
    item._stringLength = static_cast<uint32_t>(sprite.size());
    _items.push_back(item);
}

void UiDrawList::AddText(const Graphic& source, std::string_view text, std::string_view font,
                         const std::array<Vec2, 4>& corners, float fontSize, float lineSpacing,
                         TextAnchor alignment, Color color) {
    UiDrawItem item;
    item.kind = UiDrawKind::Text;
    item.source = &source;
    item.clipped = _clipping;
    item.clip = _clip;
    item.corners = corners;
    item.color = color;
    item.fontSize = fontSize;
    item.lineSpacing = lineSpacing;
    item.alignment = alignment;
    item._stringOffset = Store(text);
    item._stringLength = static_cast<uint32_t>(text.size());
    item._fontOffset = Store(font);
    item._fontLength = static_cast<uint32_t>(font.size());
    _items.push_back(item);
}

std::string_view UiDrawList::Sprite(const UiDrawItem& item) const {
    return item.kind == UiDrawKind::Mesh
               ? std::string_view(_strings).substr(item._stringOffset, item._stringLength)
               : std::string_view();
}

std::string_view UiDrawList::Text(const UiDrawItem& item) const {
    return item.kind == UiDrawKind::Text
               ? std::string_view(_strings).substr(item._stringOffset, item._stringLength)
               : std::string_view();
}

std::string_view UiDrawList::Font(const UiDrawItem& item) const {
    return std::string_view(_strings).substr(item._fontOffset, item._fontLength);
}

}  // namespace Engine::UI
