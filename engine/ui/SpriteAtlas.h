#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace Engine::UI {

// A picture for images: where it lies in the atlas, its size in pixels and, for a sliced image,
// the borders (left, bottom, right, top, in pixels) that keep their size while the middle
// stretches.
struct Sprite {
    std::string name;
    Vec2 uvMin, uvMax;  // in the atlas, v from the top row down
    Vec2 size;          // pixels
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    bool HasBorder() const {
        return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0;
    }
};

// The user interface's sprites, packed into one RGBA atlas as they are loaded:
//   a sheet   NAME.json {"image": "NAME.png", "sprites": {"coin": {"rect": [x, y, w, h],
//                        "border": [l, b, r, t]}}} with rectangles in pixels from the
//                        image's top-left corner;
//   an image  NAME.png  alone, the sprite NAME.
// PNG files are decoded with stb_image. Broken files throw AssetError naming the file and what
// is wrong. Loading (not drawing) needs no window, so layout and hits work headless.
class SpriteAtlas {
public:
    explicit SpriteAtlas(int width = 2048, int height = 2048);

    // The running engine's.
    static SpriteAtlas& Instance();

    // Every sheet (.json) in `folder` and every .png that no sheet names.
    void LoadFolder(const std::filesystem::path& folder);
    void LoadSheet(const std::filesystem::path& json);
    void LoadImage(std::string name, const std::filesystem::path& png);
    // An image from memory: rows top first, 4 bytes a pixel.
    void AddImage(std::string name, int width, int height, const uint8_t* rgba,
                  Vec2 borderLeftBottom = {0, 0}, Vec2 borderRightTop = {0, 0});

    // Null when there is no such sprite.
    const Sprite* Find(std::string_view name) const;
    size_t Count() const { return _sprites.size(); }

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Top row first; empty until something was loaded.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // Grows whenever pixels change, so that a renderer knows to send them again.
    uint64_t Version() const { return _version; }

private:
    struct Placed {
        int x, y;
    };
    // Copies an image in and returns where it went; throws when the atlas is full.
    Placed Pack(int width, int height, const uint8_t* rgba, const std::string& what);

    int _width, _height;
    std::vector<uint8_t> _pixels;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    uint64_t _version = 0;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, Sprite, NameHash, std::equal_to<>> _sprites;
};

}  // namespace Engine::UI
