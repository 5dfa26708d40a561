#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/UiDrawList.h"
#include "tests/support/Content.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;
using Testing::ExpectNear;

namespace {

// With the estimate, every letter is half the type size wide and a line 1.2 sizes tall.
class TextTest : public Testing::UiTest {
protected:
    Text& Label(Vec2 size, const std::string& s, float fontSize = 20) {
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& r =
            Box(canvas.GetSceneObject(), "Label", {0, 0}, {0, 0}, {0, 0}, size, {0, 0});
        Text& t = r.GetSceneObject().AddComponent<Text>();
        t.text = s;
        t.fontSize = fontSize;
        return t;
    }
    static std::vector<std::string> LinesOf(const Text& t) {
        std::vector<std::string> out;
        for (const auto& l : t.Lines()) {
            out.push_back(t.LaidOutText().substr(l.begin, l.end - l.begin));
        }
        return out;
    }
};

TEST_F(TextTest, WrapsAtSpacesAndCutsWordsTooWideForALine) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", 1000, {"one two three"}},
        {"one two three", 80, {"one two", "three"}},  // 8 letters a line
        {"one  two", 30, {"one", "two"}},             // spaces at a break vanish
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},   // a word wider than the line
        {"first\nsecond line", 1000, {"first", "second line"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        Text& t = Label({c.width, 500}, c.text);
        t.LayoutIn({c.width, 500});
        EXPECT_EQ(LinesOf(t), c.lines) << c.text << " in " << c.width;
    }
}

TEST_F(TextTest, TruncateDropsLinesThatDoNotFitAndOverflowKeepsThem) {
    Text& t = Label({80, 50}, "one two three four");  // 24 a line: two fit in 50
    t.LayoutIn({80, 50});
    EXPECT_EQ(t.Lines().size(), 3u);
    t.verticalOverflow = VerticalWrapMode::Truncate;
    t.LayoutIn({80, 50});
    EXPECT_EQ(LinesOf(t), (std::vector<std::string>{"one two", "three"}));
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    t.LayoutIn({80, 50});
    EXPECT_EQ(LinesOf(t), std::vector<std::string>{"one two three four"});
}

TEST_F(TextTest, BestFitTakesTheLargestWholeSizeThatFits) {
    // "PLAY" is four letters: at size s it is 2s wide and 1.2s tall.
    Text& t = Label({100, 100}, "PLAY");
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 10;
    t.resizeTextMaxSize = 80;
    t.LayoutIn({100, 100});
    EXPECT_FLOAT_EQ(t.UsedFontSize(), 50);
    t.LayoutIn({100, 30});  // 1.2s <= 30
    EXPECT_FLOAT_EQ(t.UsedFontSize(), 25);
    t.LayoutIn({4, 4});  // nothing fits: the smallest size
    EXPECT_FLOAT_EQ(t.UsedFontSize(), 10);
    t.text = "GO GO GO GO";  // may wrap to fit better
    t.LayoutIn({100, 100});
    EXPECT_EQ(t.Lines().size(), 2u);
    EXPECT_GT(t.UsedFontSize(), 18);
}

TEST_F(TextTest, SpriteGlyphTakesALetterPlaceAndIsDrawnAsItsSprite) {
    Text& t = Label({400, 40}, "<sprite name=\"coin\"> 250");
    t.alignment = TextAnchor::MiddleLeft;
    UiDrawList list;
    list.Collect();
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Text(list.Items()[0]), "\xE2\x80\x83 250");
    EXPECT_EQ(list.Sprite(list.Items()[1]), "coin");
    auto quad = list.VerticesOf(list.Items()[1]);
    ExpectNear(quad[0].position, {0, 15});  // a letter (10 wide) centred on the line
    ExpectNear(quad[2].position, {10, 25});
    t.richText = false;
    list.Collect();
    EXPECT_EQ(list.Items().size(), 1u);
}

TEST_F(TextTest, LabelsFormatFromTheAuthoredText) {
    struct Case {
        std::string format;
        std::string shown;
    } cases[] = {
        {"{0}", "1234.5"},         {"{0:##0}", "1235"},   {"{0:0.00}", "1234.50"},
        {"{0:#,##0}", "1,235"},    {"{0:0.#}", "1234.5"}, {"x{{{0:0}}}", "x{1235}"},
        {"{0:>8.1f}", "  1234.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLabel(c.format, 1234.5), c.shown) << c.format;
    }
    EXPECT_EQ(FormatLabel("Stage {0} - Room {1}", 3, 2), "Stage 3 - Room 2");
    EXPECT_EQ(FormatLabel("{0:00}", 7), "07");
    // A float reads as the float it is: a purse of 27.6 coins is not 27.599998474121094.
    EXPECT_EQ(FormatLabel("+{0}", 27.6f), "+27.6");
    EXPECT_EQ(FormatLabel("{0:0.00}", 27.6f), "27.60");
    EXPECT_EQ(FormatLabel("{0}", 0.1f), "0.1");
    EXPECT_THROW(FormatLabel("{1}", 1), std::invalid_argument);
    EXPECT_THROW(FormatLabel("{0", 1), std::invalid_argument);

    Text& t = Label({100, 40}, "{0:##0} coins");
    t.SetFormatted(12.4);
    EXPECT_EQ(t.text, "12 coins");
    t.SetFormatted(99.6);  // formats from the authored text, not the last result
    EXPECT_EQ(t.text, "100 coins");
}

TEST_F(TextTest, SlicedImageKeepsItsBordersAndShrinksThemWhenSmall) {
    std::vector<uint8_t> pixels(32 * 32 * 4, 255);
    SpriteAtlas::Instance().AddImage("panel", 32, 32, pixels.data(), {8, 8}, {8, 8});
    Image image;
    image.sprite = "panel";
    image.type = ImageType::Sliced;
    std::vector<UiVertex> v;
    image.PopulateMesh({0, 0, 100, 60}, v);
    ASSERT_EQ(v.size(), 36u);  // nine quads
    ExpectNear(v[0].position, {0, 0});
    ExpectNear(v[2].position, {8, 8});  // the lower-left corner cell keeps 8 units
    ExpectNear(v[2].uv, {0.25f, 0.25f});
    ExpectNear(v[4 * 4 + 2].position, {92, 52});  // the middle cell stretches
    image.fillCenter = false;
    v.clear();
    image.PopulateMesh({0, 0, 10, 60}, v);
    ASSERT_EQ(v.size(), 24u);           // no centre, and the middle column has no width left
    ExpectNear(v[2].position, {5, 8});  // 16 units of border in 10: each shrinks to 5
    EXPECT_FLOAT_EQ(image.PreferredWidth(), 32);
}

TEST_F(TextTest, ShippedSheetLoadsAndBrokenSheetsNameTheirFile) {
    SpriteAtlas atlas;
    atlas.LoadFolder(Testing::SourceAssets() / "ui" / "sprites");
    for (const char* name : {"panel", "button", "pill", "circle", "ring", "coin", "heart", "ammo",
                             "pause", "lock", "star"}) {
        EXPECT_NE(atlas.Find(name), nullptr) << name;
    }
    EXPECT_TRUE(atlas.Find("panel")->HasBorder());
    ExpectNear(atlas.Find("coin")->size, {128, 128});

    Testing::TempDir dir;
    std::ofstream(dir / "bad.json") << R"({"image": "missing.png", "sprites": {}})";
    try {
        atlas.LoadSheet(dir / "bad.json");
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.png: cannot read the image"),
                  std::string::npos)
            << e.what();
    }
    std::filesystem::copy_file(Testing::SourceAssets() / "ui" / "sprites" / "ui.png",
                               dir / "ui.png");
    std::ofstream(dir / "outside.json")
        << R"({"image": "ui.png", "sprites": {"big": {"rect": [0, 0, 9999, 4]}}})";
    try {
        atlas.LoadSheet(dir / "outside.json");
        FAIL();
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("outside.json: sprites.big.rect: outside the"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
