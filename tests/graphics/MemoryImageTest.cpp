/*
 * Exercises MemoryImage, a width × height array of 32-bit ARGB words followed by one guard word,
 * together with the caches it derives from those words. These caches are per-row alpha run
 * lengths, premultiplied words in a display's layout, and additive black/colour runs. The tests
 * cover how any pixel change drops the caches, and how Palletize can swap the words for a colour
 * table plus one index byte per pixel. They also cover PurgeBits, which drops the words and later
 * rebuilds them from the native cache, or through the host when it is 3D, once a reader asks for
 * them. Most tests run against a FakeImageHost, whose display pointer the fixture aims at an
 * XRGB8888 layout.
 */
#include "graphics/MemoryImage.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>
#include <numeric>
#include <ostream>

namespace
{

using Dudi::Color;
using Dudi::MemoryImage;
using Dudi::Rect;
using imagetest::FakeImageHost;
using imagetest::Fill;
using imagetest::GuardIntact;
using imagetest::Pixels;
using imagetest::Words;
using Runs = std::vector<uint8_t>;

// Copies count bytes starting at map so that a run or index array can be compared with ==; map
// must hold at least count bytes.
Runs RunsOf(const uint8_t* map, size_t count)
{
    return Runs(map, map + count);
}

// An image of the given width whose pixel i has colour i (opaque), for palette tests.
Words DistinctColors(int count)
{
    // i * 97 stays below 2^24 for every i up to 256, so each word differs and keeps alpha 0xFF;
    // for example, i = 2 gives 0xFF0000C2.
    Words words(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        words[size_t(i)] = 0xFF000000u | uint32_t(i * 97);
    return words;
}

// Gives each test a host whose display is the XRGB8888 layout; layout is declared before host, so
// it is already built when the constructor body stores its address.
class MemoryImageTest : public ::testing::Test
{
protected:
    MemoryImageTest() { host.mDisplay = &layout; }

    Dudi::NativeDisplay layout = imagetest::LayoutXrgb8888();
    FakeImageHost host;
};

// The host records each live image in mImages: the constructor taking a host adds the image, the
// copy constructor reuses the source's host, and destruction removes the image.
TEST_F(MemoryImageTest, ImagesRegisterWithTheirHostForTheirWholeLife)
{
    auto* image = new MemoryImage(&host);
    EXPECT_EQ(host.mImages.count(image), 1u);
    auto* copy = new MemoryImage(*image);
    EXPECT_EQ(copy->mApp, &host);
    EXPECT_EQ(host.mImages.size(), 2u);
    delete image;
    delete copy;
    EXPECT_TRUE(host.mImages.empty());

    // The default constructor takes its host from the global gImageHost; the global is reset to
    // nullptr afterwards so that later images are built with no host.
    Dudi::gImageHost = &host;
    {
        MemoryImage processImage;
        EXPECT_EQ(processImage.mApp, &host);
        EXPECT_EQ(host.mImages.size(), 1u);
    }
    Dudi::gImageHost = nullptr;
    EXPECT_TRUE(host.mImages.empty());
    MemoryImage orphan;
    EXPECT_EQ(orphan.mApp, nullptr);
}

// Create zeroes the pixels and sets both flags without allocating words yet (mBits stays null);
// reading the pixels allocates 16 words plus the guard at index 16.
TEST_F(MemoryImageTest, AFreshImageReadsAsZerosFollowedByTheGuardWord)
{
    MemoryImage image(&host);
    image.Create(4, 4);
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);
    EXPECT_FALSE(image.mBits);
    EXPECT_EQ(Pixels(image), Words(16, 0));
    EXPECT_EQ(image.GetBits()[16], 0x4BEEFADEu);
}

// A pixel with alpha 0 sets mHasTrans, and only an alpha strictly between 0 and 0xFF sets
// mHasAlpha; the first fill holds just 0x00 and 0xFF alphas.
TEST_F(MemoryImageTest, CommitFindsTransparentAndPartialAlphaUnlessForced)
{
    MemoryImage image(&host);
    Fill(image, 2, {0xFF000000, 0x00FFFFFF, 0xFF123456, 0xFF000001});
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_FALSE(image.mHasAlpha);

    Fill(image, 2, {0xFF000000, 0x7F000000});
    EXPECT_FALSE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);

    // Without the commit flag the flags wait for the next reader.
    const Words opaque(4, 0xFF00FF00);
    image.SetBits(opaque.data(), 2, 2, false);
    EXPECT_TRUE(image.mHasAlpha);
    image.CommitBits();
    EXPECT_FALSE(image.mHasAlpha);
    EXPECT_FALSE(image.mHasTrans);

    // After SetImageMode(false, false), both flags stay false even when the committed words are
    // transparent or translucent.
    image.SetImageMode(false, false);
    Fill(image, 2, {0x00000000, 0x80000000});
    EXPECT_FALSE(image.mHasTrans);
    EXPECT_FALSE(image.mHasAlpha);
}

// SetBits takes its size from its arguments, copies the words and rewrites the guard after the new
// last pixel.
TEST_F(MemoryImageTest, SetBitsCopiesTheWordsAndWritesTheGuard)
{
    MemoryImage image(&host);
    const Words words = {1, 2, 3, 4, 5, 6};
    image.SetBits(words.data(), 3, 2, true);
    EXPECT_EQ(image.mWidth, 3);
    EXPECT_EQ(image.mHeight, 2);
    EXPECT_EQ(Pixels(image), words);
    EXPECT_TRUE(GuardIntact(image));

    // Its own words are not copied onto themselves and count as no change.
    const int changes = image.mBitsChangedCount;
    image.SetBits(image.GetBits(), 3, 2, true);
    EXPECT_EQ(image.mBitsChangedCount, changes);

    const Words other = {9, 8};
    // Shrinking to 1×2 moves the guard to index 2.
    image.SetBits(other.data(), 1, 2, true);
    EXPECT_EQ(image.mWidth, 1);
    EXPECT_EQ(Pixels(image), other);
    EXPECT_TRUE(GuardIntact(image));
}

// One size that Create and SetBits must reject, with the name used for the parameterised test.
struct RefusedSize
{
    const char* name;
    int width;
    int height;
};

// Names the case in failure messages.
void PrintTo(const RefusedSize& c, std::ostream* os)
{
    *os << c.name;
}

class MemoryImageSizeTest : public ::testing::TestWithParam<RefusedSize>
{
};

// A rejected size must leave the earlier 2×2 pixels, their size and the guard untouched, both for
// Create and for SetBits; the image has no host.
TEST_P(MemoryImageSizeTest, SizesThatCannotBeHeldAreRefused)
{
    MemoryImage image(nullptr);
    Fill(image, 2, {1, 2, 3, 4});
    image.Create(GetParam().width, GetParam().height);
    EXPECT_EQ(image.mWidth, 2);
    EXPECT_EQ(image.mHeight, 2);
    const Words words(16, 7);
    image.SetBits(words.data(), GetParam().width, GetParam().height, true);
    EXPECT_EQ(image.mWidth, 2);
    EXPECT_EQ(Pixels(image), Words({1, 2, 3, 4}));
    EXPECT_TRUE(GuardIntact(image));
}

// 65536 × 65536 wraps a 32-bit product to 0, and 65537 × 65537 wraps it to 131073, so the check
// must not trust a plain int product. 8193 × 8192 passes one pixel row beyond the 8192 × 8192
// limit.
INSTANTIATE_TEST_SUITE_P(Refused, MemoryImageSizeTest,
                         ::testing::Values(RefusedSize{"NegativeWidth", -1, 4},
                                           RefusedSize{"NegativeHeight", 4, -2},
                                           RefusedSize{"Wraps32Bits", 65536, 65536},
                                           RefusedSize{"WrapsToSmall", 65537, 65537},
                                           RefusedSize{"OverTheLimit", 8193, 8192},
                                           RefusedSize{"Huge", 0x7FFFFFFF, 0x7FFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit is on the total pixel count, not on each side: 1 × 67108864 passes and one pixel more
// fails. A width of zero is accepted and yields no pixels.
TEST(MemoryImageSize, TheLimitAndEmptyImagesAreAccepted)
{
    EXPECT_TRUE(MemoryImage::IsValidSize(8192, 8192));
    EXPECT_TRUE(MemoryImage::IsValidSize(1, 8192 * 8192));
    EXPECT_FALSE(MemoryImage::IsValidSize(1, 8192 * 8192 + 1));
    MemoryImage image(nullptr);
    image.Create(0, 5);
    EXPECT_EQ(image.mHeight, 5);
    EXPECT_TRUE(Pixels(image).empty());
    EXPECT_TRUE(GuardIntact(image));
}

// In a 3-wide image, Rect(1, 0, 2, 1) covers indices 1 and 2 of row 0, which become 0.
TEST_F(MemoryImageTest, ClearingMakesPixelsTransparentBlack)
{
    MemoryImage image(&host);
    Fill(image, 3, Words(6, 0xFFABCDEF));
    image.ClearRect(Rect(1, 0, 2, 1));
    EXPECT_EQ(Pixels(image), Words({0xFFABCDEF, 0, 0, 0xFFABCDEF, 0xFFABCDEF, 0xFFABCDEF}));
    image.Clear();
    EXPECT_EQ(Pixels(image), Words(6, 0));
    EXPECT_TRUE(GuardIntact(image));
}

// Each pixel is classed as transparent (alpha 0), opaque (0xFF) or partial, and stores how many
// pixels remain in its run of that class. Row 0 runs transparent 2, opaque 1 and partial 3,
// because 0x01 counts as partial, giving 2,1,1,3,2,1. Runs stop at the row end, so row 1 starts
// afresh.
TEST_F(MemoryImageTest, RunLengthsCountToTheEndOfEachRunWithinTheRow)
{
    MemoryImage image(&host);
    Fill(image, 6,
         {0x00000000, 0x00FFFFFF, 0xFF000000, 0x80000000, 0x80FFFFFF, 0x01000000, // row 0
          0x80000000, 0x80000000, 0x80000000, 0x80000000, 0xFF000000, 0x00000000});
    EXPECT_EQ(RunsOf(image.GetRLAlphaData(), 12), Runs({2, 1, 1, 3, 2, 1, 4, 3, 2, 1, 1, 1}));
}

// One row of 300 opaque pixels has 300 − i left at index i; this is at least 255 up to i = 45 and
// is stored as 255, and from i = 46 it is stored exactly as 254 down to 1.
TEST_F(MemoryImageTest, LongRunsAreCappedAt255)
{
    MemoryImage image(&host);
    Fill(image, 300, Words(300, 0xFF000000));
    const Runs runs = RunsOf(image.GetRLAlphaData(), 300);
    for (int i = 0; i < 46; ++i)
        EXPECT_EQ(runs[size_t(i)], 255) << i;
    for (int i = 46; i < 300; ++i)
        EXPECT_EQ(runs[size_t(i)], 300 - i) << i;

    MemoryImage column(&host);
    Fill(column, 1, Words(5, 0xFF000000));
    EXPECT_EQ(RunsOf(column.GetRLAlphaData(), 5), Runs(5, 1));
}

// Additive runs class each premultiplied pixel as black or not: alpha 1 on white keeps a nonzero
// trace, so the classes are black, black, colour, colour, black, giving 2,1,2,1,1.
TEST_F(MemoryImageTest, AdditiveRunsSeparateBlackFromColourAfterPremultiplying)
{
    MemoryImage image(&host);
    // Alpha 0 premultiplies to black; alpha 1 keeps a trace of white.
    Fill(image, 5, {0x00FFFFFF, 0xFF000000, 0x01FFFFFF, 0xFF010101, 0x00000000});
    EXPECT_EQ(RunsOf(image.GetRLAdditiveData(&layout), 5), Runs({2, 1, 2, 1, 1}));
    // Once the runs are built, a null display returns the cached array.
    EXPECT_EQ(image.GetRLAdditiveData(nullptr), image.mRLAdditiveData.get());

    // With no host and nothing cached, a null display yields nullptr from both getters.
    MemoryImage noDisplay(nullptr);
    Fill(noDisplay, 1, {0xFF000000});
    EXPECT_EQ(noDisplay.GetNativeAlphaData(nullptr), nullptr);
    EXPECT_EQ(noDisplay.GetRLAdditiveData(nullptr), nullptr);
}

// Each colour channel is scaled by alpha: for 0x80FF8040, 0xFF × 128 / 255 gives 0x80, 0x80 gives
// 0x40 and 0x40 gives 0x20. Alpha 0 gives an all-zero word, and opaque words are unchanged.
TEST_F(MemoryImageTest, NativeWordsArePremultipliedInTheDisplayLayout)
{
    MemoryImage image(&host);
    Fill(image, 3, {0xFF123456, 0x80FF8040, 0x00ABCDEF});
    const uint32_t* native = image.GetNativeAlphaData(&layout);
    EXPECT_EQ(native[0], 0xFF123456u);
    EXPECT_EQ(native[1], 0x80804020u);
    EXPECT_EQ(native[2], 0x00000000u);

    // In RGB565 the alpha stays in the top byte and the colour packs into the low 16 bits: 0x80
    // channels give 16 << 11 | 32 << 5 | 16 = 0x8410.
    const Dudi::NativeDisplay rgb565 = imagetest::LayoutRgb565();
    MemoryImage wide(&host);
    Fill(wide, 2, {0xFFFFFFFF, 0xFF808080});
    const uint32_t* packed = wide.GetNativeAlphaData(&rgb565);
    EXPECT_EQ(packed[0], 0xFF00FFFFu);
    EXPECT_EQ(packed[1], 0xFF008410u);
}

TEST_F(MemoryImageTest, EveryPixelChangeDropsTheCachesAndTheyAreRebuilt)
{
    MemoryImage image(&host);
    Fill(image, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000});
    ASSERT_EQ(RunsOf(image.GetRLAlphaData(), 4), Runs({2, 1, 2, 1}));
    ASSERT_EQ(image.GetNativeAlphaData(&layout)[3], 0xFF000000u);
    ASSERT_EQ(RunsOf(image.GetRLAdditiveData(&layout), 4), Runs({2, 1, 2, 1}));
    const int changes = image.mBitsChangedCount;

    // Filling with half-alpha white blends over the opaque black pixel: it stays opaque, so the
    // alpha runs keep their values, but it turns grey 0x7F, which splits row 1's additive run.
    image.FillRect(Rect(1, 1, 1, 1), Color(255, 255, 255, 128), 0);
    EXPECT_EQ(image.mBitsChangedCount, changes + 1);
    EXPECT_TRUE(image.mBitsChanged);
    EXPECT_FALSE(image.mRLAlphaData);
    EXPECT_FALSE(image.mNativeAlphaData);
    EXPECT_FALSE(image.mRLAdditiveData);

    EXPECT_EQ(RunsOf(image.GetRLAlphaData(), 4), Runs({2, 1, 2, 1}));
    EXPECT_EQ(image.GetNativeAlphaData(&layout)[3], 0xFF7F7F7Fu);
    EXPECT_EQ(RunsOf(image.GetRLAdditiveData(&layout), 4), Runs({2, 1, 1, 1}));

    // Writing through GetBits and announcing it drops them the same way.
    image.GetBits()[0] = 0x00000000;
    image.BitsChanged();
    EXPECT_EQ(RunsOf(image.GetRLAlphaData(), 4), Runs({1, 1, 2, 1}));
    EXPECT_TRUE(image.mHasTrans);
}

// Colours are numbered in order of first appearance: c is 0, a is 1 and b is 2. Palletize drops
// the words, and calling it on an image that is already palettised still returns true.
TEST_F(MemoryImageTest, PalettesNumberColoursInOrderOfFirstAppearance)
{
    MemoryImage image(&host);
    const uint32_t a = 0xFF0000AA, b = 0xFF0000BB, c = 0x800000CC;
    Fill(image, 5, {c, a, c, b, a});
    ASSERT_TRUE(image.Palletize());
    EXPECT_TRUE(image.mWantPal);
    EXPECT_FALSE(image.mBits);
    EXPECT_EQ(image.mColorTable[0], c);
    EXPECT_EQ(image.mColorTable[1], a);
    EXPECT_EQ(image.mColorTable[2], b);
    EXPECT_EQ(RunsOf(image.mColorIndices.get(), 5), Runs({0, 1, 0, 2, 1}));
    EXPECT_TRUE(image.Palletize());

    // The palette serves the caches without being expanded.
    EXPECT_EQ(RunsOf(image.GetRLAlphaData(), 5), Runs({1, 1, 1, 2, 1}));
    EXPECT_EQ(image.GetNativeAlphaData(&layout)[2], b);
    EXPECT_FALSE(image.mBits);

    // Asking for the words turns the image back into words.
    EXPECT_EQ(Pixels(image), Words({c, a, c, b, a}));
    EXPECT_TRUE(GuardIntact(image));
    EXPECT_FALSE(image.mColorTable);
    EXPECT_FALSE(image.mColorIndices);
    EXPECT_FALSE(image.mNativeAlphaData);
}

// Exactly 256 distinct colours still fit, with pixel 200 using index 200.
TEST_F(MemoryImageTest, APaletteHoldsAtMost256Colours)
{
    MemoryImage full(&host);
    const Words colors256 = DistinctColors(256);
    Fill(full, 16, colors256);
    ASSERT_TRUE(full.Palletize());
    EXPECT_EQ(full.mColorTable[255], colors256[255]);
    EXPECT_EQ(full.mColorIndices[200], 200);
    EXPECT_EQ(Pixels(full), colors256);

    MemoryImage tooMany(&host);
    Words colors257 = DistinctColors(257);
    // 257 distinct colours plus one repeat (258 pixels, 129 rows) overflow the table. Palletize
    // then fails, leaves the words in place and keeps no partial palette and no wish to palettise.
    colors257.push_back(colors257[0]);
    Fill(tooMany, 2, colors257);
    EXPECT_FALSE(tooMany.Palletize());
    EXPECT_FALSE(tooMany.mWantPal);
    EXPECT_FALSE(tooMany.mColorTable);
    EXPECT_FALSE(tooMany.mColorIndices);
    ASSERT_TRUE(tooMany.mBits);
    EXPECT_EQ(Pixels(tooMany), colors257);
}

// Committing a palettised image takes its flags from its colours, so two opaque entries give
// neither transparency nor partial alpha.
TEST_F(MemoryImageTest, PaletteFlagsDescribeOnlyTheColoursUsed)
{
    MemoryImage image(&host);
    Fill(image, 2, {0xFF000001, 0xFF000002});
    ASSERT_TRUE(image.Palletize());
    image.mBitsChanged = true;
    image.CommitBits();
    EXPECT_FALSE(image.mHasTrans);
    EXPECT_FALSE(image.mHasAlpha);
}

// Create on a palettised image discards the table and gives zeroed 8×8 words with a new guard.
TEST_F(MemoryImageTest, RecreatingAPalettisedImageDropsTheOldPalette)
{
    MemoryImage image(&host);
    Fill(image, 2, {0xFF0000AA, 0xFF0000BB, 0xFF0000AA, 0xFF0000BB});
    ASSERT_TRUE(image.Palletize());
    image.Create(8, 8);
    EXPECT_FALSE(image.mColorTable);
    EXPECT_EQ(Pixels(image), Words(64, 0));
    EXPECT_TRUE(GuardIntact(image));
}

// Without a 3D host, PurgeBits builds the native premultiplied cache, drops the words and keeps
// the cache after the words are restored from it.
TEST_F(MemoryImageTest, SoftwarePurgeKeepsTheNativeCacheAndRestoresFromIt)
{
    MemoryImage image(&host);
    Fill(image, 3, {0xFF123456, 0x80FF8040, 0x00ABCDEF});
    image.PurgeBits();
    EXPECT_TRUE(image.mPurgeBits);
    EXPECT_FALSE(image.mBits);
    ASSERT_TRUE(image.mNativeAlphaData);

    // Opaque pixels come back exactly; others lose what premultiplying rounded away.
    EXPECT_EQ(Pixels(image), Words({0xFF123456, 0x80FE7F3F, 0x00000000}));
    EXPECT_TRUE(GuardIntact(image));
    EXPECT_TRUE(image.mNativeAlphaData);
}

// The display is switched before the image is made, so the purge builds RGB565 words. The
// expansion leaves low bits zero: 0x12 becomes 0x10, 0x34 stays 0x34 in six bits, and 0x56 becomes
// 0x50.
TEST_F(MemoryImageTest, SixteenBitRestoringZeroesTheLostBits)
{
    const Dudi::NativeDisplay rgb565 = imagetest::LayoutRgb565();
    host.mDisplay = &rgb565;
    MemoryImage image(&host);
    Fill(image, 2, {0xFFFFFFFF, 0xFF123456});
    image.PurgeBits();
    EXPECT_EQ(Pixels(image), Words({0xFFF8FCF8, 0xFF103450}));
}

// With no display there is no native cache to restore from, so the purge only sets mPurgeBits and
// keeps the words.
TEST_F(MemoryImageTest, PurgingWithoutADisplayKeepsTheWords)
{
    host.mDisplay = nullptr;
    MemoryImage image(&host);
    Fill(image, 1, {0xFF123456});
    image.PurgeBits();
    EXPECT_TRUE(image.mPurgeBits);
    EXPECT_TRUE(image.mBits);
    EXPECT_EQ(Pixels(image), Words({0xFF123456}));
}

// The palette holds the exact colours, so the translucent 0x800000BB returns without the loss seen
// for unpalettised purges.
TEST_F(MemoryImageTest, PurgingAPalettisedImageKeepsThePalette)
{
    MemoryImage image(&host);
    Fill(image, 2, {0xFF0000AA, 0x800000BB});
    ASSERT_TRUE(image.Palletize());
    image.PurgeBits();
    EXPECT_TRUE(image.mColorTable);
    ASSERT_TRUE(image.mNativeAlphaData);
    EXPECT_EQ(Pixels(image), Words({0xFF0000AA, 0x800000BB}));
}

// On a 3D host the words are dropped only once mD3DData is set, and no native cache is built;
// reading asks the host's mRecover to fill mBits.
TEST_F(MemoryImageTest, HardwarePurgeWaitsForTheTextureThenRecoversFromIt)
{
    host.mIs3D = true;
    MemoryImage image(&host);
    Fill(image, 2, {0xFF000001, 0xFF000002});
    image.PurgeBits();
    EXPECT_TRUE(image.mBits) << "no texture yet";

    // mD3DData is pointed at a local int; the pointer is set back to nullptr at the end of the
    // test.
    int texture = 0;
    image.mD3DData = reinterpret_cast<Dudi::TextureData*>(&texture);
    image.PurgeBits();
    EXPECT_FALSE(image.mBits);
    EXPECT_FALSE(image.mNativeAlphaData);

    host.mRecover = [](MemoryImage* recovered)
    {
        recovered->mBits[0] = 0xFF0000AA;
        recovered->mBits[1] = 0xFF0000BB;
        return true;
    };
    EXPECT_EQ(Pixels(image), Words({0xFF0000AA, 0xFF0000BB}));
    EXPECT_EQ(host.mRecoverCalls, 1);

    // A texture that no longer holds the pixels gives zeros.
    image.PurgeBits();
    host.mRecover = [](MemoryImage* recovered)
    {
        recovered->mBits[0] = 0x12345678;
        return false;
    };
    EXPECT_EQ(Pixels(image), Words({0, 0}));
    EXPECT_TRUE(GuardIntact(image));
    image.mD3DData = nullptr;
}

// DeleteNativeData first rebuilds purged words from the native cache (0x80FFFFFF comes back as
// 0x80FEFEFE). It then drops the native and additive caches but keeps the display-independent
// alpha runs.
TEST_F(MemoryImageTest, DroppingCachesRestoresPurgedWordsFirst)
{
    MemoryImage image(&host);
    Fill(image, 2, {0xFF000001, 0x80FFFFFF});
    image.GetRLAlphaData();
    image.PurgeBits();
    image.GetRLAdditiveData(&layout);

    image.DeleteNativeData();
    EXPECT_TRUE(image.mBits);
    EXPECT_FALSE(image.mNativeAlphaData);
    EXPECT_FALSE(image.mRLAdditiveData);
    EXPECT_TRUE(image.mRLAlphaData) << "the alpha runs do not depend on the display";
    EXPECT_EQ(Pixels(image), Words({0xFF000001, 0x80FEFEFE}));

    image.GetNativeAlphaData(&layout);
    // DeleteExtraBuffers drops the native cache and the alpha runs and asks the host to release
    // the image's 3D data once.
    image.DeleteExtraBuffers();
    EXPECT_FALSE(image.mNativeAlphaData);
    EXPECT_FALSE(image.mRLAlphaData);
    ASSERT_EQ(host.mReleased3D.size(), 1u);
    EXPECT_EQ(host.mReleased3D[0], &image);
}

// After expansion the image still wants a palette, so ReInit palettises again and purges again,
// rebuilding the native cache for the current display.
TEST_F(MemoryImageTest, ReInitPalettisesAndPurgesAgain)
{
    MemoryImage image(&host);
    Fill(image, 2, {0xFF0000AA, 0xFF0000BB});
    ASSERT_TRUE(image.Palletize());
    image.PurgeBits();
    Pixels(image); // someone needed the words: no longer palettised
    EXPECT_FALSE(image.mColorTable);
    image.DeleteNativeData(); // before the display is re-created
    EXPECT_FALSE(image.mNativeAlphaData);

    image.ReInit();
    EXPECT_TRUE(image.mColorTable);
    EXPECT_FALSE(image.mBits);
    EXPECT_TRUE(image.mNativeAlphaData);
    EXPECT_EQ(Pixels(image), Words({0xFF0000AA, 0xFF0000BB}));
}

// Copying a purged source gives the copy its own restored words and guard, its own native array
// with equal content and the alpha runs. The copy also takes the flags and the purge setting but
// no texture, while the source stays purged.
TEST_F(MemoryImageTest, CopiesOwnEveryArrayAndLeaveAPurgedSourcePurged)
{
    MemoryImage source(&host);
    Fill(source, 2, {0xFF000001, 0x80FF8040});
    source.mD3DFlags = 8;
    source.mNumCols = 2;
    source.GetRLAlphaData();
    source.PurgeBits();

    MemoryImage copy(source);
    EXPECT_FALSE(source.mBits);
    EXPECT_TRUE(source.mNativeAlphaData);
    ASSERT_TRUE(copy.mBits);
    EXPECT_TRUE(GuardIntact(copy));
    EXPECT_EQ(copy.mD3DFlags, 8u);
    EXPECT_EQ(copy.mNumCols, 2);
    EXPECT_TRUE(copy.mPurgeBits);
    EXPECT_EQ(copy.mD3DData, nullptr);
    EXPECT_EQ(Pixels(copy), Words({0xFF000001, 0x80FE7F3F}));
    ASSERT_TRUE(copy.mNativeAlphaData);
    EXPECT_NE(copy.mNativeAlphaData.get(), source.mNativeAlphaData.get());
    EXPECT_EQ(copy.mNativeAlphaData[1], source.mNativeAlphaData[1]);
    ASSERT_TRUE(copy.mRLAlphaData);
    EXPECT_EQ(RunsOf(copy.mRLAlphaData.get(), 2), Runs({1, 1}));

    // A palettised source yields a palettised copy with no words, whose native cache still matches
    // the palette colours.
    MemoryImage palettised(&host);
    Fill(palettised, 2, {0xFF0000AA, 0xFF0000BB});
    ASSERT_TRUE(palettised.Palletize());
    palettised.GetNativeAlphaData(&layout);
    MemoryImage paletteCopy(palettised);
    EXPECT_FALSE(paletteCopy.mBits);
    ASSERT_TRUE(paletteCopy.mColorTable);
    EXPECT_EQ(paletteCopy.mNativeAlphaData[1], 0xFF0000BBu);
    EXPECT_EQ(Pixels(paletteCopy), Words({0xFF0000AA, 0xFF0000BB}));
}

} // namespace
