// Packing glyph bitmaps into the atlas the user interface's text is drawn from.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl/Font.h"
#include "engine/platform/sdl/GlyphAtlas.h"
#include "tests/platform/SystemFont.h"

using namespace Engine;

namespace {

using Region = GlyphAtlas::Region;

// Regions with the gap they keep on their right and below must not meet.
bool Apart(const Region& a, const Region& b) {
    return a.x + a.width + 1 <= b.x || b.x + b.width + 1 <= a.x || a.y + a.height + 1 <= b.y ||
           b.y + b.height + 1 <= a.y;
}

TEST(GlyphAtlasTest, PacksRegionsOnShelvesApartAndInsideUntilFull) {
    GlyphAtlas atlas(64, 64);
    std::vector<Region> placed;
    const int heights[] = {10, 9, 12, 4, 10, 7};
    for (int i = 0;; ++i) {
        auto region = atlas.Allocate(5 + i % 4, heights[i % 6]);
        if (!region) {
            break;
        }
        placed.push_back(*region);
        ASSERT_LT(i, 1000);
    }
    ASSERT_GT(placed.size(), 20u);
    for (size_t i = 0; i < placed.size(); ++i) {
        const Region& r = placed[i];
        EXPECT_GE(r.x, 1);
        EXPECT_GE(r.y, 1);
        EXPECT_LE(r.x + r.width + 1, 64);
        EXPECT_LE(r.y + r.height + 1, 64);
        for (size_t j = i + 1; j < placed.size(); ++j) {
            EXPECT_TRUE(Apart(r, placed[j])) << i << " and " << j;
        }
    }
    // Similar heights share a shelf; a much smaller one does not waste a tall shelf.
    EXPECT_EQ(placed[0].y, placed[1].y);
    EXPECT_NE(placed[3].y, placed[0].y);

    EXPECT_FALSE(atlas.Allocate(64, 4));  // wider than the atlas with its border
    atlas.Clear();
    auto first = atlas.Allocate(62, 62);  // the whole atlas but its one-pixel border
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x, 1);
    EXPECT_EQ(first->y, 1);
    EXPECT_FALSE(atlas.Allocate(1, 1));
}

TEST(GlyphAtlasTest, BakesEachGlyphOncePerPixelSize) {
    ASSERT_SYSTEM_FONT();
    auto font = Font::Load(Testing::SystemFontFile());
    GlyphAtlas atlas(256, 256);
    int a = font->Character('A').glyph;
    EXPECT_TRUE(atlas.Pixels().empty());  // nothing made before the first bake

    const GlyphAtlas::Glyph* baked = atlas.Find(*font, a, 32);
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(atlas.Find(*font, a, 32), baked);
    EXPECT_EQ(atlas.GlyphCount(), 1);
    const Region& r = baked->region;
    Font::Box box = font->GlyphBox(a, font->Scale(32));
    EXPECT_EQ(r.width, box.Width());
    EXPECT_EQ(r.height, box.Height());
    EXPECT_EQ(baked->offsetX, box.x0);
    EXPECT_EQ(baked->offsetY, box.y0);
    EXPECT_LT(baked->offsetY, 0);  // above the baseline

    // Ink inside the region, nothing in the gap around it.
    const auto& pixels = atlas.Pixels();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * 256 + x)]; };
    int ink = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            ink += at(x, y) > 128;
        }
        EXPECT_EQ(at(r.x - 1, y), 0);
        EXPECT_EQ(at(r.x + r.width, y), 0);
    }
    EXPECT_GT(ink, 20);
    int begin = 0, end = 0;
    ASSERT_TRUE(atlas.DirtyRows(begin, end));
    EXPECT_LE(begin, r.y);
    EXPECT_GE(end, r.y + r.height);
    atlas.MarkClean();
    EXPECT_FALSE(atlas.DirtyRows(begin, end));

    // Another size is another bitmap; sizes past the largest baked share the largest.
    const GlyphAtlas::Glyph* bigger = atlas.Find(*font, a, 64);
    ASSERT_NE(bigger, nullptr);
    EXPECT_GT(bigger->region.height, r.height);
    EXPECT_EQ(atlas.Find(*font, a, 100000), atlas.Find(*font, a, GlyphAtlas::MaxPixelSize));

    // A space has nothing to bake and takes no room.
    const GlyphAtlas::Glyph* space = atlas.Find(*font, font->Character(' ').glyph, 32);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->region.width, 0);

    GlyphAtlas tiny(32, 32);
    EXPECT_EQ(tiny.Find(*font, a, 64), nullptr);  // does not fit at all
    EXPECT_EQ(tiny.GlyphCount(), 0);
}

}  // namespace
