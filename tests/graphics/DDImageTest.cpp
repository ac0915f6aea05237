/*
 * Checks how a DDImage moves pixels between its memory copy and a display surface, using a
 * DisplayRig that sets up a DDInterface over a test host. The parameterised suites fill a
 * four-pixel row and read the raw surface bytes back through RawRow. They compare those bytes with
 * the expected packing for 32-, 16- and 15-bit formats, including the colour key chosen for
 * transparent pixels. The fixture tests then drive the image's life: joining the display, nested
 * locks, surfaces refused or dropped, purging, and rebuilding after display changes. Many checks
 * call DeleteAllNonSurfaceData before reading pixels, so the values they see come from the
 * surface.
 */
#include "graphics/DDImage.h"

#include "DisplayTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

using displaytest::Desktop;
using displaytest::DisplayRig;
using Dudi::Color;
using Dudi::DDImage;
using Dudi::Rect;
using imagetest::Fill;
using imagetest::GuardIntact;
using imagetest::Pixels;
using imagetest::Words;
using platform::PixelFormat;

// The surface's raw pixels of the first row, as the lock shows them.
std::vector<uint32_t> RawRow(DDImage& image)
{
    std::vector<uint32_t> raw;
    // The lock must be matched by the unlock below, or the surface would stay locked and later
    // checks of mLockCount and IsLocked would see it.
    EXPECT_TRUE(image.LockSurface());
    const platform::LockedArea& area = image.mLockedSurfaceDesc;
    const int bytes = area.format.bitCount / 8;
    // Only the first row is read, so the padding at the end of each row never enters the result.
    for (int x = 0; x < area.width; ++x)
    {
        uint32_t value = 0;
        // Each pixel is rebuilt from bitCount/8 bytes, lowest byte first: a 16-bit pixel stored as
        // bytes 0xAA, 0x11 reads as 0x11AA.
        for (int i = 0; i < bytes; ++i)
            value |= uint32_t(area.bits[size_t(x) * size_t(bytes) + size_t(i)]) << (8 * i);
        raw.push_back(value);
    }
    EXPECT_TRUE(image.UnlockSurface());
    return raw;
}

// White, a mixed colour, mid grey and black, all opaque. The grey's channels have no bits below
// the top five, so it survives 16-bit packing unchanged.
const Words kColours = {0xFFFFFFFF, 0xFF123456, 0xFF808080, 0xFF000000};

struct FormatCase
{
    const char* name;
    PixelFormat format;
    // The four colours above as surface pixels, and as they read back.
    std::vector<uint32_t> native;
    Words readBack;
};

class SurfaceFormatTest : public testing::TestWithParam<FormatCase>
{
};

TEST_P(SurfaceFormatTest, PixelsGoIntoTheSurfaceAndReadBackOpaqueWithTheLowBitsClear)
{
    const FormatCase& c = GetParam();
    DisplayRig rig(Desktop(c.format));
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    DDImage image(&rig.mDisplay);
    Fill(image, 4, kColours);
    ASSERT_NE(image.GetSurface(), nullptr);
    // The image makes a surface on its own, in the desktop's format. It has no source colour key
    // because every pixel is opaque.
    EXPECT_TRUE(image.mWantDDSurface);
    EXPECT_EQ(image.mSurface->Format(), c.format);
    EXPECT_EQ(RawRow(image), c.native);
    platform::ColorKey key;
    EXPECT_EQ(image.mSurface->GetSourceColorKey(key), platform::DisplayResult::NoColorKey);

    // While the memory pixels exist they are what GetBits gives.
    EXPECT_EQ(Pixels(image), kColours);
    // Once the memory copy is dropped, pixels come back from the surface, so the 16-bit formats
    // return each channel with its dropped low bits as zero.
    image.DeleteAllNonSurfaceData();
    EXPECT_EQ(image.mBits, nullptr);
    EXPECT_EQ(Pixels(image), c.readBack);
    EXPECT_TRUE(GuardIntact(image));
    EXPECT_EQ(image.mLockCount, 0);
    EXPECT_FALSE(image.mSurface->IsLocked());
}

// For Rgb565, 0x123456 packs as 0x1000 | 0x1A0 | 0xA = 0x11AA and reads back as channels 0x10,
// 0x34, 0x50; white reads back as 0xF8, 0xFC, 0xF8. For Rgb555 it packs as 0x800 | 0xC0 | 0xA =
// 0x8CA and reads back 0x10, 0x30, 0x50.
INSTANTIATE_TEST_SUITE_P(
    Formats, SurfaceFormatTest,
    testing::Values(
        FormatCase{"Xrgb32", PixelFormat::Xrgb8888(), {0xFFFFFF, 0x123456, 0x808080, 0}, kColours},
        FormatCase{"Rgb565",
                   PixelFormat::Rgb565(),
                   {0xFFFF, (0x12 >> 3) << 11 | (0x34 >> 2) << 5 | 0x56 >> 3, 0x8410, 0},
                   {0xFFF8FCF8, 0xFF103450, 0xFF808080, 0xFF000000}},
        FormatCase{"Rgb555",
                   PixelFormat::Xrgb1555(),
                   {0x7FFF, (0x12 >> 3) << 10 | (0x34 >> 3) << 5 | 0x56 >> 3, 0x4210, 0},
                   {0xFFF8F8F8, 0xFF103050, 0xFF808080, 0xFF000000}}),
    displaytest::CaseName());

struct KeyCase
{
    const char* name;
    PixelFormat format;
    Words pixels;
    // key is the expected low and high value of the source colour key, in surface format. native
    // is the raw first row, with transparent pixels written as that key.
    uint32_t key;
    std::vector<uint32_t> native;
};

class ColourKeyTest : public testing::TestWithParam<KeyCase>
{
};

TEST_P(ColourKeyTest, TransparentPixelsTakeAKeyNoVisiblePixelHas)
{
    const KeyCase& c = GetParam();
    DisplayRig rig(Desktop(c.format));
    ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK);
    DDImage sprite(&rig.mDisplay);
    Fill(sprite, 4, c.pixels);
    ASSERT_TRUE(sprite.mHasTrans);
    ASSERT_NE(sprite.GetSurface(), nullptr);
    platform::ColorKey key;
    // Any transparent pixel gives the surface a source key whose low equals its high: one exact
    // surface value.
    ASSERT_EQ(sprite.mSurface->GetSourceColorKey(key), platform::DisplayResult::Ok);
    EXPECT_EQ(key.low, c.key);
    EXPECT_EQ(key.high, c.key);
    EXPECT_EQ(RawRow(sprite), c.native);

    // Blitted surface to surface, the transparent pixel leaves the screen as it was.
    DDImage& screen = *rig.mDisplay.GetScreenImage();
    // A green background first, so a keyed-out source pixel shows as the green left in place.
    screen.FillRect(Rect(0, 0, 64, 48), Color(0xFF00FF00u), 0);
    screen.Blt(&sprite, 0, 0, Rect(0, 0, 4, 1), Color::White, 0);
    const Words shown = Pixels(screen);
    // In 16 bits the screen reads back with the channels' low bits clear, so the expected values
    // are masked: green 0xFF00FF00 becomes 0xFF00FC00.
    const uint32_t lowBits = c.format.bitCount == 16 ? 0xFFF8FCF8u : ~0u;
    // A 16-bit fill takes a full channel to the full mask.
    EXPECT_EQ(shown[0],
              c.format.bitCount == 16 ? 0xFF00FF00u & lowBits : displaytest::Filled32(0xFF00FF00u));
    EXPECT_EQ(shown[1], 0xFFFF0000u & lowBits);
}

// In the no-clash cases the key is the first transparent pixel's packed colour: 0x00123456 gives
// 0x11AA in 16 bits and 0x123456 in 32. The second transparent pixel, 0x00FF0000, is written as
// that key, not as red. In the clash cases black already takes surface value 0, so the lowest free
// value is 1.
INSTANTIATE_TEST_SUITE_P(Keys, ColourKeyTest,
                         testing::Values(
                             // The first transparent pixel has the colour of a visible one: the
                             // lowest free colour becomes the key.
                             KeyCase{"Rgb565Clash",
                                     PixelFormat::Rgb565(),
                                     {0x00FF0000, 0xFFFF0000, 0xFF000000, 0xFF0000FF},
                                     1,
                                     {1, 0xF800, 0, 0x1F}},
                             KeyCase{"Xrgb32Clash",
                                     PixelFormat::Xrgb8888(),
                                     {0x00FF0000, 0xFFFF0000, 0xFF000000, 0xFF0000FF},
                                     1,
                                     {1, 0xFF0000, 0, 0xFF}},
                             KeyCase{"Rgb565NoClash",
                                     PixelFormat::Rgb565(),
                                     {0x00123456, 0xFFFF0000, 0x00FF0000, 0xFF0000FF},
                                     0x11AA,
                                     {0x11AA, 0xF800, 0x11AA, 0x1F}},
                             KeyCase{"Xrgb32NoClash",
                                     PixelFormat::Xrgb8888(),
                                     {0x00123456, 0xFFFF0000, 0x00FF0000, 0xFF0000FF},
                                     0x123456,
                                     {0x123456, 0xFF0000, 0x123456, 0xFF}}),
                         displaytest::CaseName());

class DDImageTest : public testing::Test
{
protected:
    // Every fixture test starts from a display already set up windowed; a failure here stops the
    // test before it uses the display.
    void SetUp() override { ASSERT_EQ(rig.InitWindowed(), Dudi::RESULT_OK); }

    DisplayRig rig;
};

TEST_F(DDImageTest, ImagesJoinTheDisplaysSetForTheirLife)
{
    const size_t before = rig.mDisplay.mDDImageSet.size();
    {
        DDImage image(&rig.mDisplay);
        EXPECT_EQ(rig.mDisplay.mDDImageSet.count(&image), 1u);
        EXPECT_EQ(rig.mImages.mImages.count(&image), 1u);
        EXPECT_EQ(image.mApp, &rig.mImages);
    }
    // Leaving scope takes the image out of the display's set again.
    EXPECT_EQ(rig.mDisplay.mDDImageSet.size(), before);

    // Without a display argument an image belongs to the application's display.
    Dudi::gImageHost = &rig.mImages;
    {
        DDImage image;
        EXPECT_EQ(image.mDDInterface, &rig.mDisplay);
        EXPECT_EQ(rig.mDisplay.mDDImageSet.count(&image), 1u);
    }
    Dudi::gImageHost = nullptr;
    DDImage orphan;
    EXPECT_EQ(orphan.mDDInterface, nullptr);
    // With no display there is nowhere to make a surface, yet the memory pixels stay readable.
    Fill(orphan, 2, {0xFF000001, 0xFF000002});
    EXPECT_FALSE(orphan.GenerateDDSurface());
    EXPECT_EQ(Pixels(orphan), (Words{0xFF000001, 0xFF000002}));
}

TEST_F(DDImageTest, LocksNestAndOnlyTheLastUnlockUnlocks)
{
    DDImage image(&rig.mDisplay);
    imagetest::FillWith(image, 3, 3, 0xFF102030);
    ASSERT_TRUE(image.LockSurface());
    ASSERT_TRUE(image.LockSurface());
    EXPECT_EQ(image.mLockCount, 2);
    EXPECT_TRUE(image.UnlockSurface());
    EXPECT_TRUE(image.mSurface->IsLocked());
    EXPECT_TRUE(image.UnlockSurface());
    EXPECT_FALSE(image.mSurface->IsLocked());
    // A further unlock at a count of zero fails and leaves the count at zero.
    EXPECT_FALSE(image.UnlockSurface());
    EXPECT_EQ(image.mLockCount, 0);
}

TEST_F(DDImageTest, NewPixelsWhileLockedGetANewSurfaceWithThem)
{
    DDImage image(&rig.mDisplay);
    imagetest::FillWith(image, 3, 3, 0xFF102030);
    ASSERT_TRUE(image.LockSurface());
    // The memory pixels become the truth: the old surface goes, lock and all.
    imagetest::FillWith(image, 3, 3, 0xFF405060);
    EXPECT_EQ(image.mSurface, nullptr);
    EXPECT_EQ(image.mLockCount, 0);
    // GetSurface builds a fresh surface from the new memory pixels. Dropping those pixels then
    // shows that the surface holds the second fill.
    ASSERT_NE(image.GetSurface(), nullptr);
    image.DeleteAllNonSurfaceData();
    EXPECT_EQ(Pixels(image), Words(9, 0xFF405060));
}

TEST_F(DDImageTest, ASurfaceThatCannotBeFilledIsNotKept)
{
    DDImage image(&rig.mDisplay);
    imagetest::FillWith(image, 2, 2, 0xFF0000FF);
    // mNoLock forbids locking, so the new surface cannot be filled. GenerateDDSurface discards it
    // rather than keep it, and GetSurface then gives null as well.
    image.mNoLock = true;
    EXPECT_FALSE(image.GenerateDDSurface());
    EXPECT_EQ(image.mSurface, nullptr);
    EXPECT_EQ(image.GetSurface(), nullptr);
    // Once locking is allowed again, the same memory pixels produce a surface.
    image.mNoLock = false;
    ASSERT_NE(image.GetSurface(), nullptr);
    image.DeleteAllNonSurfaceData();
    EXPECT_EQ(Pixels(image), Words(4, 0xFF0000FF));
}

TEST_F(DDImageTest, PartialAlphaNeverGetsASurface)
{
    DDImage image(&rig.mDisplay);
    Fill(image, 2, {0x80FFFFFF, 0xFFFFFFFF});
    // An alpha of 0x80 is neither opaque nor fully transparent. No surface is made, locking fails,
    // and mWantDDSurface is cleared.
    EXPECT_FALSE(image.GenerateDDSurface());
    EXPECT_EQ(image.GetSurface(), nullptr);
    EXPECT_FALSE(image.LockSurface());
    EXPECT_FALSE(image.mWantDDSurface);
    // Without a surface, dropping the memory copies would lose the pixels: it does not.
    image.DeleteAllNonSurfaceData();
    EXPECT_EQ(Pixels(image), (Words{0x80FFFFFF, 0xFFFFFFFF}));
}

TEST_F(DDImageTest, PurgingKeepsThePixelsInTheSurfaceWhenOneIsWanted)
{
    DDImage wanted(&rig.mDisplay);
    imagetest::FillWith(wanted, 4, 2, 0xFF224466);
    // With a surface wanted, PurgeBits moves the pixels into a surface and frees mBits, and
    // mPurgeBits stays set.
    wanted.mWantDDSurface = true;
    wanted.PurgeBits();
    EXPECT_TRUE(wanted.mPurgeBits);
    ASSERT_NE(wanted.mSurface, nullptr);
    EXPECT_EQ(wanted.mBits, nullptr);
    EXPECT_EQ(Pixels(wanted), Words(8, 0xFF224466));

    // Around a display change: the surface goes with the native data and comes back.
    wanted.DeleteNativeData();
    EXPECT_EQ(wanted.mSurface, nullptr);
    EXPECT_EQ(Pixels(wanted), Words(8, 0xFF224466));
    // ReInit rebuilds the surface without bringing mBits back, and the pixels survive both steps.
    wanted.ReInit();
    ASSERT_NE(wanted.mSurface, nullptr);
    EXPECT_EQ(wanted.mBits, nullptr);
    EXPECT_EQ(Pixels(wanted), Words(8, 0xFF224466));

    // An image that wants no surface purges as a memory image: into its native cache.
    DDImage plain(&rig.mDisplay);
    imagetest::FillWith(plain, 4, 2, 0xFF224466);
    plain.PurgeBits();
    EXPECT_EQ(plain.mSurface, nullptr);
    EXPECT_EQ(plain.mBits, nullptr);
    EXPECT_NE(plain.mNativeAlphaData, nullptr);
    EXPECT_EQ(Pixels(plain), Words(8, 0xFF224466));
}

TEST_F(DDImageTest, PurgingFor3DDrawingLetsTheSurfaceGo)
{
    // With the image host in 3-D mode, purging drops even a surface that was already made, yet the
    // pixels stay readable.
    rig.mImages.mIs3D = true;
    DDImage image(&rig.mDisplay);
    imagetest::FillWith(image, 2, 2, 0xFF010203);
    ASSERT_NE(image.GetSurface(), nullptr);
    image.PurgeBits();
    EXPECT_EQ(image.mSurface, nullptr);
    EXPECT_EQ(Pixels(image), Words(4, 0xFF010203));
}

TEST_F(DDImageTest, VideoMemoryAndPalettesMakeTheSurfaceAgain)
{
    DDImage image(&rig.mDisplay);
    Fill(image, 2, {0xFF0000FF, 0xFF00FF00, 0xFF0000FF, 0xFFFF0000});
    ASSERT_NE(image.GetSurface(), nullptr);
    // The first surface lives in system memory. SetVideoMemory(true) drops it, so the next
    // GetSurface builds one in video memory.
    EXPECT_NE(image.mSurface->Caps() & platform::SurfaceCaps::SystemMemory, 0u);
    image.DeleteAllNonSurfaceData();

    image.SetVideoMemory(true);
    EXPECT_EQ(image.mSurface, nullptr);
    ASSERT_NE(image.GetSurface(), nullptr);
    EXPECT_NE(image.mSurface->Caps() & platform::SurfaceCaps::VideoMemory, 0u);

    // Palletize builds a colour table and also drops the surface. The surface rebuilt from the
    // table still holds the original four colours.
    ASSERT_TRUE(image.Palletize());
    EXPECT_EQ(image.mSurface, nullptr);
    EXPECT_NE(image.mColorTable, nullptr);
    ASSERT_NE(image.GetSurface(), nullptr);
    image.DeleteAllNonSurfaceData();
    EXPECT_EQ(Pixels(image), (Words{0xFF0000FF, 0xFF00FF00, 0xFF0000FF, 0xFFFF0000}));
}

TEST_F(DDImageTest, AnAdoptedSurfaceIsKeptAndTakesMemoryDrawing)
{
    std::shared_ptr<platform::Surface> surface;
    const platform::SurfaceDesc desc = displaytest::SystemMemoryDesc(6, 5);
    ASSERT_EQ(rig.mDisplay.CreateSurface(desc, surface), platform::DisplayResult::Ok);
    rig.mDisplay.ClearSurface(surface.get());

    DDImage image(&rig.mDisplay);
    // SetSurface adopts an outside surface and takes its 6 x 5 size; the purge and delete calls
    // that follow must not release it.
    image.SetSurface(surface);
    image.SetImageMode(false, false);
    EXPECT_EQ(image.mWidth, 6);
    EXPECT_EQ(image.mHeight, 5);
    image.PurgeBits();
    image.DeleteNativeData();
    image.DeleteExtraBuffers();
    EXPECT_EQ(image.mSurface, surface);

    // Drawn in memory (no surface drawing here), the pixels land in the surface.
    rig.mDisplay.mSurfaceRenderer.reset();
    image.FillRect(Rect(1, 1, 2, 2), Color(0xFFC08040u), 0);
    EXPECT_EQ(image.mSurface, surface);
    EXPECT_EQ(image.mBits, nullptr);
    const std::vector<uint32_t> shown = displaytest::SurfacePixels(*surface);
    // Rect(1, 1, 2, 2) covers (1,1) to (2,2), so indexes 1*6+1 and 2*6+2 are filled, while (3,3)
    // keeps the cleared black.
    EXPECT_EQ(shown[size_t(1 * 6 + 1)], 0xFFC08040u);
    EXPECT_EQ(shown[size_t(2 * 6 + 2)], 0xFFC08040u);
    EXPECT_EQ(shown[size_t(3 * 6 + 3)], 0xFF000000u);

    // Let go, it keeps its pixels in memory.
    image.DeleteDDSurface();
    EXPECT_EQ(image.mSurface, nullptr);
    EXPECT_FALSE(image.mSurfaceSet);
    EXPECT_EQ(imagetest::PixelAt(image, 2, 2), 0xFFC08040u);
}

TEST_F(DDImageTest, AnImageThatMustNotBeLockedGivesNoPixels)
{
    DDImage& screen = *rig.mDisplay.GetScreenImage();
    // With mNoLock set on the screen image, GetBits, LockSurface and Palletize all refuse, and
    // ClearRect must cope with it. Clearing the flag makes the pixels reachable again.
    screen.mNoLock = true;
    EXPECT_EQ(screen.GetBits(), nullptr);
    EXPECT_FALSE(screen.LockSurface());
    EXPECT_FALSE(screen.Palletize());
    screen.ClearRect(Rect(0, 0, 4, 4));
    screen.mNoLock = false;
    EXPECT_NE(screen.GetBits(), nullptr);
}

} // namespace
