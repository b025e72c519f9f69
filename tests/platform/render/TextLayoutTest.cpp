// Laying text out with the real font, without a window.
#include "render/TextLayout.h"
#include "core/Log.h"
#include "render/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(font.LoadDefault()) << "install fonts-dejavu-core"; }
    lj::Font font;
    lj::TextLayout layout;
};

TEST_F(TextLayoutTest, LongTextsWrapAtWordsAndNewlinesBreakLines) {
    layout.Build(font, "COLLECT EVERY BOX ON THE LEDGES", 32.0f, {0, 0, 2000, 100}, lj::TextAlignment::UpperLeft);
    EXPECT_EQ(layout.LineCount(), 1);
    const float oneLine = layout.Width();

    layout.Build(font, "COLLECT EVERY BOX ON THE LEDGES", 32.0f, {0, 0, oneLine * 0.6f, 100},
                 lj::TextAlignment::UpperLeft);
    EXPECT_EQ(layout.LineCount(), 2);
    EXPECT_LE(layout.Width(), oneLine * 0.6f);

    layout.Build(font, "A\nB\n\nC", 32.0f, {0, 0, 500, 500}, lj::TextAlignment::UpperLeft);
    EXPECT_EQ(layout.LineCount(), 4);
    // A single word wider than the box keeps its line rather than breaking letters apart.
    layout.Build(font, "Unbreakable", 32.0f, {0, 0, 20, 100}, lj::TextAlignment::UpperLeft);
    EXPECT_EQ(layout.LineCount(), 1);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    struct Case {
        lj::TextAlignment alignment;
        float expectLeft; // where the glyphs begin, as a fraction of the box
        float expectTop;
    };
    const Case cases[] = {
        {lj::TextAlignment::UpperLeft, 0.0f, 0.0f},
        {lj::TextAlignment::MiddleCenter, 0.4f, 0.4f},
        {lj::TextAlignment::LowerRight, 0.8f, 0.8f},
    };
    for (const Case& c : cases) {
        layout.Build(font, "HI", 40.0f, {100, 100, 1000, 1000}, c.alignment);
        ASSERT_FALSE(layout.Glyphs().empty());
        const lj::PlacedGlyph& first = layout.Glyphs().front();
        EXPECT_GE((first.min.x - 100.0f) / 1000.0f, c.expectLeft) << static_cast<int>(c.alignment);
        EXPECT_GE((first.min.y - 100.0f) / 1000.0f, c.expectTop) << static_cast<int>(c.alignment);
        EXPECT_LE(layout.Glyphs().back().max.x, 1100.5f);
        EXPECT_LE(layout.Glyphs().back().max.y, 1100.5f);
    }
}

TEST_F(TextLayoutTest, AccentedLettersHaveGlyphsAndBrokenBytesDoNotCrash) {
    for (const char* word : {"ñ", "ü", "ß", "¿", "é"}) {
        size_t at = 0;
        const uint32_t code = lj::TextLayout::NextCodepoint(word, at);
        EXPECT_NE(lj::Font::GlyphIndex(code), lj::Font::GlyphIndex('?')) << word;
    }
    const std::string broken = "ok\xC3 \xFF\xE2\x82";
    layout.Build(font, broken, 24.0f, {0, 0, 400, 100}, lj::TextAlignment::MiddleCenter);
    EXPECT_EQ(layout.LineCount(), 1);
    EXPECT_GE(layout.Glyphs().size(), 3u);

    // Big titles come from the largest atlas, scaled up.
    layout.Build(font, "W", 300.0f, {0, 0, 1000, 1000}, lj::TextAlignment::UpperLeft);
    ASSERT_EQ(layout.Glyphs().size(), 1u);
    EXPECT_GT(layout.Glyphs()[0].max.y - layout.Glyphs()[0].min.y, 150.0f);
    EXPECT_EQ(layout.Atlas()->pixelSize, lj::Font::kMaxAtlasSize);
}

TEST_F(TextLayoutTest, TextOnTheMoveBorrowsAnAtlasAndTextAtRestGetsItsOwn) {
    font.BeginFrame();
    EXPECT_EQ(font.Atlas(31, false).pixelSize, 31) << "nothing to borrow: made at once";
    // Growing a little every frame, as in a pop-in animation: nothing new is made.
    for (int size = 32; size <= 41; ++size) {
        font.BeginFrame();
        EXPECT_EQ(font.Atlas(size, false).pixelSize, 31) << size;
    }
    font.BeginFrame();
    EXPECT_EQ(font.Atlas(41, false).pixelSize, 41) << "asked for two frames running: its own atlas";
    // Far from any atlas made, a size is made even on the move.
    font.BeginFrame();
    EXPECT_EQ(font.Atlas(90, false).pixelSize, lj::Font::kMaxAtlasSize);

    // Without frames, every size is made when asked for.
    lj::Font plain;
    ASSERT_TRUE(plain.LoadDefault());
    EXPECT_EQ(plain.Atlas(31, false).pixelSize, 31);
    EXPECT_EQ(plain.Atlas(33, false).pixelSize, 36);
}

TEST_F(TextLayoutTest, LargeTextIsDrawnFromALadderOfAtlasesAtTheSizeAskedFor) {
    struct Case {
        int asked, atlas;
    };
    for (const Case c : {Case{3, lj::Font::kMinAtlasSize}, Case{17, 17}, Case{24, 24}, Case{25, 27}, Case{33, 36},
                         Case{36, 36}, Case{37, 41}, Case{80, 83}, Case{84, 96}, Case{300, 96}})
        EXPECT_EQ(lj::Font::AtlasSize(c.asked), c.atlas) << c.asked;
    // Never scaled down by more than an eighth, and every size at or below its step.
    for (int size = lj::Font::kExactUpTo + 1; size <= lj::Font::kMaxAtlasSize; ++size) {
        const int atlas = lj::Font::AtlasSize(size);
        EXPECT_GE(atlas, size);
        EXPECT_LE(static_cast<float>(size) / static_cast<float>(atlas), 1.0f) << size;
        EXPECT_GE(static_cast<float>(size) / static_cast<float>(atlas), 0.875f) << size;
    }

    // Labels fitted to their boxes at 33, 34 and 35 pixels share the atlas of 36, each scaled to
    // the size it asked for.
    layout.Build(font, "H", 36.0f, {0, 0, 400, 100}, lj::TextAlignment::UpperLeft);
    ASSERT_EQ(layout.Glyphs().size(), 1u);
    const lj::GlyphAtlas* shared = layout.Atlas();
    const float capitalAt36 = layout.Glyphs()[0].max.y - layout.Glyphs()[0].min.y;
    for (const float size : {33.0f, 34.0f, 35.0f}) {
        layout.Build(font, "H", size, {0, 0, 400, 100}, lj::TextAlignment::UpperLeft);
        ASSERT_EQ(layout.Glyphs().size(), 1u);
        EXPECT_EQ(layout.Atlas(), shared) << size;
        EXPECT_NEAR(layout.Glyphs()[0].max.y - layout.Glyphs()[0].min.y, capitalAt36 * size / 36.0f, 0.01f) << size;
    }
}

// A frame with more text sizes at rest than atlases kept: none handed out in the frame is made
// over into another size before the frame is drawn.
TEST_F(TextLayoutTest, AFrameWithMoreSizesThanAtlasesKeepsEveryAtlasItHandedOut) {
    constexpr int kSizes = lj::Font::kMaxAtlases + 3;
    for (int frame = 0; frame < 3; ++frame) {
        font.BeginFrame();
        std::vector<std::pair<const lj::GlyphAtlas*, int>> handedOut;
        for (int i = 0; i < kSizes; ++i) {
            // Small sizes: each has an atlas of its own.
            const lj::GlyphAtlas& atlas = font.Atlas(6 + i, true);
            handedOut.emplace_back(&atlas, atlas.pixelSize);
        }
        for (const auto& [atlas, size] : handedOut) EXPECT_EQ(atlas->pixelSize, size) << "frame " << frame;
    }
}

TEST_F(TextLayoutTest, AtlasesHoldAsciiUntilTextNeedsMore) {
    const size_t enye = lj::Font::GlyphIndex(0xF1); // ñ
    const lj::GlyphAtlas& ascii = font.Atlas(24, false);
    EXPECT_FALSE(ascii.extended);
    EXPECT_EQ(ascii.glyphs[enye].advance, 0.0f);
    const int asciiArea = ascii.texture->Width() * ascii.texture->Height();
    const lj::GlyphAtlas& full = font.Atlas(24, true);
    EXPECT_TRUE(full.extended);
    EXPECT_GT(full.glyphs[enye].advance, 0.0f);
    EXPECT_GT(full.texture->Width() * full.texture->Height(), asciiArea);
    // Once whole, it serves ASCII text too.
    EXPECT_TRUE(font.Atlas(24, false).extended);

    layout.Build(font, "Niña", 24.0f, {0, 0, 400, 100}, lj::TextAlignment::UpperLeft);
    EXPECT_EQ(layout.Glyphs().size(), 4u);
}

TEST(FontTest, AMissingFontFileIsReportedNotFatal) {
    lj::Font font;
    EXPECT_FALSE(font.Load("no-such-font.ttf"));
    EXPECT_FALSE(font.IsLoaded());
    lj::TextLayout layout;
    layout.Build(font, "text", 20.0f, {0, 0, 100, 100}, lj::TextAlignment::UpperLeft);
    EXPECT_TRUE(layout.Glyphs().empty());
}

TEST(FontTest, AFileThatIsNoFontLeavesTheLoadedFontDrawing) {
    lj::Font font;
    ASSERT_TRUE(font.LoadDefault());
    const std::string notAFont = (std::filesystem::temp_directory_path() / "lj-not-a-font.ttf").string();
    std::ofstream(notAFont, std::ios::binary) << "these bytes are no font at all";
    lj::LogCapture log;
    EXPECT_FALSE(font.Load(notAFont));
    EXPECT_TRUE(log.Contains("is not a TrueType font"));
    std::filesystem::remove(notAFont);
    lj::TextLayout layout;
    layout.Build(font, "text", 20.0f, {0, 0, 100, 100}, lj::TextAlignment::UpperLeft);
    EXPECT_EQ(layout.Glyphs().size(), 4u);
}

} // namespace
