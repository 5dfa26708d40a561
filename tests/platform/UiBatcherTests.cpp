// The draw list turned into the vertices and indices the renderer draws in one call.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/FontLibrary.h"
#include "engine/platform/sdl/GlyphAtlas.h"
#include "engine/platform/sdl/UiBatcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "tests/platform/SystemFont.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiFixture.h"

using namespace Engine;
using namespace Engine::UI;
using Testing::ExpectNear;

namespace {

// Flips a mesh left to right by negating x, which also reverses the order in which its corners
// run. A size taken as right minus left would come out negative, so this shows that the batcher
// still reports a positive one.
class MirrorX : public Component, public IMeshModifier {
public:
    void ModifyMesh(std::vector<UiVertex>& vertices) override {
        for (UiVertex& v : vertices) {
            v.position.x = -v.position.x;
        }
    }
};

// Holds everything a batch is made from: the draw list, the fonts, the glyph atlas and the
// batcher. They last for the whole test, so building twice stands for two frames and shows what is
// remembered between them, such as warnings already given.
class UiBatcherTest : public Testing::UiTest {
protected:
    void SetUp() override {
        ASSERT_SYSTEM_FONT();
        // The folder holds no font, so lookups go on to the system font.
        fonts.SetFontFolder(empty.Path());  // the system font
    }

    // The order matters: Collect refreshes the list from the scene, and Build turns that list into
    // vertices. Without collecting again, a changed label would still be drawn as it was.
    void Build() {
        list.Collect();
        batcher.Build(list, fonts, atlas);
    }

    // Adds a label whose rectangle has its lower-left corner at lowerLeft. The text also serves as
    // the object's name.
    Text& Label(SceneObject& parent, const std::string& text, Vec2 lowerLeft, Vec2 size,
                float fontSize, TextAnchor alignment = TextAnchor::UpperLeft) {
        auto& label = Box(parent, text, {0, 0}, {0, 0}, lowerLeft, size, {0, 0})
                          .GetSceneObject()
                          .AddComponent<Text>();
        label.text = text;
        label.fontSize = fontSize;
        label.alignment = alignment;
        return label;
    }

    // The vertices of quad `q` of the batch.
    const UiGpuVertex* Quad(size_t q) const { return batcher.Vertices().data() + q * 4; }
    size_t QuadCount() const { return batcher.Vertices().size() / 4; }
    static Vec2 At(const UiGpuVertex& v) { return {v.x, v.y}; }
    static UiShape ShapeOf(const UiGpuVertex& v) { return static_cast<UiShape>(v.shape); }

    Testing::TempDir empty;
    FontLibrary fonts;
    GlyphAtlas atlas;
    UiDrawList list;
    UiBatcher batcher;
    LogCapture log;
};

TEST(UiSpriteTest, SpriteNamesChooseTheShapeAndUnknownOnesArePlain) {
    struct Case {
        const char* name;
        UiShape shape;
        bool known;
    };
    for (const Case& c : std::vector<Case>{{"", UiShape::Solid, true},
                                           {"white", UiShape::Solid, true},
                                           {"circle", UiShape::Circle, true},
                                           {"ring", UiShape::Ring, true},
                                           {"rounded", UiShape::Rounded, true},
                                           {"Circle", UiShape::Solid, false},
                                           {"icons/heart", UiShape::Solid, false}}) {
        // Starts as the opposite of the expected answer, so a function that left it unset would
        // fail.
        bool known = !c.known;
        EXPECT_EQ(ShapeOfSprite(c.name, known), c.shape) << c.name;
        EXPECT_EQ(known, c.known) << c.name;
    }
}

TEST_F(UiBatcherTest, MeshesAndTextBecomeQuadsInDrawOrder) {
    SceneObject& root = MakeCanvas("Canvas").GetSceneObject();
    const char* sprites[] = {"", "circle", "ring", "rounded", "icon"};
    for (int i = 0; i < 5; ++i) {
        Image& image = Panel(root, sprites[i], {10.0f + 60 * static_cast<float>(i), 20}, {50, 40});
        image.sprite = sprites[i];
        // Red differs from panel to panel, so the vertices checked below can only be those of the
        // second one, with 0.1.
        image.color = {0.1f * static_cast<float>(i), 0.5f, 1, 0.8f};
    }
    Label(root, "Hi", {0, 300}, {200, 60}, 40);
    Panel(root, "Top", {0, 0}, {30, 30}).sprite = "icon";
    Build();

    // Five images, two letters, one image; in the list's order.
    ASSERT_EQ(QuadCount(), 8u);
    EXPECT_EQ(batcher.LastStats().quads, 6);
    EXPECT_EQ(batcher.LastStats().glyphs, 2);
    const UiShape shapes[] = {UiShape::Solid, UiShape::Circle, UiShape::Ring,  UiShape::Rounded,
                              UiShape::Solid, UiShape::Glyph,  UiShape::Glyph, UiShape::Solid};
    for (size_t q = 0; q < 8; ++q) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(ShapeOf(Quad(q)[k]), shapes[q]) << q;
        }
    }
    // Meshes keep their corners, colours and uv, and carry their size for the shape.
    auto second = list.VerticesOf(list.Items()[1]);
    for (int k = 0; k < 4; ++k) {
        const UiGpuVertex& v = Quad(1)[k];
        ExpectNear(At(v), second[static_cast<size_t>(k)].position);
        ExpectNear({v.u, v.v}, second[static_cast<size_t>(k)].uv);
        EXPECT_FLOAT_EQ(v.r, 0.1f);
        EXPECT_FLOAT_EQ(v.a, 0.8f);
        EXPECT_FLOAT_EQ(v.width, 50);
        EXPECT_FLOAT_EQ(v.height, 40);
    }
    // Two triangles a quad, 0-1-2 and 2-3-0.
    const auto& indices = batcher.Indices();
    ASSERT_EQ(indices.size(), 8u * 6);
    // Quad 1 has its indices at 6 to 11 and its vertices at 4 to 7, so 0-1-2 and 2-3-0 become
    // 4-5-6 and 6-7-4.
    EXPECT_EQ(std::vector<uint32_t>(indices.begin() + 6, indices.begin() + 12),
              (std::vector<uint32_t>{4, 5, 6, 6, 7, 4}));

    // A sprite there is none of is drawn plain and reported once, not every frame.
    Build();
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{"no sprite \"icon\": drawn as a plain rectangle"});
}

TEST_F(UiBatcherTest, ShapesAreDrawnToTheWholeSpriteEvenWhenPartlyShown) {
    SceneObject& root = MakeCanvas("Canvas").GetSceneObject();
    Image& bar = Panel(root, "Bar", {0, 0}, {400, 20});
    bar.sprite = "rounded";
    bar.type = ImageType::Filled;
    // The vertices span 400 * 0.25 = 100 pixels, but the size they carry must stay 400, or the
    // rounded corners would be fitted to the visible part alone.
    bar.fillAmount = 0.25f;
    Image& mirrored = Panel(root, "Mirrored", {500, 0}, {80, 30});
    mirrored.sprite = "circle";
    mirrored.GetSceneObject().AddComponent<MirrorX>();
    Build();

    ASSERT_EQ(QuadCount(), 2u);
    EXPECT_NEAR(Quad(0)[2].x - Quad(0)[0].x, 100, 1e-3f);  // a quarter shown...
    EXPECT_NEAR(Quad(0)[0].width, 400, 1e-3f);             // ...of a bar this long
    EXPECT_NEAR(Quad(0)[0].height, 20, 1e-3f);
    EXPECT_NEAR(Quad(1)[0].width, 80, 1e-3f);
    EXPECT_NEAR(Quad(1)[0].height, 30, 1e-3f);
}

TEST_F(UiBatcherTest, UprightTextSitsOnWholePixelsWithItsGlyphsFromTheAtlas) {
    SceneObject& root = MakeCanvas("Canvas").GetSceneObject();
    // The fractions in the position are deliberate: with whole numbers, the rounding checked below
    // might go unnoticed.
    Text& label = Label(root, "Hi you", {100.3f, 50.6f}, {300, 100}, 36, TextAnchor::MiddleCenter);
    label.color = {1, 0.5f, 0.25f, 0.75f};
    Build();

    ASSERT_EQ(batcher.LastStats().glyphs, 5);  // the space has nothing to draw
    Vec2 measured = fonts.Measure("Hi you", "", 36, 1);
    // Start beyond any coordinate in use, so the first vertex replaces all four.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (size_t q = 0; q < QuadCount(); ++q) {
        const UiGpuVertex* v = Quad(q);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(v[k].x, std::round(v[k].x));
            EXPECT_EQ(v[k].y, std::round(v[k].y));
            EXPECT_EQ(ShapeOf(v[k]), UiShape::Glyph);
            EXPECT_EQ((Color{v[k].r, v[k].g, v[k].b, v[k].a}), label.color);
            left = std::min(left, v[k].x);
            right = std::max(right, v[k].x);
            bottom = std::min(bottom, v[k].y);
            top = std::max(top, v[k].y);
        }
        // One texel to one pixel, the atlas's rows running top down.
        float w = v[3].x - v[0].x, h = v[1].y - v[0].y;
        EXPECT_NEAR((v[3].u - v[0].u) * static_cast<float>(atlas.Width()), w, 1e-2f);
        // The bottom vertex has the larger v because rows run down while y runs up, hence v[0]
        // minus v[1].
        EXPECT_NEAR((v[0].v - v[1].v) * static_cast<float>(atlas.Height()), h, 1e-2f);
        EXPECT_GE(v[0].u, 0);
        EXPECT_LE(v[2].u, 1);
    }
    // The line is centred in the rectangle by its measured width; the ink starts and ends at
    // the first and last letters' bearings.
    const Font* font = fonts.Find("");
    float scale = font->Scale(36);
    Font::Box h = font->GlyphBox(font->Character('H').glyph, scale);
    Font::Box u = font->GlyphBox(font->Character('u').glyph, scale);
    // Where the line starts: the rectangle's left edge plus half of the width the text leaves
    // free.
    float pen = 100.3f + (300 - measured.x) / 2;
    float advanceU = static_cast<float>(font->Character('u').advance) * scale;
    EXPECT_NEAR(left, pen + static_cast<float>(h.x0), 1);
    // Taking the last advance off the end of the line gives the origin of the "u", and x1 is the
    // right edge of its ink from there. The tolerance leaves room for rounding to whole pixels.
    EXPECT_NEAR(right, pen + measured.x - advanceU + static_cast<float>(u.x1), 1.5f);
    // The rectangle is 100 high, so its middle is at 50.6 + 50. The ink is not centred in its
    // line, hence the wide tolerance.
    EXPECT_NEAR((bottom + top) / 2, 50.6f + 50, 6);
    EXPECT_LT(top - bottom, measured.y);
}

TEST_F(UiBatcherTest, SpritesOfTheAtlasMapIntoItsPicturesAndMasksCutLetters) {
    SpriteAtlas sprites(64, 64);
    // Sixteen by eight pixels of four bytes each, all at full value.
    std::vector<uint8_t> white(16 * 8 * 4, 255);
    sprites.AddImage("chip", 16, 8, white.data());
    const Sprite* chip = sprites.Find("chip");
    SceneObject& root = MakeCanvas("Canvas").GetSceneObject();
    Image& image = Panel(root, "Chip", {10, 10}, {160, 80});
    image.sprite = "chip";
    image.type = ImageType::Filled;
    image.fillAmount = 0.5f;  // the left half of the picture
    list.Collect();
    batcher.Build(list, fonts, atlas, &sprites);
    ASSERT_EQ(QuadCount(), 1u);
    const UiGpuVertex* v = Quad(0);
    EXPECT_EQ(ShapeOf(v[0]), UiShape::Sprite);
    EXPECT_NEAR(v[0].u, chip->uvMin.x, 1e-6f);
    // Half the picture is shown, so the right edge stops midway between the sprite's two u limits;
    // the picture is cut, not squeezed.
    EXPECT_NEAR(v[3].u, (chip->uvMin.x + chip->uvMax.x) / 2, 1e-6f);
    EXPECT_NEAR(v[0].v, chip->uvMax.y, 1e-6f);  // the bottom of the picture: its last row
    EXPECT_NEAR(v[1].v, chip->uvMin.y, 1e-6f);

    // A label half inside a mask: only letters within it are drawn, the cut one trimmed.
    RectTransform& window = Box(root, "Window", {0, 0}, {0, 0}, {300, 300}, {100, 200}, {0, 0});
    window.GetSceneObject().AddComponent<RectMask2D>();
    Text& label = Label(window.GetSceneObject(), "WWWWWWWW", {0, 0}, {400, 60}, 40);
    label.horizontalOverflow = HorizontalWrapMode::Overflow;
    // The chip panel is still in the scene and yields a quad too, which is why the loop below
    // passes over anything but glyphs.
    Build();
    int glyphs = 0;
    for (size_t q = 0; q < QuadCount(); ++q) {
        const UiGpuVertex* g = Quad(q);
        if (ShapeOf(g[0]) != UiShape::Glyph) {
            continue;
        }
        ++glyphs;
        EXPECT_LE(g[3].x, 400.0f + 1e-3f);
        EXPECT_GE(g[0].x, 300.0f - 1e-3f);
    }
    EXPECT_GT(glyphs, 0);
    // Fewer than the eight letters written: those wholly outside give no quad at all, rather than
    // an empty one.
    EXPECT_LT(glyphs, 8);
}

TEST_F(UiBatcherTest, TurnedTextFollowsItsRectangleAndBigTextIsScaledUp) {
    SceneObject& root = MakeCanvas("Canvas").GetSceneObject();
    Text& turned = Label(root, "Up", {200, 200}, {200, 50}, 30);
    // A quarter turn about z, so the direction of reading points straight up.
    turned.GetTransform().SetLocalRotation(Quat::Euler(0, 0, 90));
    Build();
    ASSERT_EQ(batcher.LastStats().glyphs, 2);
    const UiDrawItem& run = list.Items()[0];
    // From the lower-left to the lower-right corner of the rectangle, which is the direction the
    // text runs in.
    Vec2 along = (run.corners[3] - run.corners[0]).Normalized();
    ExpectNear(along, {0, 1});
    for (size_t q = 0; q < 2; ++q) {
        Vec2 base = At(Quad(q)[3]) - At(Quad(q)[0]);
        EXPECT_NEAR(Vec2::Dot(base.Normalized(), along), 1, 1e-4f);  // letters turn too
    }
    // The run starts at its rectangle's (turned) upper-left corner and goes up the screen.
    EXPECT_LT(Quad(0)[0].y, Quad(1)[0].y);

    // Takes the turned label out of the next batch, so that quad 0 is the big letter.
    turned.GetSceneObject().SetActive(false);
    // Twice the largest size that is baked, so the bitmap of the largest size is used with its
    // quad stretched by 2. Looking it up afterwards gives the height to compare with.
    Label(root, "I", {0, 0}, {600, 600}, 2.0f * GlyphAtlas::MaxPixelSize);
    Build();
    ASSERT_EQ(QuadCount(), 1u);
    const Font* font = fonts.Find("");
    int glyph = font->Character('I').glyph;
    const GlyphAtlas::Glyph* baked = atlas.Find(*font, glyph, GlyphAtlas::MaxPixelSize);
    ASSERT_NE(baked, nullptr);
    EXPECT_NEAR(Quad(0)[1].y - Quad(0)[0].y, 2.0f * static_cast<float>(baked->region.height),
                1e-3f);
}

TEST_F(UiBatcherTest, AFullAtlasStartsOverWithWhatIsOnScreenAndDropsOnlyWhatCannotFit) {
    GlyphAtlas small(96, 96);
    SceneObject& root = MakeCanvas("Canvas").GetSceneObject();
    Text& label = Label(root, "ABCDEFGHIJKL", {0, 0}, {1000, 100}, 24);
    Panel(root, "After", {0, 200}, {10, 10});
    // These tests call Collect and Build themselves because the helper uses the fixture's own
    // atlas.
    list.Collect();
    batcher.Build(list, fonts, small);
    ASSERT_EQ(batcher.LastStats().glyphs, 12);
    int first = small.GlyphCount();

    // New letters do not fit beside the old ones: the atlas is cleared and holds only these.
    label.text = "MNOPQRSTUVWX";
    list.Collect();
    batcher.Build(list, fonts, small);
    EXPECT_EQ(batcher.LastStats().glyphs, 12);
    // Twelve new letters beside twelve old ones would have raised the count; the same number means
    // that the old ones are gone.
    EXPECT_EQ(small.GlyphCount(), first);
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());

    // More than the atlas can ever hold: what fits is drawn, the rest left out, once said.
    label.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int frame = 0; frame < 2; ++frame) {
        list.Collect();
        batcher.Build(list, fonts, small);
        EXPECT_GT(batcher.LastStats().glyphs, 12);
        EXPECT_LT(batcher.LastStats().glyphs, 62);
        EXPECT_EQ(batcher.LastStats().quads, 1);  // the image after the text still draws
    }
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{"the glyph atlas (96x96) cannot hold all the text on "
                                       "screen: some letters are not drawn"});
}

TEST_F(UiBatcherTest, WithoutAFontTextIsLeftOutAndEverythingElseDraws) {
    // Neither the folder nor the last-resort path has a font, so every lookup gives null.
    FontLibrary none(empty / "missing.ttf");
    none.SetFontFolder(empty.Path());
    SceneObject& root = MakeCanvas("Canvas").GetSceneObject();
    Panel(root, "Back", {0, 0}, {100, 100});
    Label(root, "Lost", {0, 0}, {100, 100}, 30);
    Panel(root, "Front", {0, 0}, {50, 50}).sprite = "circle";
    for (int frame = 0; frame < 2; ++frame) {
        list.Collect();
        batcher.Build(list, none, atlas);
    }
    EXPECT_EQ(batcher.LastStats().quads, 2);
    EXPECT_EQ(batcher.LastStats().glyphs, 0);
    // The label leaves no gap in the batch: quad 1 is the panel that comes after it.
    EXPECT_EQ(ShapeOf(Quad(1)[0]), UiShape::Circle);
    // Two frames without a font, one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
