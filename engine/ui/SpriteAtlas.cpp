/*
 * Packs images into one RGBA pixel buffer and records, by name, sprites whose UV rectangles point
 * into it. LoadFolder hands files to LoadSheet and LoadImage; these decode them, and Pack copies
 * the pixels in and returns their place, from which the UVs are computed. Pack fills shelves from
 * left to right and only ever moves its cursor forward, so the order of loading decides the
 * arrangement. Unreadable files, malformed sheets and a full atlas throw AssetError.
 */
#include "engine/ui/SpriteAtlas.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"

namespace Engine::UI {
namespace {

constexpr int Gap = 2;  // pixels between packed images, each edge repeated into it

struct Decoded {
    int width = 0, height = 0;
    // The pixels come from stb_image, so they have to be released with its own function.
    std::unique_ptr<uint8_t, void (*)(void*)> pixels{nullptr, stbi_image_free};
};

Decoded Decode(const std::filesystem::path& file) {
    Decoded d;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds, since Pack copies four bytes per pixel.
    d.pixels.reset(stbi_load(file.string().c_str(), &d.width, &d.height, &channels, 4));
    if (!d.pixels) {
        const char* why = stbi_failure_reason();
        throw AssetError(file.string() + ": cannot read the image: " + (why ? why : "unknown"));
    }
    return d;
}

}  // namespace

SpriteAtlas::SpriteAtlas(int width, int height) : _width(width), _height(height) {}

SpriteAtlas& SpriteAtlas::Instance() {
    return Runtime::Instance().Service<SpriteAtlas>();
}

// Returns where the image's own first pixel lies, inside its gap. In an empty atlas, images of
// 100x50 and 200x30 land at (2, 2) and (106, 2), and the next shelf starts at y 54, below the
// taller one. `rgba` must hold width * height * 4 bytes, and both sizes must be at least 1.
SpriteAtlas::Placed SpriteAtlas::Pack(int width, int height, const uint8_t* rgba,
                                      const std::string& what) {
    if (_pixels.empty()) {
        // The buffer is allocated by the first image and starts out fully transparent.
        _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0);
    }
    int w = width + Gap * 2, h = height + Gap * 2;
    if (_shelfX + w > _width) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    // The width is tested as well, because a new shelf does not help an image wider than the
    // atlas.
    if (w > _width || _shelfY + h > _height) {
        throw AssetError(what + ": no room left in the " + std::to_string(_width) + "x" +
                         std::to_string(_height) + " sprite atlas");
    }
    Placed at{_shelfX + Gap, _shelfY + Gap};
    // The image, with its edge pixels repeated into the gap so that filtering at an edge never
    // picks up a neighbour.
    for (int y = -Gap; y < height + Gap; ++y) {
        // Clamping does the repeating: rows -2 and -1 read row 0, and the two rows past the end
        // read the last one.
        int sy = std::clamp(y, 0, height - 1);
        for (int x = -Gap; x < width + Gap; ++x) {
            int sx = std::clamp(x, 0, width - 1);
            const uint8_t* from = rgba + (static_cast<size_t>(sy) * width + sx) * 4;
            uint8_t* to =
                _pixels.data() + (static_cast<size_t>(at.y + y) * _width + (at.x + x)) * 4;
            std::memcpy(to, from, 4);
        }
    }
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    // Goes up with each image packed, so a changed number means changed pixels.
    ++_version;
    return at;
}

void SpriteAtlas::AddImage(std::string name, int width, int height, const uint8_t* rgba,
                           Vec2 borderLeftBottom, Vec2 borderRightTop) {
    // Checked before packing, since Pack's clamping needs at least one pixel each way.
    if (width <= 0 || height <= 0) {
        throw AssetError(name + ": an image needs a size");
    }
    Placed at = Pack(width, height, rgba, name);
    Sprite s;
    s.name = name;
    // The UVs cover the image without its gap: 100 pixels placed at x 2 in an atlas 1024 wide run
    // from 2/1024 to 102/1024.
    s.uvMin = {static_cast<float>(at.x) / static_cast<float>(_width),
               static_cast<float>(at.y) / static_cast<float>(_height)};
    s.uvMax = {static_cast<float>(at.x + width) / static_cast<float>(_width),
               static_cast<float>(at.y + height) / static_cast<float>(_height)};
    s.size = {static_cast<float>(width), static_cast<float>(height)};
    s.borderLeft = borderLeftBottom.x;
    s.borderBottom = borderLeftBottom.y;
    s.borderRight = borderRightTop.x;
    s.borderTop = borderRightTop.y;
    // A name used again replaces the earlier sprite; the earlier pixels stay in the atlas.
    _sprites[name] = std::move(s);
}

void SpriteAtlas::LoadImage(std::string name, const std::filesystem::path& png) {
    Decoded d = Decode(png);
    // Pack copies the pixels, so `d` may free them on return.
    AddImage(std::move(name), d.width, d.height, d.pixels.get());
}

// Reads a JSON object with "image", a file name relative to the JSON's folder, and "sprites", an
// object keyed by sprite name. Entries are checked and stored one at a time, so when one throws,
// those before it remain.
void SpriteAtlas::LoadSheet(const std::filesystem::path& jsonFile) {
    std::string file = jsonFile.string();
    nlohmann::json json;
    try {
        // A file that cannot be opened reads as empty input and is reported here too.
        json = nlohmann::json::parse(std::ifstream(jsonFile));
    } catch (const nlohmann::json::exception& e) {
        throw AssetError(file + ": not valid JSON: " + e.what());
    }
    // Throws without exception, so the code after each check can rely on it having passed.
    auto fail = [&](const std::string& where, const std::string& what) {
        throw AssetError(file + ": " + where + ": " + what);
    };
    if (!json.is_object() || !json.contains("image") || !json["image"].is_string()) {
        fail("image", "expected the sheet's PNG file name");
    }
    if (!json.contains("sprites") || !json["sprites"].is_object()) {
        fail("sprites", "expected an object of sprites by name");
    }
    Decoded d = Decode(jsonFile.parent_path() / json["image"].get<std::string>());
    // The sheet goes in as one image, so the gap surrounds the whole sheet and not its single
    // sprites.
    Placed at = Pack(d.width, d.height, d.pixels.get(), file);
    auto numbers = [&](const nlohmann::json& v, const std::string& where) {
        if (!v.is_array() || v.size() != 4 ||
            !std::all_of(v.begin(), v.end(), [](const auto& n) { return n.is_number(); })) {
            fail(where, "expected four numbers");
        }
        return std::array<float, 4>{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                    v[3].get<float>()};
    };
    for (auto it = json["sprites"].begin(); it != json["sprites"].end(); ++it) {
        std::string where = "sprites." + it.key();
        if (!it.value().is_object() || !it.value().contains("rect")) {
            fail(where + ".rect", "missing");
        }
        auto r = numbers(it.value()["rect"], where + ".rect");
        // The four numbers are x, y, width and height in the sheet's pixels, counted from its
        // first pixel.
        if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 ||
            r[0] + r[2] > static_cast<float>(d.width) ||
            r[1] + r[3] > static_cast<float>(d.height)) {
            fail(where + ".rect", "outside the " + std::to_string(d.width) + "x" +
                                      std::to_string(d.height) + " image");
        }
        Sprite s;
        s.name = it.key();
        // The sheet's place is added to the sprite's: with the sheet at x 2 and a rect starting at
        // 16 and 32 wide, an atlas 512 wide gives 18/512 to 50/512.
        s.uvMin = {(static_cast<float>(at.x) + r[0]) / static_cast<float>(_width),
                   (static_cast<float>(at.y) + r[1]) / static_cast<float>(_height)};
        s.uvMax = {(static_cast<float>(at.x) + r[0] + r[2]) / static_cast<float>(_width),
                   (static_cast<float>(at.y) + r[1] + r[3]) / static_cast<float>(_height)};
        s.size = {r[2], r[3]};
        // Optional, in the order left, bottom, right, top; without it the Sprite's default borders
        // stand.
        if (it.value().contains("border")) {
            auto b = numbers(it.value()["border"], where + ".border");
            s.borderLeft = b[0];
            s.borderBottom = b[1];
            s.borderRight = b[2];
            s.borderTop = b[3];
        }
        _sprites[s.name] = std::move(s);
    }
}

// Loads the folder itself, not its subfolders; a missing folder is no error. Each .json in it has
// to be a sprite sheet, or LoadSheet throws. Extensions are matched in lower case only.
void SpriteAtlas::LoadFolder(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) {
        return;
    }
    std::vector<std::filesystem::path> sheets, images;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            sheets.push_back(entry.path());
        } else if (entry.path().extension() == ".png") {
            images.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the packing, and which of two equal names
    // wins, the same on each run.
    std::sort(sheets.begin(), sheets.end());
    std::sort(images.begin(), images.end());
    std::set<std::filesystem::path> used;
    for (const auto& sheet : sheets) {
        LoadSheet(sheet);
        // LoadSheet has already accepted this file, so "image" is known to be a string. The path
        // is joined from the folder in the same way as the listed entries, so that the lookup
        // below can match it.
        nlohmann::json json = nlohmann::json::parse(std::ifstream(sheet));
        used.insert(folder / json["image"].get<std::string>());
    }
    // Images that belong to a sheet are skipped, or they would be packed twice. The others are
    // named by file name without extension and, coming last, replace a sheet's sprite of the same
    // name.
    for (const auto& image : images) {
        if (!used.contains(image)) {
            LoadImage(image.stem().string(), image);
        }
    }
}

// The pointer refers to the atlas's own entry, so the caller must not delete it; an unknown or
// empty name gives null.
const Sprite* SpriteAtlas::Find(std::string_view name) const {
    if (name.empty()) {
        return nullptr;
    }
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

}  // namespace Engine::UI
