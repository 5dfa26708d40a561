#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/sdl/Font.h"

namespace Engine {

// The fonts that text is drawn and measured with, found by the name a Text gives:
//   "NAME"  fonts/NAME.ttf (or .otf) in the font folder;
//   ""      the default font: the first font file in the font folder, else the system's
//           DejaVu Sans.
// The font folder is the game's assets/fonts unless one is set. A name with no file falls back
// to the default font; with no font at all there is no text. Each of these is logged once.
class FontLibrary {
public:
    static constexpr const char* SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // `systemFont`: the last resort for the default font (empty: none).
    explicit FontLibrary(std::filesystem::path systemFont = SystemFont);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Where named fonts are looked for (instead of the running engine's assets/fonts).
    void SetFontFolder(std::filesystem::path folder);

    // The font for a name (see above), or null when there is none at all.
    const Font* Find(std::string_view name);

    // The size `text` takes, in the units of `fontSize`: the font's metrics when there is a font,
    // the engine's estimate when there is none.
    Vec2 Measure(std::string_view text, std::string_view font, float fontSize, float lineSpacing);

private:
    std::filesystem::path FontFolder() const;
    const Font* Default();
    const Font* Open(const std::filesystem::path& file);

    std::filesystem::path _systemFont;
    std::optional<std::filesystem::path> _folder;
    std::vector<std::unique_ptr<Font>> _fonts;
    std::map<std::filesystem::path, const Font*> _byFile;  // null: unreadable
    std::map<std::string, const Font*, std::less<>> _byName;
    bool _defaultResolved = false;
    const Font* _default = nullptr;
};

}  // namespace Engine
