/*
 * Checks the image-font generator against the face it renders. Each test generates a descriptor
 * (.txt) and an atlas (.png) into a TempFolder and loads them back through FontData or ImageFont.
 * It then compares widths, offsets, kerning and atlas pixels with what FreeTypeFace reports for
 * the same family and pixel size. GeneratedFont bundles generation and loading, and OpenFace opens
 * the face through fontconfig for the comparison. Further tests check that equal options give
 * equal bytes, the outline and shadow layers' geometry and colours, a font file given instead of a
 * family, and how command-line arguments are checked.
 */
#include "FontGenerator.h"

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/FontData.h"
#include "resources/FreeTypeFace.h"
#include "resources/ImageFont.h"
#include "resources/ImageLib.h"
#include "resources/SystemFontMatch.h"
#include "support/FontTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Dudi::FontData;
using Dudi::FontGenOptions;
using Dudi::FontLayer;
using Dudi::FreeTypeFace;
using fonttest::TestFontHost;
using testing_support::TempFolder;

// The font data a generated descriptor gives, with the boxes its loading showed.
class GeneratedFont
{
public:
    // The options come by value so the output base name can be set to Gen in the folder; a failed
    // generation is only recorded here, and the caller's check of mInitialized then stops the
    // test.
    GeneratedFont(const TempFolder& folder, FontGenOptions options)
    {
        options.mOutput = folder.Path() + "Gen";
        std::string error;
        mGenerated = Dudi::GenerateImageFont(options, error);
        EXPECT_TRUE(mGenerated) << error;
        // Holds one reference to mData for the object's lifetime, given back in the destructor.
        mData->Ref();
        // Loading problems go to mHost.mErrors, which the tests print when mInitialized is false.
        mData->Load(&mHost, options.mOutput + ".txt");
    }
    ~GeneratedFont() { mData->DeRef(); }

    // Uses find rather than operator[] so a missing layer gives nullptr without adding an entry.
    const FontLayer* Layer(const std::wstring& name) const
    {
        auto found = mData->mFontLayerMap.find(name);
        return found == mData->mFontLayerMap.end() ? nullptr : found->second;
    }

    bool mGenerated = false;
    TestFontHost mHost;
    FontData* mData = new FontData;
};

FontGenOptions Options(int size)
{
    FontGenOptions options;
    options.mFace = "DejaVu Sans";
    options.mPixelSize = size;
    return options;
}

// The face fontconfig gives for the family, as the generator opens it.
bool OpenFace(const std::string& family, int size, FreeTypeFace& face)
{
    Dudi::SystemFontMatch match;
    return Dudi::FindSystemFont(family, false, false, match) &&
           face.Open(match.mFile, match.mIndex, size);
}

TEST(FontGenerator, TheDescriptorLoadsWithTheFacesWidthsKerningAndGlyphPixels)
{
    TempFolder folder;
    GeneratedFont font(folder, Options(16));
    ASSERT_TRUE(font.mData->mInitialized) << testing::PrintToString(font.mHost.mErrors);
    ASSERT_EQ(font.mData->mFontLayerList.size(), 1u);
    const FontLayer* main = font.Layer(L"MAIN");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->mImage, nullptr);
    EXPECT_EQ(font.mData->mDefaultPointSize, 16);
    EXPECT_EQ(main->mPointSize, 16);

    FreeTypeFace face;
    ASSERT_TRUE(OpenFace("DejaVu Sans", 16, face));
    EXPECT_EQ(main->mAscent, face.GetAscent());
    // The descriptor splits the face's line spacing into the layer height and a spacing offset;
    // only their sum must equal ascent plus descent plus line gap.
    EXPECT_EQ(main->mHeight + main->mLineSpacingOffset,
              face.GetAscent() + face.GetDescent() + face.GetLineGap());

    std::unique_ptr<Dudi::ImageLib::Image> atlas =
        Dudi::ImageLib::GetImage(folder.Path() + "Gen.png", false);
    ASSERT_NE(atlas, nullptr);
    // Every printable character, the quotes and the backslash among them, has its record.
    for (uint32_t c = 0x20; c <= 0x7E; ++c)
    {
        const FreeTypeFace::Glyph& glyph = face.GetGlyph(c);
        const Dudi::CharData& record = main->GetCharData(c);
        EXPECT_EQ(record.mWidth, glyph.mAdvance) << char(c);
        // A glyph with no pixels, such as the space, has only its advance to check.
        if (glyph.mWidth == 0)
            continue;
        EXPECT_EQ(record.mImageRect.mWidth, glyph.mWidth) << char(c);
        EXPECT_EQ(record.mImageRect.mHeight, glyph.mHeight) << char(c);
        EXPECT_EQ(record.mOffset.mX, glyph.mLeft) << char(c);
        // Offsets count down from the top of the line: with an ascent of 15 and a glyph top 12
        // above the baseline, the glyph starts 3 rows down.
        EXPECT_EQ(record.mOffset.mY, face.GetAscent() - glyph.mTop) << char(c);
        int differing = 0;
        for (int y = 0; y < glyph.mHeight; ++y)
        {
            for (int x = 0; x < glyph.mWidth; ++x)
            {
                const uint32_t pixel =
                    atlas->mBits[size_t(record.mImageRect.mY + y) * atlas->mWidth +
                                 record.mImageRect.mX + x];
                // Atlas pixels are white with the coverage as alpha, so coverage 0x80 must read
                // 0x80FFFFFF.
                const uint32_t expected =
                    uint32_t(glyph.mCoverage[size_t(y) * glyph.mWidth + x]) << 24 | 0xFFFFFF;
                differing += pixel != expected;
            }
        }
        EXPECT_EQ(differing, 0) << char(c);
    }
    const int32_t kerningAV = face.GetKerning('A', 'V');
    // With a zero kerning here, a layout that ignores kerning would pass, so the pair must kern.
    ASSERT_NE(kerningAV, 0) << "the face kerns A and V";
    EXPECT_EQ(main->GetCharData('A').GetKerning('V'), kerningAV);
    EXPECT_EQ(main->GetCharData('A').GetKerning('B'), face.GetKerning('A', 'B'));
}

TEST(FontGenerator, AGeneratedFontMeasuresAndDrawsTheFacesGlyphsWithKerning)
{
    TempFolder folder;
    FontGenOptions options = Options(18);
    options.mOutput = folder.Path() + "Gen";
    std::string error;
    ASSERT_TRUE(Dudi::GenerateImageFont(options, error)) << error;
    TestFontHost host;
    Dudi::ImageFont font(&host, options.mOutput + ".txt");
    ASSERT_TRUE(font.mFontData->mInitialized) << testing::PrintToString(host.mErrors);
    FreeTypeFace face;
    ASSERT_TRUE(OpenFace("DejaVu Sans", 18, face));
    EXPECT_EQ(font.GetAscent(), face.GetAscent());
    EXPECT_EQ(font.GetLineSpacing(), face.GetAscent() + face.GetDescent() + face.GetLineGap());

    // Pens from the face's advances and kerning; the pair Ta kerns.
    const std::wstring text = L"Tavern WAVE";
    ASSERT_NE(face.GetKerning('T', 'a'), 0);
    std::vector<int> pens;
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Kerning moves the pen before each glyph after the first; for "Ta" the a starts at T's
        // advance plus the T-a kerning.
        if (i > 0)
            pen += face.GetKerning(text[i - 1], text[i]);
        pens.push_back(pen);
        pen += face.GetGlyph(text[i]).mAdvance;
    }
    EXPECT_EQ(font.StringWidth(text), pen);

    const int width = pen + 10;
    const int height = font.GetHeight() + 6;
    const int x = 3;
    // A margin of 3 columns on the left and 2 rows above the ascent, with 10 columns and 6 rows of
    // slack overall, leaves room around the glyph boxes.
    const int baseline = 2 + font.GetAscent();
    Dudi::MemoryImage canvas(nullptr);
    canvas.Create(width, height);
    Dudi::Graphics g(&canvas);
    int drawnWidth = 0;
    font.DrawStringWithRects(&g, x, baseline, text, Dudi::Color::White, Dudi::Rect(), nullptr,
                             &drawnWidth);
    EXPECT_EQ(drawnWidth, pen);

    // Each glyph's coverage laid over the ones before it, as alpha over alpha.
    std::vector<uint32_t> expected(size_t(width) * height, 0);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const FreeTypeFace::Glyph& glyph = face.GetGlyph(text[i]);
        for (int row = 0; row < glyph.mHeight; ++row)
        {
            for (int column = 0; column < glyph.mWidth; ++column)
            {
                const uint32_t a = glyph.mCoverage[size_t(row) * glyph.mWidth + column];
                if (a == 0)
                    continue;
                // A glyph's row lands at the baseline minus its top bearing plus the row, and its
                // column at the left margin plus its pen, its left bearing and the column.
                uint32_t& d = expected[size_t(baseline - glyph.mTop + row) * width + x + pens[i] +
                                       glyph.mLeft + column];
                // Integer alpha over alpha: d = 128 and a = 128 give 128 + 127 * 128 / 255 = 128 +
                // 63 = 191.
                d = d + (255 - d) * a / 255;
            }
        }
    }
    int differing = 0;
    // Only the alpha byte is compared, because the text is drawn in white.
    for (size_t i = 0; i < expected.size(); ++i)
        differing += (canvas.GetBits()[i] >> 24) != expected[i];
    EXPECT_EQ(differing, 0);
}

TEST(FontGenerator, TheSameOptionsGiveTheSameBytes)
{
    FontGenOptions options = Options(12);
    options.mOutline = 1.5;
    options.mShadow = true;
    options.mRanges = {{0x20, 0x7E}, {0x100, 0x17F}};
    std::string bytes[2][2];
    // bytes[run] holds one run's atlas and descriptor, and each run uses a fresh folder.
    for (std::string(&run)[2] : bytes)
    {
        TempFolder folder;
        // The same base name in both runs leaves the generation itself as the only thing that
        // could make the bytes differ.
        options.mOutput = folder.Path() + "Same";
        std::string error;
        ASSERT_TRUE(Dudi::GenerateImageFont(options, error)) << error;
        run[0] = folder.Read("Same.png");
        run[1] = folder.Read("Same.txt");
    }
    EXPECT_EQ(bytes[0][0], bytes[1][0]);
    EXPECT_EQ(bytes[0][1], bytes[1][1]);
}

TEST(FontGenerator, OutlineAndShadowLayersLieUnderTheGlyphsInTheirColours)
{
    TempFolder folder;
    FontGenOptions options = Options(14);
    options.mOutline = 2;
    options.mOutlineColor = 0xFF102030;
    options.mShadow = true;
    options.mShadowX = 3;
    options.mShadowY = -1;
    options.mShadowColor = 0x80405060;
    options.mRanges = {{'A', 'Z'}, {0x141, 0x142}};
    GeneratedFont font(folder, options);
    ASSERT_TRUE(font.mData->mInitialized) << testing::PrintToString(font.mHost.mErrors);
    const FontLayer* main = font.Layer(L"MAIN");
    const FontLayer* outline = font.Layer(L"OUTLINE");
    const FontLayer* shadow = font.Layer(L"SHADOW");
    ASSERT_TRUE(main && outline && shadow);
    EXPECT_EQ(outline->mImage, main->mImage) << "one atlas";

    FreeTypeFace face;
    ASSERT_TRUE(OpenFace("DejaVu Sans", 14, face));
    for (uint32_t c : {uint32_t('A'), uint32_t('W'), 0x141u})
    {
        const FreeTypeFace::Glyph& glyph = face.GetGlyph(c);
        const Dudi::CharData& plain = main->GetCharData(c);
        const Dudi::CharData& grown = outline->GetCharData(c);
        // The outline widens the box by its width on each side and shifts the glyph in;
        // the letters step on by one outline width more than the face's advance.
        EXPECT_EQ(plain.mWidth, glyph.mAdvance + 2) << c;
        // With an outline of 2, the main layer's advance and left offset sit 2 above the face's,
        // and the outline box comes out 4 larger each way and starts 2 further left, each within
        // 1.
        EXPECT_EQ(grown.mWidth, plain.mWidth) << c;
        EXPECT_EQ(plain.mOffset.mX, glyph.mLeft + 2) << c;
        EXPECT_NEAR(grown.mImageRect.mWidth, plain.mImageRect.mWidth + 4, 1) << c;
        EXPECT_NEAR(grown.mImageRect.mHeight, plain.mImageRect.mHeight + 4, 1) << c;
        EXPECT_NEAR(grown.mOffset.mX, plain.mOffset.mX - 2, 1) << c;
        // The shadow reuses the outline's boxes and is moved only by its layer offset.
        EXPECT_EQ(shadow->GetCharData(c).mImageRect, grown.mImageRect) << c;
    }
    EXPECT_EQ(main->mAscent, face.GetAscent() + 2);
    EXPECT_EQ(outline->mBaseOrder, -1);
    // The colour 0xFF102030 splits into a multiplier of black carrying its alpha 0xFF and an
    // additive colour of its RGB, 0x10, 0x20, 0x30, so the glyph's coverage shows in the outline
    // colour.
    EXPECT_EQ(outline->mColorMult, Dudi::Color(0, 0, 0, 255));
    EXPECT_EQ(outline->mColorAdd, Dudi::Color(0x10, 0x20, 0x30, 0));
    EXPECT_EQ(shadow->mBaseOrder, -2);
    EXPECT_EQ(shadow->mOffset.mX, 3);
    EXPECT_EQ(shadow->mOffset.mY, -1);
    // The shadow colour 0x80405060 splits the same way, with its 0x80 alpha going into the
    // multiplier.
    EXPECT_EQ(shadow->mColorMult, Dudi::Color(0, 0, 0, 0x80));
    EXPECT_EQ(shadow->mColorAdd, Dudi::Color(0x40, 0x50, 0x60, 0));
    EXPECT_EQ(main->mColorMult, Dudi::Color::White) << "the glyphs take the text's colour";
}

TEST(FontGenerator, AFontFileWorksAsWellAsAFamily)
{
    Dudi::SystemFontMatch match;
    // Takes the file that fontconfig finds for the family and passes its path as mFace.
    ASSERT_TRUE(Dudi::FindSystemFont("Liberation Serif", false, false, match));
    TempFolder folder;
    FontGenOptions options = Options(10);
    options.mFace = match.mFile;
    options.mRanges = {{'0', '9'}};
    GeneratedFont font(folder, options);
    EXPECT_TRUE(font.mData->mInitialized);
    EXPECT_EQ(font.Layer(L"MAIN")->GetCharData('0').mWidth, 5);
    EXPECT_EQ(font.Layer(L"MAIN")->GetCharData('A').mWidth, 0) << "outside the range";
}

struct ArgumentCase
{
    const char* name;
    std::vector<std::string> arguments;
    bool ok;
};

class FontGenArguments : public testing::TestWithParam<ArgumentCase>
{
};

TEST_P(FontGenArguments, AreCheckedBeforeAnythingIsWritten)
{
    FontGenOptions options;
    std::string error;
    EXPECT_EQ(Dudi::ParseFontGenArguments(GetParam().arguments, options, error), GetParam().ok)
        << error;
    // A case passes only when the result matches and an error message appears exactly when parsing
    // fails.
    EXPECT_EQ(error.empty(), GetParam().ok);
}

// Complete shows a hex size, a range list mixing a decimal span and a single hex code point, and
// colours of six and eight digits; each failing case breaks one rule, such as a code point past
// 0xFFFF, a three-digit colour or a shadow offset without its comma.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, FontGenArguments,
    testing::Values(
        ArgumentCase{"Complete",
                     {"--face", "Arial", "--size", "0x18", "--out", "x/y", "--bold", "--range",
                      "32-126,0x20AC", "--outline", "1.5", "--outline-color", "102030", "--shadow",
                      "2,-1", "--shadow-color", "10203040"},
                     true},
        ArgumentCase{"NoFace", {"--size", "12", "--out", "x"}, false},
        ArgumentCase{"ZeroSize", {"--face", "a", "--size", "0", "--out", "x"}, false},
        ArgumentCase{
            "ReversedRange", {"--face", "a", "--size", "9", "--out", "x", "--range", "9-3"}, false},
        ArgumentCase{"RangePastUtf16",
                     {"--face", "a", "--size", "9", "--out", "x", "--range", "0x10000"},
                     false},
        ArgumentCase{"ShortColour",
                     {"--face", "a", "--size", "9", "--out", "x", "--outline-color", "fff"},
                     false},
        ArgumentCase{"ShadowWithoutComma",
                     {"--face", "a", "--size", "9", "--out", "x", "--shadow", "2"},
                     false},
        ArgumentCase{"MissingValue", {"--face", "a", "--size"}, false},
        ArgumentCase{
            "UnknownOption", {"--face", "a", "--size", "9", "--out", "x", "--big"}, false}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

TEST(FontGenArguments, ColoursAndRangesAreRead)
{
    FontGenOptions options;
    std::string error;
    ASSERT_TRUE(Dudi::ParseFontGenArguments({"--face", "f", "--size", "9", "--out", "o", "--range",
                                             "0x41-0x43,97", "--outline-color", "102030",
                                             "--shadow-color", "40506070"},
                                            options, error))
        << error;
    // A single value such as 97 becomes a range from that value to itself.
    EXPECT_EQ(options.mRanges,
              (std::vector<std::pair<uint32_t, uint32_t>>{{0x41, 0x43}, {97, 97}}));
    // Six digits get full alpha, so 102030 reads as 0xFF102030; with eight digits the alpha comes
    // last, so 40506070 reads as 0x70405060.
    EXPECT_EQ(options.mOutlineColor, 0xFF102030u);
    EXPECT_EQ(options.mShadowColor, 0x70405060u);
    // Setting the shadow colour does not by itself turn the shadow on.
    EXPECT_FALSE(options.mShadow);
}

} // namespace
