/*
 * Tests the FreeType-backed face and system font lookup on the machine's installed fonts. A
 * parameterised suite resolves common family names with a requested style, checks the family and
 * style that were found, and opens the matched file. A fixture opens DejaVu Sans at 20 pixels for
 * tests of metrics, the glyph cache, advances, stroked rendering and bounded text rendering. A
 * last test covers files without a face and a size of zero.
 */
#include "resources/FreeTypeFace.h"

#include "resources/SystemFontMatch.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

using Dudi::FreeTypeFace;
using Dudi::SystemFontMatch;

struct FamilyCase
{
    const char* asked;
    bool bold;
    bool italic;
    const char* family; // what a Debian system with the project's fonts installs for it
};

class SystemFonts : public testing::TestWithParam<FamilyCase>
{
};

TEST_P(SystemFonts, ResolveTheGamesNamesToInstalledFaces)
{
    SystemFontMatch match;
    // The match carries the resolved file, the face index within it, the family name and the style
    // flags.
    ASSERT_TRUE(Dudi::FindSystemFont(GetParam().asked, GetParam().bold, GetParam().italic, match));
    EXPECT_EQ(match.mFamily, GetParam().family);
    EXPECT_EQ(match.mBold, GetParam().bold);
    EXPECT_EQ(match.mItalic, GetParam().italic);
    FreeTypeFace face;
    // The third argument of Open is the pixel size.
    EXPECT_TRUE(face.Open(match.mFile, match.mIndex, 12)) << match.mFile;
}

INSTANTIATE_TEST_SUITE_P(
    Names, SystemFonts,
    testing::Values(FamilyCase{"Arial", false, false, "Liberation Sans"},
                    FamilyCase{"Arial", true, false, "Liberation Sans"},
                    FamilyCase{"Times New Roman", false, true, "Liberation Serif"},
                    FamilyCase{"Courier New", false, false, "Liberation Mono"},
                    FamilyCase{"Tahoma", false, false, "DejaVu Sans"},
                    FamilyCase{"Arial Unicode MS", false, false, "DejaVu Sans"}),
    [](const testing::TestParamInfo<FamilyCase>& info)
    {
        // The test name is the requested family without spaces, plus the style, so "Times New
        // Roman" italic becomes "TimesNewRomanItalic".
        std::string name = info.param.asked;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name + (info.param.bold ? "Bold" : "") + (info.param.italic ? "Italic" : "");
    });

class FreeTypeFaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SystemFontMatch match;
        ASSERT_TRUE(Dudi::FindSystemFont("DejaVu Sans", false, false, match));
        ASSERT_TRUE(mFace.Open(match.mFile, match.mIndex, 20));
    }

    FreeTypeFace mFace;
};

TEST_F(FreeTypeFaceTest, MetricsFollowThePixelSize)
{
    // DejaVu Sans spans 0.928 em above the baseline and 0.236 em below.
    EXPECT_EQ(mFace.GetAscent(), 19);
    // At 20 pixels these are 0.928 * 20 = 18.56 and 0.236 * 20 = 4.72, reported as 19 and 5.
    EXPECT_EQ(mFace.GetDescent(), 5);
    EXPECT_GE(mFace.GetUnderlineThickness(), 1);
    EXPECT_GT(mFace.GetUnderlinePosition(), 0) << "below the baseline";
}

TEST_F(FreeTypeFaceTest, GlyphsAreRenderedOnceAndTextIsTheSumOfAdvances)
{
    const FreeTypeFace::Glyph& first = mFace.GetGlyph('H');
    // A second request returns the same cached object, not a re-rendered glyph.
    EXPECT_EQ(&mFace.GetGlyph('H'), &first) << "cached";
    EXPECT_GT(first.mWidth, 0);
    // Coverage holds one byte per pixel, width times height.
    EXPECT_EQ(first.mCoverage.size(), size_t(first.mWidth) * first.mHeight);
    // Text width is the plain sum of advances, with no kerning: H, i, H.
    EXPECT_EQ(mFace.TextWidth(L"HiH"), 2 * first.mAdvance + mFace.GetGlyph('i').mAdvance);
    EXPECT_EQ(mFace.TextWidth(L""), 0);
    // A value beyond 16 bits resolves to the same cached glyph as U+FFFD.
    EXPECT_EQ(&mFace.GetGlyph(0x1F600), &mFace.GetGlyph(0xFFFD))
        << "values above UTF-16 units stand for the replacement character";
}

TEST_F(FreeTypeFaceTest, AStrokeGrowsTheGlyphAllRound)
{
    FreeTypeFace::Glyph plain;
    FreeTypeFace::Glyph stroked;
    ASSERT_TRUE(mFace.RenderGlyph('o', 0, plain));
    // A stroke radius of 3 grows each side by about 3: width and height by 6, left moves 3 lower
    // and top 3 higher, each within 1.
    ASSERT_TRUE(mFace.RenderGlyph('o', 3, stroked));
    EXPECT_NEAR(stroked.mWidth, plain.mWidth + 6, 1);
    EXPECT_NEAR(stroked.mHeight, plain.mHeight + 6, 1);
    EXPECT_NEAR(stroked.mLeft, plain.mLeft - 3, 1);
    EXPECT_NEAR(stroked.mTop, plain.mTop + 3, 1);
    // The ring and the shape it encloses are covered: the stroke's centre row is solid
    // across the letter's left bowl.
    const int row = stroked.mHeight / 2;
    // Column 4 of the middle row lies inside the left side of the 'o', where the outline ring and
    // its interior meet.
    EXPECT_EQ(stroked.mCoverage[size_t(row) * stroked.mWidth + 4], 255);
}

TEST_F(FreeTypeFaceTest, RenderedTextStaysInsideItsBuffer)
{
    const int width = 7;
    const int height = 9;
    // One extra byte past width * height acts as a sentinel; it must keep 0x5A if rendering stays
    // inside the 7 x 9 buffer.
    std::vector<uint8_t> coverage(width * height + 1, 0);
    coverage.back() = 0x5A;
    // Far larger than the buffer and partly left of and above it.
    mFace.RenderText(L"WWWW", -5, 4, coverage.data(), width, height);
    EXPECT_EQ(coverage.back(), 0x5A);
    // At least one pixel inside the buffer is fully covered, so the clipped text was still drawn.
    EXPECT_NE(std::count(coverage.begin(), coverage.end() - 1, 255), 0);
}

TEST(FreeTypeFace, RefusesFilesWithoutAFaceAndSizesBelowOne)
{
    testing_support::TempFolder folder;
    FreeTypeFace face;
    // A file of plain text holds no face, so Open fails and the face stays closed.
    EXPECT_FALSE(face.Open(folder.Write("not.ttf", "plain text"), 0, 12));
    EXPECT_FALSE(face.IsOpen());
    SystemFontMatch match;
    ASSERT_TRUE(Dudi::FindSystemFont("DejaVu Sans", false, false, match));
    // A pixel size of 0 is refused, and a face that is not open measures text as 0.
    EXPECT_FALSE(face.Open(match.mFile, 0, 0));
    EXPECT_EQ(face.TextWidth(L"abc"), 0);
}

} // namespace
