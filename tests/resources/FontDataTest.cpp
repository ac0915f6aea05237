/*
 * Tests the font descriptor loader. Each test writes descriptor text into a temporary folder,
 * loads it into a FontData through a test host that records error boxes and image loads, and then
 * reads back the layers, character records, defines and character map the commands built. The
 * fixture holds one reference on the data for the length of each test, and writes a 16 x 8 opaque
 * white image that descriptors name as 'glyphs.png'. A parameterised suite puts one faulty command
 * between a valid prefix and a trailing CreateLayer, then checks both the messages and whether the
 * commands after it ran. The remaining tests cover the layout of an error box, partly bad lists,
 * edge rectangles, UTF-16 input, define copying, a second load and legacy width files.
 */
#include "resources/FontData.h"

#include "graphics/Image.h"
#include "support/FontTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Dudi::CharData;
using Dudi::DescParserW;
using Dudi::FontData;
using Dudi::FontLayer;
using Dudi::Rect;
using fonttest::TestFontHost;
using testing_support::TempFolder;

class FontDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Balanced by DeRef in TearDown, so the data lives for exactly one test.
        mData->Ref();
        // The 16 x 8 size sets the bounds that image-map rectangles are checked against: (0 0 16
        // 8) fits, while (1 0 16 8) reaches x = 17 and is refused.
        fonttest::WritePng(mFolder.Path() + "glyphs.png", 16, 8,
                           std::vector<uint32_t>(16 * 8, 0xFFFFFFFF));
    }
    void TearDown() override { mData->DeRef(); }

    // Loads the text as the descriptor "font.txt"; whether the data is initialised.
    bool Load(const std::string& text)
    {
        // The path is kept because Messages rebuilds the error header from it.
        mPath = mFolder.Write("font.txt", text);
        // Load's own result is expected true even when a command fails; the failure shows only in
        // mInitialized, which is what this helper returns.
        EXPECT_TRUE(mData->Load(&mHost, mPath));
        return mData->mInitialized;
    }
    // The messages of the error boxes shown, without the header and the command.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        const std::string header = "Font Descriptor Error in " + mPath + "\r\n";
        for (const std::string& box : mHost.mErrors)
        {
            EXPECT_EQ(box.compare(0, header.size(), header), 0) << box;
            // std::min keeps substr from throwing out_of_range on a box shorter than the header;
            // the check above has already reported such a box.
            const std::string rest = box.substr(std::min(box.size(), header.size()));
            // When " on Line " is absent, find gives npos and the whole remainder is kept.
            messages.push_back(rest.substr(0, rest.find(" on Line ")));
        }
        return messages;
    }
    FontLayer* Layer(const std::wstring& upperName)
    {
        // The map is keyed by upper-case names, so callers pass "MAIN". Descriptor names in any
        // case ("main", "Main") reach the same entry. An absent name gives nullptr.
        auto found = mData->mFontLayerMap.find(upperName);
        return found == mData->mFontLayerMap.end() ? nullptr : found->second;
    }
    std::wstring Define(const std::wstring& name)
    {
        Dudi::DataElement* value = mData->FindDefine(name);
        return value ? DescParserW::DataElementToString(*value) : L"<none>";
    }

    TempFolder mFolder;
    TestFontHost mHost;
    // Deliberately a raw pointer: the Ref/DeRef pair in SetUp and TearDown handles its lifetime,
    // not delete.
    FontData* mData = new FontData;
    std::string mPath;
};

TEST_F(FontDataTest, CommandsFillLayersRecordsAndTheCharacterMap)
{
    // Command and layer names are matched without regard to case ("setcharmap", "main"). The
    // horizontal span list starts at x 0, y 1, height 6, and lays the widths 4, 5 and 3 side by
    // side: x = 0, 0 + 4 = 4, 4 + 5 = 9.
    ASSERT_TRUE(Load("SetDefaultPointSize 12;\n"
                     "setcharmap ('a' 'b') ('A' 'B');\n"
                     "Define Chars ('A' 'B' 'C');\n"
                     "CreateHorzSpanRectList Rects (0 1 99 6) (4 5 3);\n"
                     "CreateLayer Main;\n"
                     "LayerSetImage main 'glyphs.png';\n"
                     "LayerSetCharOffsets Main Chars ((0 -1) (1 2) (0 0));\n"
                     "LayerSetImageMap Main Chars Rects;\n"
                     "LayerSetCharOffsets Main ('C') ((0 5));\n"
                     "LayerSetCharWidths Main Chars (5 6 4);\n"
                     "LayerSetCharOrders Main ('B') (3);\n"
                     "LayerSetKerningPairs Main ('AB' 'BA' 'BC') (-3 200 0x7f);\n"
                     "LayerSetAscent Main 6; LayerSetAscentPadding Main 1;\n"
                     "LayerSetLineSpacingOffset Main -2; LayerSetSpacing Main 1;\n"
                     "LayerSetOffset Main (2 -3); LayerSetBaseOrder Main 4;\n"
                     "LayerSetDrawMode Main 1; LayerSetPointSize Main 12;\n"
                     "LayerPointRange Main 8 -1;\n"
                     "LayerRequireTags Main ('bold'); LayerExcludeTags Main ('Small' \"bold\");\n"
                     "LayerSetColorMult Main (1 0.5 0 1); LayerSetColorAdd Main (0 0 1 0);\n"
                     "CreateLayerFrom Shadow Main;\n"
                     "LayerSetImage Shadow \"glyphs.png\";\n"
                     "LayerSetOffset Shadow (1 1);\n"))
        << testing::PrintToString(mHost.mErrors);
    EXPECT_TRUE(mHost.mErrors.empty());

    EXPECT_EQ(mData->mDefaultPointSize, 12);
    // Mapped characters give their targets, and an unmapped one such as 'c' maps to itself.
    EXPECT_EQ(mData->mCharMap['a'], 'A');
    EXPECT_EQ(mData->mCharMap['b'], 'B');
    EXPECT_EQ(mData->mCharMap['c'], 'c');
    EXPECT_EQ(Define(L"rects"), L"((0, 1, 4, 6), (4, 1, 5, 6), (9, 1, 3, 6))");

    ASSERT_EQ(mData->mFontLayerList.size(), 2u);
    FontLayer* main = Layer(L"MAIN");
    FontLayer* shadow = Layer(L"SHADOW");
    ASSERT_TRUE(main && shadow);
    // The list keeps creation order, and the map points into it.
    EXPECT_EQ(main, &mData->mFontLayerList.front());

    const CharData& a = main->GetCharData('A');
    const CharData& b = main->GetCharData('B');
    const CharData& c = main->GetCharData('C');
    // The rectangles are matched to Chars in order: A takes the first, B the second, C the third.
    EXPECT_EQ(a.mImageRect, Rect(0, 1, 4, 6));
    EXPECT_EQ(b.mImageRect, Rect(4, 1, 5, 6));
    EXPECT_EQ(c.mImageRect, Rect(9, 1, 3, 6));
    EXPECT_EQ(b.mOffset.mX, 1);
    EXPECT_EQ(b.mOffset.mY, 2);
    // The later single-character offset command replaced C's earlier (0 0).
    EXPECT_EQ(c.mOffset.mY, 5);
    // 8 matches B's rectangle height 6 plus its y offset 2. C's later y offset of 5 would have
    // given 11, but it does not raise the height.
    EXPECT_EQ(main->mHeight, 8) << "the tallest extent when the map was set, later offsets not";
    EXPECT_EQ(std::vector<int>({a.mWidth, b.mWidth, c.mWidth}), std::vector<int>({5, 6, 4}));
    EXPECT_EQ(b.mOrder, 3);
    EXPECT_EQ(a.GetKerning('B'), -3);
    // 200 - 256 = -56, while 0x7f = 127 still fits in a signed byte.
    EXPECT_EQ(b.GetKerning('A'), -56) << "200 kept in eight signed bits";
    EXPECT_EQ(b.GetKerning('C'), 127);
    EXPECT_EQ(a.GetKerning('C'), 0);
    // A character with no record reads as an empty one: width 0, and an empty rectangle even far
    // outside the set characters.
    EXPECT_EQ(main->GetCharData('Z').mWidth, 0);
    EXPECT_EQ(main->GetCharData(0x4E2D).mImageRect, Rect());

    EXPECT_EQ(main->mAscent, 6);
    EXPECT_EQ(main->mAscentPadding, 1);
    EXPECT_EQ(main->mLineSpacingOffset, -2);
    EXPECT_EQ(main->mSpacing, 1);
    EXPECT_EQ(main->mOffset.mX, 2);
    EXPECT_EQ(main->mOffset.mY, -3);
    EXPECT_EQ(main->mBaseOrder, 4);
    EXPECT_EQ(main->mDrawMode, 1);
    EXPECT_EQ(main->mPointSize, 12);
    EXPECT_EQ(main->mMinPointSize, 8);
    EXPECT_EQ(main->mMaxPointSize, -1);
    // Tags are stored upper-cased, whichever quotes were used. The same tag may appear in both the
    // required and the excluded list.
    EXPECT_EQ(main->mRequiredTags, std::vector<std::wstring>{L"BOLD"});
    EXPECT_EQ(main->mExcludedTags, (std::vector<std::wstring>{L"SMALL", L"BOLD"}));
    // Components from 0 to 1 are scaled by 255 and truncated: 0.5 * 255 = 127.5 becomes 127.
    EXPECT_EQ(main->mColorMult, Dudi::Color(255, 127, 0, 255));
    EXPECT_EQ(main->mColorAdd, Dudi::Color(0, 0, 255, 0));

    // The copy has its own records, kerning and offset, and shares the one image.
    EXPECT_EQ(shadow->GetCharData('B').mImageRect, Rect(4, 1, 5, 6));
    // The copied layer carries its source's kerning as well as its rectangles.
    EXPECT_EQ(shadow->GetCharData('B').GetKerning('A'), -56);
    EXPECT_NE(&shadow->GetCharData('B'), &b);
    EXPECT_EQ(shadow->mOffset.mX, 1);
    EXPECT_EQ(main->mOffset.mX, 2);
    ASSERT_NE(main->mImage, nullptr);
    // Both layers point at one image, and the host recorded one load of the file.
    EXPECT_EQ(shadow->mImage, main->mImage);
    EXPECT_EQ(mHost.mLoads.size(), 1u);
    EXPECT_EQ(mHost.mLoads.begin()->second, 1) << "the file is loaded once";
    EXPECT_EQ(main->mImage->GetWidth(), 16);
}

// One faulty descriptor fragment. The name becomes the test name, messages are the expected box
// texts with header and line removed, and loads is the expected mInitialized.
struct ErrorCase
{
    const char* name;
    const char* commands;
    std::vector<std::string> messages;
    bool loads;
};

class FontDataErrors : public FontDataTest, public testing::WithParamInterface<ErrorCase>
{
};

TEST_P(FontDataErrors, ShowTheirMessagesAndStopTheLoad)
{
    // The prefix provides a valid layer Main with an image for the fragment to refer to. The
    // trailing CreateLayer Last shows whether processing went on past the fragment.
    const bool loaded = Load(std::string("CreateLayer Main;\nLayerSetImage Main 'glyphs.png';\n") +
                             GetParam().commands + "\nCreateLayer Last;");
    EXPECT_EQ(Messages(), GetParam().messages);
    EXPECT_EQ(loaded, GetParam().loads);
    // Last exists only when loading continued, which ties a failure to stopping the command
    // stream.
    EXPECT_EQ(Layer(L"LAST") != nullptr, GetParam().loads) << "commands after a failure never run";
}

// The spelling must match the loader's message text exactly.
const char kBadType[] = "Invalid Paramater Type";

// Some faults give two boxes, such as an undefined layer followed by the bad parameter type.
// Reusing an existing layer name in another case ("main") shows a box, yet loading continues and
// the data stays initialised. RectanglePastTheEdge fails on its second rectangle, which ends at 1
// + 16 = 17.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, FontDataErrors,
    testing::Values(
        ErrorCase{"UnknownCommand", "Frobnicate 1;", {"Unknown Command"}, false},
        ErrorCase{"ParameterCount", "CreateLayer;", {"Invalid Number of Parameters"}, false},
        ErrorCase{"LiteralDefineName", "Define 12 (1);", {kBadType}, false},
        ErrorCase{
            "DefineNameForAnInteger", "Define N 4; SetDefaultPointSize N;", {kBadType}, false},
        ErrorCase{"DrawModeTwo", "LayerSetDrawMode Main 2;", {kBadType}, false},
        ErrorCase{"UnknownLayer", "LayerSetAscent Nope 3;", {"Undefined Layer", kBadType}, false},
        ErrorCase{
            "QuotedLayerName", "LayerSetAscent 'Main' 3;", {"Undefined Layer", kBadType}, false},
        ErrorCase{"ListAsLayer", "LayerSetAscent (Main) 3;", {kBadType}, false},
        ErrorCase{"PairedListsDiffer",
                  "LayerSetCharWidths Main ('a' 'b') (1);",
                  {"List Size Mismatch"},
                  false},
        ErrorCase{
            "MissingImage", "LayerSetImage Main 'none.png';", {"Failed to Load Image 'none.png'"},
            false},
        ErrorCase{"MissingImageByName",
                  "Define Picture 'none.png';\nLayerSetImage Main Picture;",
                  {"Failed to Load Image 'none.png'"},
                  false},
        ErrorCase{"MapWithoutImage",
                  "CreateLayer Bare; LayerSetImageMap Bare ('a') ((0 0 1 1));",
                  {"Layer image not set"},
                  false},
        ErrorCase{"RectanglePastTheEdge",
                  "LayerSetImageMap Main ('a' 'b') ((0 0 16 8) (1 0 16 8));",
                  {"Image rectangle out of bounds"},
                  false},
        ErrorCase{"RectangleOfNegativeSize",
                  "LayerSetImageMap Main ('a') ((2 0 -1 8));",
                  {"Image rectangle out of bounds"},
                  false},
        ErrorCase{
            "RectangleOfThreeNumbers", "LayerSetImageMap Main ('a') ((0 0 1));", {kBadType}, false},
        ErrorCase{"UndefinedRectangleName",
                  "LayerSetImageMap Main ('a') (r);",
                  {"Unable to Dereference \"r\"", kBadType},
                  false},
        ErrorCase{"ShortColour", "LayerSetColorMult Main (1 0.5);", {kBadType}, false},
        ErrorCase{"LongOffset", "LayerSetOffset Main (1 2 3);", {kBadType}, false},
        ErrorCase{"ShortCharOffset",
                  "LayerSetCharOffsets Main ('a' 'b') ((1 2) (3));",
                  {kBadType},
                  false},
        ErrorCase{
            "KerningPairOfThree", "LayerSetKerningPairs Main ('abc') (1);", {kBadType}, false},
        ErrorCase{
            "DefineOfUndefinedName", "Define X (1 y);", {"Unable to Dereference \"y\""}, false},
        ErrorCase{"LayerNameInUse", "CreateLayer main;", {"Layer Already Exists"}, true}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(FontDataTest, AnErrorBoxNamesTheFileTheLineAndTheCommand)
{
    EXPECT_FALSE(Load("CreateLayer Main;\n\nLayerSetAscent Main\n   x;"));
    ASSERT_EQ(mHost.mErrors.size(), 1u);
    EXPECT_EQ(mHost.mErrors[0], "Font Descriptor Error in " + mPath +
                                    "\r\nInvalid Paramater Type on Line 3:\r\n\r\n"
                                    "LayerSetAscent Main\nx");
}

TEST_F(FontDataTest, BadEntriesAreSkippedAndTheRestStored)
{
    // 'ab' is not a single character, so that entry is refused and the load fails, yet the valid
    // entry 'c' to 'y' is still stored.
    EXPECT_FALSE(Load("CreateLayer Main;\n"
                      "SetCharMap ('ab' 'c') ('x' 'y');"));
    EXPECT_EQ(mData->mCharMap['c'], 'y');
    EXPECT_EQ(mData->mCharMap['a'], 'a');
}

TEST_F(FontDataTest, ARectangleEndingAtTheImageEdgeIsAccepted)
{
    // A rectangle ending exactly at the image's right and bottom edges (16, 8) is inside.
    EXPECT_TRUE(Load("CreateLayer Main; LayerSetImage Main 'glyphs.png';\n"
                     "LayerSetImageMap Main ('a') ((0 0 16 8));"));
    EXPECT_EQ(Layer(L"MAIN")->GetCharData('a').mImageRect, Rect(0, 0, 16, 8));
}

TEST_F(FontDataTest, KerningForACharacterOfAnUnusedBlockEndsTheCommandWithSuccess)
{
    // Encoded below as UTF-16 little-endian after the FF FE mark, so that U+0100 can appear in the
    // descriptor.
    const std::u16string text = u"CreateLayer Main; LayerSetCharWidths Main ('a') (3);\n"
                                u"LayerSetKerningPairs Main ('ab' 'xy') (4 5);\n"
                                u"LayerSetKerningPairs Main ('\u0100a' 'ab') (6 7);";
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text)
        bytes += std::string{char(unit & 0xFF), char(unit >> 8)};
    EXPECT_TRUE(Load(bytes)) << testing::PrintToString(mHost.mErrors);
    // The second command stops at the pair starting with U+0100 but still succeeds. Its later 'ab'
    // 7 never applies, so 4 remains.
    EXPECT_EQ(Layer(L"MAIN")->GetCharData('a').GetKerning('b'), 4) << "the pairs after it stay";
    EXPECT_EQ(Layer(L"MAIN")->GetCharData('x').GetKerning('y'), 5);
    // U+0100 still has no record block after the kerning command.
    EXPECT_FALSE(Layer(L"MAIN")->HasBlock(0x100)) << "kerning makes no record block";
}

TEST_F(FontDataTest, DefinesCopyTheValueTheyNameAtThatMoment)
{
    // Names in defines resolve without regard to case ("a" finds A). Each define copies the value
    // as it stands at that moment, so B keeps A's first value after A becomes 3. C nests B's list.
    EXPECT_TRUE(Load("Define A (1 'two');\nDefine B a;\nDefine A 3;\nDefine C (A b);"));
    EXPECT_EQ(Define(L"A"), L"3");
    EXPECT_EQ(Define(L"B"), L"(1, two)");
    EXPECT_EQ(Define(L"c"), L"(3, (1, two))");
}

TEST_F(FontDataTest, ADescriptorLoadsOnce)
{
    ASSERT_TRUE(Load("CreateLayer Main;"));
    const std::string second = mFolder.Write("second.txt", "CreateLayer Other;");
    // Both loaders refuse data that is already loaded, and the second file adds no layer.
    EXPECT_FALSE(mData->Load(&mHost, second));
    EXPECT_FALSE(mData->LoadLegacyFont(nullptr, second));
    EXPECT_EQ(mData->mFontLayerList.size(), 1u);
}

TEST_F(FontDataTest, WithoutAnApplicationErrorsShowNothing)
{
    mPath = mFolder.Write("font.txt", "Frobnicate;");
    // With no host, the unknown command still fails the load (mInitialized false), but no box is
    // shown anywhere.
    EXPECT_TRUE(mData->Load(nullptr, mPath));
    EXPECT_FALSE(mData->mInitialized);
    EXPECT_TRUE(mHost.mErrors.empty());
}

TEST(FontDataLegacy, GlyphsStandSideBySideWithTheirWidths)
{
    TempFolder folder;
    Dudi::MemoryImage image(nullptr);
    image.Create(30, 14);
    FontData* data = new FontData;
    data->Ref();
    // The width file's first line gives the space width 5 and the ascent 12. Each later line names
    // a glyph and its width; leading spaces and a tab as separator are accepted.
    ASSERT_TRUE(data->LoadLegacyFont(&image, folder.Write("widths.txt", "5 12\nA 10\n B\t12\nz")));
    EXPECT_TRUE(data->mInitialized);
    ASSERT_EQ(data->mFontLayerList.size(), 1u);
    const FontLayer& layer = data->mFontLayerList.front();
    // The layer keeps the given image pointer, and the layer height is the image's height, 14.
    EXPECT_EQ(layer.mImage, &image);
    EXPECT_EQ(layer.mAscent, 12);
    EXPECT_EQ(layer.mHeight, 14);
    EXPECT_EQ(layer.GetCharData('A').mImageRect, Rect(0, 0, 10, 14));
    // Glyphs sit side by side from x 0: A over 0 to 10, then B from 10 with width 12.
    EXPECT_EQ(layer.GetCharData('B').mImageRect, Rect(10, 0, 12, 14));
    EXPECT_EQ(layer.GetCharData('B').mWidth, 12);
    // z has no width, so it gets an empty-width rectangle at the next x, 10 + 12 = 22.
    EXPECT_EQ(layer.GetCharData('z').mImageRect, Rect(22, 0, 0, 14)) << "no width ends the list";
    EXPECT_EQ(layer.GetCharData(' ').mWidth, 5);
    // The space has an advance but no image rectangle.
    EXPECT_EQ(layer.GetCharData(' ').mImageRect, Rect());
    // Listed letters with widths get their lower case mapped to them; 'z', with no width, leaves
    // 'Z' unmapped, and unlisted 'c' maps to itself.
    EXPECT_EQ(data->mCharMap['a'], 'A');
    EXPECT_EQ(data->mCharMap['b'], 'B');
    EXPECT_EQ(data->mCharMap['Z'], 'Z') << "z has no width either";
    EXPECT_EQ(data->mCharMap['c'], 'c');
    data->DeRef();
}

TEST(FontDataLegacy, AMissingWidthsFileLeavesTheDataUnloaded)
{
    TempFolder folder;
    FontData* data = new FontData;
    data->Ref();
    // A missing width file makes the legacy load return false and leaves the data uninitialised.
    EXPECT_FALSE(data->LoadLegacyFont(nullptr, folder.Path() + "none.txt"));
    EXPECT_FALSE(data->mInitialized);
    data->DeRef();
}

} // namespace
