/*
 * Turns font names into loaded fonts and measures text with them. `Find` tries the font folder
 * first and falls back to `Default`; both load through `Open`, which keeps each font in `_fonts`
 * for as long as the library lives. Answers are cached by name, by file and for the default,
 * failures included, so a folder set later only affects lookups that have not been made yet.
 */
#include "engine/platform/sdl/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/sdl/TextLayout.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

// The extension is lower-cased first, so "Title.TTF" counts too. The lambda takes unsigned char
// because `std::tolower` is undefined for negative values.
bool IsFontFile(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".ttf" || ext == ".otf";
}

// A font name is a file name in the font folder, nothing more.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

FontLibrary::FontLibrary(std::filesystem::path systemFont) : _systemFont(std::move(systemFont)) {}

FontLibrary::~FontLibrary() = default;

void FontLibrary::SetFontFolder(std::filesystem::path folder) {
    _folder = std::move(folder);
}

// A folder that was set wins, even an empty one, which switches the folder search off in `Default`
// and `Find`.
std::filesystem::path FontLibrary::FontFolder() const {
    if (_folder) {
        return *_folder;
    }
    if (Runtime* runtime = Runtime::CurrentOrNull()) {
        if (AssetDatabase* assets = runtime->FindService<AssetDatabase>()) {
            return assets->Root() / "fonts";
        }
    }
    return {};
}

// A failed load is stored as null, so a broken file is read and logged just once.
const Font* FontLibrary::Open(const std::filesystem::path& file) {
    if (auto it = _byFile.find(file); it != _byFile.end()) {
        return it->second;
    }
    const Font* font = nullptr;
    try {
        _fonts.push_back(Font::Load(file));
        font = _fonts.back().get();
    } catch (const std::exception& e) {
        Log::Warning("{}", e.what());
    }
    _byFile.emplace(file, font);
    return font;
}

const Font* FontLibrary::Default() {
    if (_defaultResolved) {
        return _default;
    }
    // Set before the search, so a search that finds nothing is not repeated.
    _defaultResolved = true;
    std::filesystem::path folder = FontFolder();
    std::vector<std::filesystem::path> candidates;
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.is_regular_file(ec) && IsFontFile(entry.path())) {
                candidates.push_back(entry.path());
            }
        }
        // Directory order is unspecified; sorting gives the same default for the same files. The
        // system font is added afterwards and so stays last.
        std::sort(candidates.begin(), candidates.end());
    }
    if (!_systemFont.empty()) {
        candidates.push_back(_systemFont);
    }
    for (const auto& file : candidates) {
        if (std::filesystem::exists(file, ec) && (_default = Open(file))) {
            return _default;
        }
    }
    Log::Warning("no font found (looked in {} and at {}): text is not drawn",
                 folder.empty() ? std::string("no font folder") : folder.string(),
                 _systemFont.empty() ? std::string("no system font") : _systemFont.string());
    return nullptr;
}

const Font* FontLibrary::Find(std::string_view name) {
    if (name.empty()) {
        return Default();
    }
    if (auto it = _byName.find(name); it != _byName.end()) {
        return it->second;
    }
    const Font* font = nullptr;
    std::filesystem::path folder = FontFolder();
    std::error_code ec;
    // A name with a separator, such as "../x", is not looked up on disk and goes straight to the
    // default font.
    if (IsPlainName(name) && !folder.empty()) {
        for (const char* ext : {".ttf", ".otf"}) {
            std::filesystem::path file = folder / (std::string(name) + ext);
            if (std::filesystem::is_regular_file(file, ec) && (font = Open(file))) {
                break;
            }
        }
    }
    if (!font) {
        font = Default();
        if (font) {
            Log::Warning("no font \"{}\" in {}: drawn with {}", name,
                         folder.empty() ? std::string("the font folder") : folder.string(),
                         font->File().filename().string());
        }
    }
    // The fallback, or null, is cached under the requested name as well, so the warning above is
    // not repeated for it.
    _byName.emplace(std::string(name), font);
    return font;
}

Vec2 FontLibrary::Measure(std::string_view text, std::string_view font, float fontSize,
                          float lineSpacing) {
    const Font* face = Find(font);
    if (!face) {
        return UI::TextMetrics::Estimate(text, fontSize, lineSpacing);
    }
    return TextLayout(*face, fontSize, lineSpacing).Measure(text);
}

}  // namespace Engine
