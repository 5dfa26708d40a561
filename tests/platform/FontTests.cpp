// Fonts, their metrics and the layout of text runs, as the renderer measures and draws them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/sdl/Font.h"
#include "engine/platform/sdl/FontLibrary.h"
#include "engine/platform/sdl/TextLayout.h"
#include "engine/ui/Text.h"
#include "tests/platform/SystemFont.h"
#include "tests/support/TempDir.h"

using namespace Engine;
using UI::TextAnchor;

namespace {

// One callback of TextLayout::Arrange, kept so that a test can look at glyphs by index.
struct Placed {
    int glyph;
    float x, baseline;
};

// Keeps the glyphs in the order the layout reports them, line by line; the tests rely on this to
// find where a line starts.
std::vector<Placed> Arrange(const TextLayout& layout, std::string_view text, Vec2 box,
                            TextAnchor alignment) {
    std::vector<Placed> out;
    layout.Arrange(text, box, alignment, [&](int glyph, float x, float baseline) {
        out.push_back({glyph, x, baseline});
    });
    return out;
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp and GoogleTest skips the test body, so no test runs with
        // a null font.
        ASSERT_SYSTEM_FONT();
        font = Font::Load(Testing::SystemFontFile());
    }
    // The bare advance in pixels: font units times the scale for the size, with no kerning. It
    // equals a measured width only for a single character.
    float Advance(uint32_t c, float size) const {
        return static_cast<float>(font->Character(c).advance) * font->Scale(size);
    }
    std::unique_ptr<Font> font;
};

TEST(FontTest, UnreadableFilesAreErrorsThatNameTheFile) {
    Testing::TempDir dir;
    WriteFile(dir / "garbage.ttf", std::string(200, 'x'));
    std::string real = ReadFile(Testing::SystemFontFile());
    // Makes sure that the cut below really removes something; a shorter font would be copied whole
    // and would load.
    ASSERT_GT(real.size(), 4096u);
    WriteFile(dir / "cut.ttf", real.substr(0, 4096));
    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    for (const Case& c : std::vector<Case>{{dir / "none.ttf", "the file cannot be opened"},
                                           {dir / "garbage.ttf", "not a font file"},
                                           {dir / "cut.ttf", "the file is cut short"}}) {
        try {
            Font::Load(c.file);
            // Not fatal, so a file that loads by mistake is reported and the remaining cases still
            // run.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "cannot read font " + c.file.string() + ": " + c.reason);
        }
    }
}

TEST_F(TextLayoutTest, MeasuresWithTheFontsAdvancesAndLineHeight) {
    TextLayout layout(*font, 40, 1);
    float line = static_cast<float>(font->LineHeight()) * font->Scale(40);
    EXPECT_EQ(layout.Measure(""), (Vec2{0, 0}));
    EXPECT_NEAR(layout.Measure("H").x, Advance('H', 40), 1e-3f);
    EXPECT_NEAR(layout.Measure("H").y, line, 1e-3f);

    // Kerned pairs come closer than their advances.
    int a = font->Character('A').glyph, v = font->Character('V').glyph;
    // The next check means something only if this font kerns the pair, so that is established
    // first.
    ASSERT_LT(font->Kerning(a, v), 0);
    EXPECT_LT(layout.Measure("AV").x, Advance('A', 40) + Advance('V', 40) - 0.5f);

    // The longest line is the width; every line adds its height, spacing included.
    Vec2 two = layout.Measure("ab\nabc");
    EXPECT_NEAR(two.x, layout.Measure("abc").x, 1e-3f);
    EXPECT_NEAR(two.y, 2 * line, 1e-3f);
    // A newline at the end opens a second, empty line, and it counts in the height.
    EXPECT_NEAR(layout.Measure("x\n").y, 2 * line, 1e-3f);
    // Two lines at a spacing of 1.5 take 2 * 1.5 = 3 line heights; the spacing applies to the last
    // line too.
    EXPECT_NEAR(TextLayout(*font, 40, 1.5f).Measure("ab\nabc").y, 3 * line, 1e-3f);

    // Sizes scale with the font size, so canvas units and screen pixels agree.
    Vec2 big = TextLayout(*font, 80, 1).Measure("Scaled text");
    Vec2 small = layout.Measure("Scaled text");
    EXPECT_NEAR(big.x, 2 * small.x, 1e-2f);
    EXPECT_NEAR(big.y, 2 * small.y, 1e-2f);

    // A character is one glyph however many bytes it takes; broken bytes are the replacement
    // character; control characters take no room.
    EXPECT_NEAR(layout.Measure("\xC3\xA9").x, Advance(0xE9, 40), 1e-3f);
    EXPECT_NEAR(layout.Measure("\xFF").x, Advance(0xFFFD, 40), 1e-3f);
    EXPECT_NEAR(layout.Measure("a\tb\r").x, layout.Measure("ab").x, 1e-3f);
    EXPECT_EQ(TextLayout(*font, 0, 1).Measure("zero size"), (Vec2{0, 0}));
}

TEST_F(TextLayoutTest, TheAlignmentPlacesTheBlockInItsBox) {
    TextLayout layout(*font, 30, 1);
    std::string text = "Wide line\nshort";
    Vec2 size = layout.Measure(text);
    Vec2 box{400, 200};
    auto at = [&](TextAnchor a) { return Arrange(layout, text, box, a); };
    auto upperLeft = at(TextAnchor::UpperLeft);
    // Nine glyphs for "Wide line" and five for "short"; the newline yields none. Index 9 is
    // therefore the "s" that starts the second line.
    ASSERT_EQ(upperLeft.size(), 14u);  // the space is a glyph too
    EXPECT_FLOAT_EQ(upperLeft[0].x, 0);
    // The first line's glyphs stand inside the top of the box.
    EXPECT_LE(upperLeft[0].baseline + static_cast<float>(font->Ascent()) * layout.Scale(),
              box.y + 1e-3f);
    // Y grows upwards, so the first line has the larger baseline and the difference is positive.
    EXPECT_NEAR(upperLeft[0].baseline - upperLeft[9].baseline, layout.LineStep(), 1e-3f);
    EXPECT_FLOAT_EQ(upperLeft[9].x, 0);  // "short" starts its own line at the left

    auto lowerRight = at(TextAnchor::LowerRight);
    auto middleCenter = at(TextAnchor::MiddleCenter);
    float shortWidth = layout.Measure("short").x;
    EXPECT_NEAR(lowerRight[0].x, box.x - size.x, 1e-3f);
    // Each line is aligned by its own width, not by the block's: "short" ends at the right edge
    // just as the wider line does.
    EXPECT_NEAR(lowerRight[9].x, box.x - shortWidth, 1e-3f);
    EXPECT_NEAR(middleCenter[9].x, (box.x - shortWidth) / 2, 1e-3f);
    // Going from the top to the bottom moves the block by the height it leaves free in the box.
    // The middle, checked next, lies halfway between.
    EXPECT_NEAR(upperLeft[0].baseline - lowerRight[0].baseline, box.y - size.y, 1e-3f);
    EXPECT_NEAR(middleCenter[0].baseline, (upperLeft[0].baseline + lowerRight[0].baseline) / 2,
                1e-3f);

    // In a box of exactly its measured size, the block fills the box whatever the alignment:
    // rows stay put, and so does the longest line ("three").
    std::string lines = "One\nthree";
    auto reference = Arrange(layout, lines, layout.Measure(lines), TextAnchor::UpperLeft);
    // Three glyphs of "One" and five of "three".
    ASSERT_EQ(reference.size(), 8u);
    // Runs through the nine anchors by number, so the cast relies on their values being 0 to 8.
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        auto placed = Arrange(layout, lines, layout.Measure(lines), static_cast<TextAnchor>(a));
        ASSERT_EQ(placed.size(), reference.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_NEAR(placed[i].baseline, reference[i].baseline, 1e-3f);
            // Indices 0 to 2 are "One", which is narrower than the box and rightly shifts with
            // centre and right alignment. Only "three" has no room to move.
            if (i >= 3) {
                EXPECT_NEAR(placed[i].x, reference[i].x, 1e-3f);
            }
        }
    }
}

// A good sequence is consumed whole, while a broken one gives U+FFFD and consumes a single byte,
// so reading resumes at the very next byte. For example C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 and
// moves on by 2, but E2 82 with its third byte missing moves on by only 1.
TEST(Utf8Test, ReadsCodePointsAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        uint32_t codepoint;
        size_t length;
    };
    for (const Case& c : std::vector<Case>{{"A", 'A', 1},
                                           {"\xC3\xA9", 0xE9, 2},
                                           {"\xE2\x82\xAC", 0x20AC, 3},
                                           {"\xF0\x9F\x98\x80", 0x1F600, 4},
                                           {"\xC0\xAF", 0xFFFD, 1},          // overlong
                                           {"\xE0\x80\xAF", 0xFFFD, 1},      // overlong
                                           {"\xED\xA0\x80", 0xFFFD, 1},      // a surrogate
                                           {"\xF4\x90\x80\x80", 0xFFFD, 1},  // past U+10FFFF
                                           {"\xE2\x82", 0xFFFD, 1},          // cut short
                                           {"\xE2(\xAC", 0xFFFD, 1},
                                           {"\x80", 0xFFFD, 1}}) {
        // Goes in as the place to read from and comes back as the place after what was read.
        size_t i = 0;
        EXPECT_EQ(NextCodepoint(c.text, i), c.codepoint) << c.text;
        EXPECT_EQ(i, c.length) << c.text;
    }
}

class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_SYSTEM_FONT(); }
    // Creates the target's folder first, since copy_file does not; it throws if the target already
    // exists.
    void CopySystemFont(const std::filesystem::path& to) {
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(Testing::SystemFontFile(), to);
    }
    Testing::TempDir dir;
    LogCapture log;
};

TEST_F(FontLibraryTest, NamedFontsComeFromTheFontFolderAndFallBackOnTheDefault) {
    CopySystemFont(dir / "Title.ttf");
    WriteFile(dir / "Broken.ttf", "not a font");
    FontLibrary fonts;
    fonts.SetFontFolder(dir.Path());

    const Font* title = fonts.Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->File(), dir / "Title.ttf");
    // The default is the folder's first font that reads: Broken.ttf does not.
    EXPECT_EQ(fonts.Find(""), title);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "cannot read font " + (dir / "Broken.ttf").string() + ": not a font file"));

    // Unknown names, and names that are not plain file names, draw in the default font; each
    // is reported once.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fonts.Find("Missing"), title);
        EXPECT_EQ(fonts.Find("../Title"), title);
    }
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              (std::vector<std::string>{
                  "cannot read font " + (dir / "Broken.ttf").string() + ": not a font file",
                  "no font \"Missing\" in " + dir.Path().string() + ": drawn with Title.ttf",
                  "no font \"../Title\" in " + dir.Path().string() + ": drawn with Title.ttf"}));
    EXPECT_EQ(fonts.Find("Broken"), title);  // unreadable: the default, and the file is not reread
    // The three warnings above plus one for asking for "Broken" by name.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

TEST_F(FontLibraryTest, TheGamesAssetsFolderHoldsItsFontsAndTheSystemFontIsTheLastResort) {
    {
        Runtime runtime;
        FontLibrary fonts;
        EXPECT_EQ(fonts.Find("")->File(), Testing::SystemFontFile());  // no assets at all
    }
    Runtime runtime;
    AssetDatabase::Install(runtime, dir.Path());
    // No SetFontFolder call here: the library has to find "fonts" under the installed assets
    // folder by itself. The copy comes before the first Find, so the font is there when the folder
    // is searched.
    CopySystemFont(dir / "fonts" / "Menu.ttf");
    FontLibrary fonts;
    const Font* menu = fonts.Find("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->File(), dir / "fonts" / "Menu.ttf");
    EXPECT_EQ(fonts.Find(""), menu);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(FontLibraryTest, WithoutAnyFontTextIsEstimatedAndOneWarningSaysSo) {
    // The constructor's path takes the place of the system font as last resort. With the font
    // folder missing as well, there is nothing left to load.
    FontLibrary fonts(dir / "no-such-font.ttf");
    fonts.SetFontFolder(dir / "fonts");
    EXPECT_EQ(fonts.Find(""), nullptr);
    EXPECT_EQ(fonts.Find("Title"), nullptr);
    // Measuring still gives a usable size without a font, so that the user interface can be laid
    // out; it equals the estimate exactly.
    Vec2 measured = fonts.Measure("Hello\nyou", "", 20, 1);
    Vec2 estimate = UI::TextMetrics::Estimate("Hello\nyou", 20, 1);
    EXPECT_EQ(measured, estimate);
    // Two lookups and one measurement have failed to find a font by now, yet there is one message.
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{"no font found (looked in " + (dir / "fonts").string() +
                                       " and at " + (dir / "no-such-font.ttf").string() +
                                       "): text is not drawn"});
}

TEST_F(FontLibraryTest, MeasuresWhatTheLayoutDraws) {
    FontLibrary fonts;
    fonts.SetFontFolder(dir.Path());
    const Font* font = fonts.Find("");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(fonts.Measure("Score: 120\nBest", "", 36, 1.2f),
              TextLayout(*font, 36, 1.2f).Measure("Score: 120\nBest"));
    // Guards the check above: the real font was used, not the estimate that stands in when there
    // is none.
    EXPECT_NE(fonts.Measure("Score", "", 36, 1), UI::TextMetrics::Estimate("Score", 36, 1));
}

}  // namespace
