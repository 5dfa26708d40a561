#include "engine/ui/UiDrawList.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace Engine::UI {

UiDrawList& UiDrawList::Instance() {
    return Runtime::Instance().Service<UiDrawList>();
}

void UiDrawList::Clear() {
    _items.clear();
    _vertices.clear();
    _strings.clear();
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
                         for (const auto& component : object.Components()) {
                             auto* graphic = dynamic_cast<Graphic*>(component.get());
                             if (!graphic || !graphic->Enabled() || graphic->IsDestroyed() ||
                                 !(graphic->DrawColor().a > 0)) {
                                 continue;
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
    item.vertexCount = static_cast<uint32_t>(screenVertices.size());
    item._stringOffset = Store(sprite);
    item._stringLength = static_cast<uint32_t>(sprite.size());
    _vertices.insert(_vertices.end(), screenVertices.begin(), screenVertices.end());
    _items.push_back(item);
}

void UiDrawList::AddText(const Graphic& source, std::string_view text, std::string_view font,
                         const std::array<Vec2, 4>& corners, float fontSize, float lineSpacing,
                         TextAnchor alignment, Color color) {
    UiDrawItem item;
    item.kind = UiDrawKind::Text;
    item.source = &source;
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
