/*
 * Exercises the surfaces of a display device built on a headless host: which descriptions
 * CreateSurface accepts, how each pixel layout sets pitch and masks, locking, ARGB read-back,
 * blits (keyed, stretched, clipped, overlapping), loss and restore, and the video-memory budget.
 * Each fixture builds a HeadlessDisplayHost from its Settings, creates a DisplayDevice on it and
 * makes surfaces through CreateSurface. Pixels go in through a lock, either directly or through
 * the testkit painters, and come out through ReadArgb. A surface taken by LoseAllSurfaces must be
 * unlocked and then restored on its own before it can be used again, and a blit needs both of its
 * surfaces usable.
 */
#include "SurfacePixels.h"

#include "platform/video/DisplayDevice.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "platform/window/WinCodes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace
{

namespace Result = platform::DisplayResult;
using platform::HResult;
using platform::PixelFormat;
using platform::Rect;
using platform::SurfaceCaps::Device3D;
using platform::SurfaceCaps::OffscreenPlain;
using platform::SurfaceCaps::SystemMemory;
using platform::SurfaceCaps::VideoMemory;
using testkit::Paint;
using testkit::PaintSolid;
using testkit::ReadAll;
using testkit::ReadOne;
using SurfacePtr = std::shared_ptr<platform::Surface>;

// Opaque colours whose channels are each either full or empty, so every layout in kFormats reads
// them back unchanged, as the format test checks.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// Each test gets its own host and device, so surfaces, locks and the video-memory budget never
// carry over from one test to the next; the constructor's settings let VideoMemoryTest change the
// host.
class SurfaceTest : public testing::Test
{
protected:
    // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a constructor;
    // if Create fails, mDevice is left as Create set it and the test goes on.
    explicit SurfaceTest(const platform::HeadlessDisplayHost::Settings& settings = {})
        : mHost(settings)
    {
        EXPECT_EQ(platform::DisplayDevice::Create(mHost, mDevice), Result::Ok);
    }

    // Defaults to an offscreen surface in system memory in the display's format; if creation fails
    // the failure is reported and the pointer is returned as CreateSurface left it.
    SurfacePtr Make(int width, int height, unsigned caps = OffscreenPlain | SystemMemory,
                    std::optional<PixelFormat> format = std::nullopt)
    {
        platform::SurfaceDesc desc;
        desc.caps = caps;
        desc.width = width;
        desc.height = height;
        // An empty optional means the surface takes the display's format, which is Xrgb8888 with
        // the default host settings.
        desc.format = format;
        SurfacePtr surface;
        EXPECT_EQ(mDevice->CreateSurface(desc, surface), Result::Ok);
        return surface;
    }

    // Declared before mDevice so the host is built before DisplayDevice::Create uses it and is
    // destroyed after the device.
    platform::HeadlessDisplayHost mHost;
    std::shared_ptr<platform::DisplayDevice> mDevice;
};

// Every layout, with a padding that makes the pitch an odd number of pixels.
struct FormatCase
{
    const char* name;
    PixelFormat format;
    // Sets the expected pitch, (width + padding) × bytesPerPixel, and the bit count of the locked
    // format.
    int bytesPerPixel;
    // The raw masks of the layout; a full channel packs to its whole mask, so these are also the
    // raw values of kRed, kGreen and kBlue.
    uint32_t red, green, blue;
    // Read-back of 0x808080 and 0x123456: channels widened by repeating their bits.
    uint32_t grey, mixed;
};

// Example for Rgb565 grey: red 0x80 keeps its top five bits, 10000, which repeat to 10000100 =
// 0x84; green keeps six bits, 100000, which widen to 10000010 = 0x82. Rgb332 blue keeps two bits,
// 10, which widen to 0xAA.
const FormatCase kFormats[] = {
    {"Xrgb8888", PixelFormat::Xrgb8888(), 4, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF808080, 0xFF123456},
    {"Xbgr8888", PixelFormat::Xbgr8888(), 4, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF808080, 0xFF123456},
    {"Rgb565", PixelFormat::Rgb565(), 2, 0xF800, 0x07E0, 0x001F, 0xFF848284, 0xFF103452},
    {"Xrgb1555", PixelFormat::Xrgb1555(), 2, 0x7C00, 0x03E0, 0x001F, 0xFF848484, 0xFF103152},
    {"Bgr565", PixelFormat::Bgr565(), 2, 0x001F, 0x07E0, 0xF800, 0xFF848284, 0xFF103452},
    {"Xrgb4444", PixelFormat::Xrgb4444(), 2, 0x0F00, 0x00F0, 0x000F, 0xFF888888, 0xFF113355},
    {"Rgb888", PixelFormat::Rgb888(), 3, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF808080, 0xFF123456},
    {"Rgb332", PixelFormat::Rgb332(), 1, 0xE0, 0x1C, 0x03, 0xFF9292AA, 0xFF002455},
};

// gtest prints a parameter with this instead of its bytes, so failures name the layout.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

class SurfaceFormatTest : public testing::TestWithParam<FormatCase>
{
};

// Padding is counted in pixels, not bytes: 5 pixels of Rgb888 adds 15 bytes to each row.
platform::HeadlessDisplayHost::Settings PaddedBy(int pixels)
{
    platform::HeadlessDisplayHost::Settings settings;
    settings.pitchPadding = pixels;
    return settings;
}

// Seven pixels plus five of padding make each row 12 pixels long, so row 1 begins 12 ×
// bytesPerPixel bytes after row 0, and a row step that left out the pitch would show up in the
// blue pixel at (0, 1).
TEST_P(SurfaceFormatTest, PitchMasksAndReadBackFollowTheLayout)
{
    const FormatCase& c = GetParam();
    platform::HeadlessDisplayHost host(PaddedBy(5));
    std::shared_ptr<platform::DisplayDevice> device;
    ASSERT_EQ(platform::DisplayDevice::Create(host, device), Result::Ok);
    platform::SurfaceDesc desc;
    desc.caps = OffscreenPlain | SystemMemory;
    desc.width = 7;
    desc.height = 3;
    desc.format = c.format;
    SurfacePtr surface;
    ASSERT_EQ(device->CreateSurface(desc, surface), Result::Ok);
    EXPECT_EQ(surface->Pitch(), (7 + 5) * c.bytesPerPixel);

    platform::LockedArea locked;
    // Flags 0 gives a lock that is both read and written through.
    ASSERT_EQ(surface->Lock(nullptr, 0, locked), Result::Ok);
    EXPECT_EQ(locked.pitch, surface->Pitch());
    EXPECT_EQ(locked.format.bitCount, c.bytesPerPixel * 8);
    EXPECT_EQ(locked.format.redMask, c.red);
    EXPECT_EQ(locked.format.greenMask, c.green);
    EXPECT_EQ(locked.format.blueMask, c.blue);
    // Colours land in the masks; the second row starts one pitch further on.
    testkit::StoreRaw(locked, 0, 0, locked.format.Pack(kRed));
    testkit::StoreRaw(locked, 6, 0, locked.format.Pack(kGreen));
    testkit::StoreRaw(locked, 0, 1, locked.format.Pack(kBlue));
    // Grey and the mixed colour are stored to check how channels narrow on Pack and widen on
    // read-back, compared against c.grey and c.mixed below.
    testkit::StoreRaw(locked, 6, 2, locked.format.Pack(0xFF808080));
    testkit::StoreRaw(locked, 3, 1, locked.format.Pack(0xFF123456));
    EXPECT_EQ(testkit::LoadRaw(locked, 0, 0), c.red);
    EXPECT_EQ(testkit::LoadRaw(locked, 6, 0), c.green);
    EXPECT_EQ(testkit::LoadRaw(locked, 0, 1), c.blue);
    ASSERT_EQ(surface->Unlock(), Result::Ok);

    // All ReadArgb calls come after Unlock, through the whole-surface path the other tests use.
    EXPECT_EQ(ReadOne(*surface, 0, 0), kRed);
    EXPECT_EQ(ReadOne(*surface, 6, 0), kGreen);
    EXPECT_EQ(ReadOne(*surface, 0, 1), kBlue);
    EXPECT_EQ(ReadOne(*surface, 6, 2), c.grey);
    EXPECT_EQ(ReadOne(*surface, 3, 1), c.mixed);

    // Whole rows at once, into an output wider than the area, step by the pitch.
    std::vector<uint32_t> rows(9 * 3, 0x12345678u);
    // The last argument is the output's row stride in pixels, 9 here, so output columns 7 and 8 of
    // each row must keep the 0x12345678 filler.
    ASSERT_EQ(surface->ReadArgb(Rect{0, 0, 7, 3}, rows.data(), 9), Result::Ok);
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(rows[size_t(y) * 9 + size_t(x)], ReadOne(*surface, x, y)) << x << "," << y;
        EXPECT_EQ(rows[size_t(y) * 9 + 7], 0x12345678u) << "beyond the area in row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SurfaceFormatTest, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<FormatCase>& info)
                         { return std::string(info.param.name); });

TEST_F(SurfaceTest, OffscreenSurfacesTakeTheDisplayFormatUnlessGivenOne)
{
    // With no format asked for, the surface takes Xrgb8888.
    EXPECT_EQ(Make(4, 4)->Format(), PixelFormat::Xrgb8888());
    // Caps come back exactly as asked, Device3D included.
    const unsigned device3D = Make(4, 4, OffscreenPlain | VideoMemory | Device3D)->Caps();
    EXPECT_EQ(device3D, OffscreenPlain | VideoMemory | Device3D);
    EXPECT_EQ(Make(4, 4, OffscreenPlain, PixelFormat::Rgb565())->Format(), PixelFormat::Rgb565());
    platform::SurfaceDesc desc;
    desc.caps = OffscreenPlain;
    desc.width = 4;
    desc.height = 4;
    // The fields are bit count, then the red, green, blue and alpha masks; a 12-bit count is not
    // among the accepted layouts and gets InvalidPixelFormat.
    desc.format = PixelFormat{12, 0xF00, 0x0F0, 0x00F, 0};
    SurfacePtr surface;
    EXPECT_EQ(mDevice->CreateSurface(desc, surface), Result::InvalidPixelFormat);
    // A refused creation leaves the out pointer null.
    EXPECT_EQ(surface, nullptr);
}

TEST_F(SurfaceTest, BadDescriptionsAreRefused)
{
    SurfacePtr surface;
    platform::SurfaceDesc desc;
    // System and video memory together are contradictory caps.
    desc.caps = OffscreenPlain | SystemMemory | VideoMemory;
    desc.width = desc.height = 4;
    EXPECT_EQ(mDevice->CreateSurface(desc, surface), Result::InvalidCaps);
    desc.caps = OffscreenPlain;
    // A zero width is a bad parameter rather than a size over the limit.
    desc.width = 0;
    EXPECT_EQ(mDevice->CreateSurface(desc, surface), Result::InvalidParams);
    // 40000 is over the width limit; 32768 passes the size checks, as the video-memory test below
    // shows.
    desc.width = 40000;
    EXPECT_EQ(mDevice->CreateSurface(desc, surface), Result::TooBigWidth);
    desc.width = 4;
    desc.height = 40000;
    EXPECT_EQ(mDevice->CreateSurface(desc, surface), Result::TooBigHeight);
    // The pointer started null and none of the four refusals set it.
    EXPECT_EQ(surface, nullptr);
}

TEST_F(SurfaceTest, LockGivesTheAreaAndRefusesASecondLockOrABadArea)
{
    SurfacePtr surface = Make(10, 6);
    PaintSolid(*surface, kBlack);
    platform::LockedArea locked;
    const Rect area{3, 2, 4, 3};
    // The area lies inside the 10 × 6 surface; the flags given to the lock are recorded and can be
    // read back through LastLockFlags.
    ASSERT_EQ(surface->Lock(&area, platform::LockFlags::WriteOnly, locked), Result::Ok);
    EXPECT_EQ(locked.width, 4);
    EXPECT_EQ(locked.height, 3);
    EXPECT_EQ(surface->LastLockFlags(), platform::LockFlags::WriteOnly);
    platform::LockedArea again;
    // Any second lock is refused while one is held, even one of the whole surface.
    EXPECT_EQ(surface->Lock(nullptr, 0, again), Result::SurfaceBusy);
    // Coordinates are relative to the locked area: (0, 0) is surface pixel (3, 2) and (3, 2) is
    // (6, 4), the last pixel of the 4 × 3 area. A raw XRGB value with a zero X byte reads back
    // opaque.
    testkit::StoreRaw(locked, 0, 0, 0xFFFFFF);
    testkit::StoreRaw(locked, 3, 2, 0x0000FF);
    ASSERT_EQ(surface->Unlock(), Result::Ok);
    // Unlocking twice gives NotLocked rather than Ok.
    EXPECT_EQ(surface->Unlock(), Result::NotLocked);

    EXPECT_EQ(ReadOne(*surface, 3, 2), kWhite);
    EXPECT_EQ(ReadOne(*surface, 6, 4), kBlue);
    // (2, 2) is just left of the locked area, so it stays black.
    EXPECT_EQ(ReadOne(*surface, 2, 2), kBlack);

    // 8 + 3 = 11 is past the width of 10: an area partly outside is refused, not clipped.
    const Rect outside{8, 4, 3, 2};
    EXPECT_EQ(surface->Lock(&outside, 0, locked), Result::InvalidRect);
    const Rect empty{1, 1, 0, 2};
    // A zero-width area is refused as well.
    EXPECT_EQ(surface->Lock(&empty, 0, locked), Result::InvalidRect);
    // Neither refused lock leaves the surface locked.
    EXPECT_FALSE(surface->IsLocked());
}

TEST_F(SurfaceTest, ReadBackOutsideTheSurfaceIsBlack)
{
    SurfacePtr surface = Make(4, 4);
    PaintSolid(*surface, kWhite);
    std::vector<uint32_t> pixels(6 * 2);
    // The area runs from x = -1 over 6 columns and from y = 3 over 2 rows; only row 3, columns 0
    // to 3 lie on the 4 × 4 surface, so only outputs 1 to 4 of the first row are white.
    ASSERT_EQ(surface->ReadArgb(Rect{-1, 3, 6, 2}, pixels.data(), 6), Result::Ok);
    const std::vector<uint32_t> expected = {kBlack, kWhite, kWhite, kWhite, kWhite, kBlack,
                                            kBlack, kBlack, kBlack, kBlack, kBlack, kBlack};
    EXPECT_EQ(pixels, expected);
}

// A layout with alpha reads back what each pixel holds, translucent or not; around it,
// on both sides and in the rows above and below, the area reads opaque black.
TEST_F(SurfaceTest, ReadBackKeepsTheAlphaOfALayoutWithAlpha)
{
    // A 32-bit layout with an alpha mask stores each pixel's alpha, so 0x00FFFFFF reads back fully
    // transparent while the area around the surface reads opaque black.
    const PixelFormat argb{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
    SurfacePtr surface = Make(5, 2, OffscreenPlain | SystemMemory, argb);
    const uint32_t colours[2][5] = {{0x80102030, 0x00FFFFFF, 0xFF405060, 0x01020304, 0xFEFDFCFB},
                                    {0xFF000000, 0x7F7F7F7F, 0x00000000, 0xC0C0C0C0, 0x10203040}};
    Paint(*surface, [&](int x, int y) { return colours[y][x]; });

    std::vector<uint32_t> pixels(8 * 4);
    // Starting at (-2, -1), 8 columns leave two columns to the left and one to the right of the
    // 5-pixel rows, and 4 rows leave one row above and one below.
    ASSERT_EQ(surface->ReadArgb(Rect{-2, -1, 8, 4}, pixels.data(), 8), Result::Ok);
    for (int row = 0; row < 4; ++row)
    {
        for (int col = 0; col < 8; ++col)
        {
            const int x = col - 2;
            const int y = row - 1;
            const bool inside = x >= 0 && x < 5 && y >= 0 && y < 2;
            EXPECT_EQ(pixels[size_t(row) * 8 + size_t(col)], inside ? colours[y][x] : kBlack)
                << x << "," << y;
        }
    }
}

// Which surface is in which state when a blit is tried, and what the blit must answer.
struct RefusalCase
{
    const char* name;
    // The locks are taken before LoseAllSurfaces, so a case with both flags set blits to a surface
    // that is locked and lost at once.
    bool lockDest, lockSource, loseAll;
    HResult expected;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

// Joins the fixture to a parameter, so each case gets Make and mDevice.
class BlitRefusalTest : public SurfaceTest, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(BlitRefusalTest, LockedOrLostSurfacesRefuseToBlitAndKeepTheirPixels)
{
    const RefusalCase& c = GetParam();
    SurfacePtr dest = Make(8, 8);
    SurfacePtr source = Make(8, 8);
    PaintSolid(*dest, kBlack);
    PaintSolid(*source, kWhite);
    // One LockedArea serves both locks; its contents are never read.
    platform::LockedArea locked;
    if (c.lockDest)
    {
        ASSERT_EQ(dest->Lock(nullptr, 0, locked), Result::Ok);
    }
    if (c.lockSource)
    {
        ASSERT_EQ(source->Lock(nullptr, 0, locked), Result::Ok);
    }
    if (c.loseAll)
        mDevice->LoseAllSurfaces();

    EXPECT_EQ(dest->Blt(nullptr, source.get(), nullptr, platform::BltFlags::Wait), c.expected);

    // The results are ignored: an unlocked surface answers NotLocked and a lost one SurfaceLost,
    // and neither matters here.
    dest->Unlock();
    source->Unlock();
    // Restore answers Ok on a surface that was never lost, which the cases without loss rely on.
    ASSERT_EQ(dest->Restore(), Result::Ok);
    // Restoring does not bring pixels back, so black can only be checked when nothing was lost; it
    // shows that the refused blit wrote nothing.
    if (!c.loseAll)
    {
        EXPECT_EQ(ReadOne(*dest, 4, 4), kBlack);
    }
}

// When a surface is both locked and lost, SurfaceLost is the answer, not SurfaceBusy.
INSTANTIATE_TEST_SUITE_P(
    States, BlitRefusalTest,
    testing::Values(RefusalCase{"DestLocked", true, false, false, Result::SurfaceBusy},
                    RefusalCase{"SourceLocked", false, true, false, Result::SurfaceBusy},
                    RefusalCase{"BothLost", false, false, true, Result::SurfaceLost},
                    RefusalCase{"LostWinsOverLocked", true, false, true, Result::SurfaceLost}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(SurfaceTest, BlitRefusesMismatchedFormatsAndSourceAreasOutsideTheSource)
{
    SurfacePtr dest = Make(8, 8);
    SurfacePtr source = Make(8, 8);
    SurfacePtr other = Make(8, 8, OffscreenPlain, PixelFormat::Rgb565());
    // The blit does not convert between layouts: XRGB from Rgb565 is refused.
    EXPECT_EQ(dest->Blt(nullptr, other.get(), nullptr, 0), Result::InvalidPixelFormat);
    // 4 + 5 = 9 is past the source's width of 8; a source area is refused outright, while a
    // destination area is clipped, as a test further on shows.
    const Rect partlyOutside{4, 4, 5, 2};
    EXPECT_EQ(dest->Blt(nullptr, source.get(), &partlyOutside, 0), Result::InvalidRect);
    // A null source is a bad parameter.
    EXPECT_EQ(dest->Blt(nullptr, nullptr, nullptr, 0), Result::InvalidParams);
}

TEST_F(SurfaceTest, KeyedBlitSkipsKeyedPixelsWhateverTheirUnusedBits)
{
    SurfacePtr dest = Make(4, 1);
    SurfacePtr source = Make(4, 1);
    PaintSolid(*dest, kBlue);
    // Magenta is the key; the second magenta carries a non-zero X byte.
    testkit::StoreRawRow(*source, {0x00FF00FF, 0x00FF0000, 0xAAFF00FF, 0x00FF00FE});

    // KeySource with no key set on the source is refused rather than copying everything.
    EXPECT_EQ(dest->Blt(nullptr, source.get(), nullptr, platform::BltFlags::KeySource),
              Result::NoColorKey);
    // The key is a low-high range; both ends are magenta with no X byte.
    ASSERT_EQ(source->SetSourceColorKey({0xFF00FF, 0xFF00FF}), Result::Ok);
    ASSERT_EQ(dest->Blt(nullptr, source.get(), nullptr, platform::BltFlags::KeySource), Result::Ok);
    // Pixels 0 and 2 are skipped whatever their X byte; pixel 1 is copied as red; pixel 3, one
    // below the key in blue, is copied and reads back opaque.
    EXPECT_EQ(ReadAll(*dest), (std::vector<uint32_t>{kBlue, kRed, kBlue, 0xFFFF00FE}));

    // Without the key flag every pixel is copied.
    ASSERT_EQ(dest->Blt(nullptr, source.get(), nullptr, 0), Result::Ok);
    // Pixel 0's zero X byte reads back as opaque magenta.
    EXPECT_EQ(ReadOne(*dest, 0, 0), 0xFFFF00FF);
}

TEST_F(SurfaceTest, KeyRangeAppliesToSixteenBitPixels)
{
    SurfacePtr dest = Make(3, 1, OffscreenPlain, PixelFormat::Rgb565());
    SurfacePtr source = Make(3, 1, OffscreenPlain, PixelFormat::Rgb565());
    PaintSolid(*dest, kWhite);
    // Raw Rgb565 values: 1 and 3 sit on the ends of the key range and 4 lies just past it.
    testkit::StoreRawRow(*source, {0x0001, 0x0003, 0x0004});
    // The range includes both ends, so 1 and 3 are skipped and 4 is copied over the white 0xFFFF.
    ASSERT_EQ(source->SetSourceColorKey({0x0001, 0x0003}), Result::Ok);
    ASSERT_EQ(dest->Blt(nullptr, source.get(), nullptr, platform::BltFlags::KeySource), Result::Ok);
    platform::LockedArea locked;
    // A read-only lock lets the raw 16-bit values be checked without going through ARGB.
    ASSERT_EQ(dest->Lock(nullptr, platform::LockFlags::ReadOnly, locked), Result::Ok);
    EXPECT_EQ(testkit::LoadRaw(locked, 0, 0), 0xFFFFu);
    EXPECT_EQ(testkit::LoadRaw(locked, 1, 0), 0xFFFFu);
    EXPECT_EQ(testkit::LoadRaw(locked, 2, 0), 0x0004u);
    ASSERT_EQ(dest->Unlock(), Result::Ok);
}

TEST_F(SurfaceTest, StretchedBlitTakesTheNearestPixels)
{
    SurfacePtr source = Make(2, 2);
    const uint32_t quad[4] = {kRed, kGreen, kBlue, kWhite};
    Paint(*source, [&](int x, int y) { return quad[y * 2 + x]; });
    SurfacePtr dest = Make(5, 4);
    PaintSolid(*dest, kBlack);
    // Column 0 of the destination lies outside the area and stays black; each source pixel fills a
    // 2 × 2 block.
    const Rect to{1, 0, 4, 4};
    ASSERT_EQ(dest->Blt(&to, source.get(), nullptr, 0), Result::Ok);
    const uint32_t K = kBlack, R = kRed, G = kGreen, B = kBlue, W = kWhite;
    EXPECT_EQ(ReadAll(*dest), (std::vector<uint32_t>{K, R, R, G, G, //
                                                     K, R, R, G, G, //
                                                     K, B, B, W, W, //
                                                     K, B, B, W, W}));

    // Shrinking keeps the first of each pair.
    SurfacePtr small = Make(2, 2);
    // Shrinking 4 × 4 to 2 × 2: small (0, 0) takes dest (1, 0), red, and small (1, 0) takes dest
    // (3, 0), green.
    const Rect from{1, 0, 4, 4};
    ASSERT_EQ(small->Blt(nullptr, dest.get(), &from, 0), Result::Ok);
    EXPECT_EQ(ReadAll(*small), (std::vector<uint32_t>{R, G, B, W}));
}

TEST_F(SurfaceTest, BlitIsClippedToTheDestinationKeepingItsScale)
{
    SurfacePtr source = Make(4, 1);
    // Source pixels hold 1 to 4, so each destination value names the source column it came from.
    Paint(*source, [](int x, int) { return 0xFF000000u | uint32_t(x + 1); });
    SurfacePtr dest = Make(4, 2);
    PaintSolid(*dest, kBlack);
    // Twice the size, starting two pixels left of the surface: source pixel 0 is cut off.
    const Rect to{-2, 1, 8, 2};
    // Scale 2 keeps: source 0 falls on x -2 and -1 and is cut off, source 1 fills x 0 and 1,
    // source 2 fills x 2 and 3. The area's second row, y = 2, is clipped away and row 0 stays
    // black.
    ASSERT_EQ(dest->Blt(&to, source.get(), nullptr, 0), Result::Ok);
    EXPECT_EQ(ReadAll(*dest), (std::vector<uint32_t>{kBlack, kBlack, kBlack, kBlack, 0xFF000002,
                                                     0xFF000002, 0xFF000003, 0xFF000003}));
    const Rect away{10, 10, 2, 2};
    // An area wholly off the surface is not refused; nothing is drawn.
    EXPECT_EQ(dest->Blt(&away, source.get(), nullptr, 0), Result::Ok);
}

TEST_F(SurfaceTest, BlitWithinOneSurfaceCopiesOverlappingAreasAsIfAtOnce)
{
    SurfacePtr surface = Make(6, 1);
    Paint(*surface, [](int x, int) { return 0xFF000000u | uint32_t(x); });
    const Rect from{0, 0, 4, 1};
    const Rect to{2, 0, 4, 1};
    // Destination 2 to 5 overlaps source 0 to 3; a copy pixel by pixel from the left would give 0,
    // 1, 0, 1, 0, 1, whereas the expected 0, 1, 0, 1, 2, 3 is the source as it was before the
    // blit.
    ASSERT_EQ(surface->Blt(&to, surface.get(), &from, 0), Result::Ok);
    EXPECT_EQ(ReadAll(*surface), (std::vector<uint32_t>{0xFF000000, 0xFF000001, 0xFF000000,
                                                        0xFF000001, 0xFF000002, 0xFF000003}));
}

TEST_F(SurfaceTest, LostSurfacesRefuseEverythingUntilRestoredWithoutTheirPixels)
{
    SurfacePtr surface = Make(6, 5, OffscreenPlain, PixelFormat::Rgb565());
    SurfacePtr other = Make(6, 5, OffscreenPlain, PixelFormat::Rgb565());
    PaintSolid(*surface, kWhite);
    mDevice->LoseAllSurfaces();

    platform::LockedArea locked;
    uint32_t pixel = 0;
    // IsLost answers with a result code, not a bool.
    EXPECT_EQ(surface->IsLost(), Result::SurfaceLost);
    EXPECT_EQ(surface->Lock(nullptr, 0, locked), Result::SurfaceLost);
    EXPECT_EQ(surface->Blt(nullptr, other.get(), nullptr, 0), Result::SurfaceLost);
    EXPECT_EQ(surface->ReadArgb(Rect{0, 0, 1, 1}, &pixel, 1), Result::SurfaceLost);
    // Unlocking a lost surface that holds no lock answers SurfaceLost, not NotLocked.
    EXPECT_EQ(surface->Unlock(), Result::SurfaceLost);

    // Restore brings back the size and format but none of the 30 white pixels.
    ASSERT_EQ(surface->Restore(), Result::Ok);
    EXPECT_EQ(surface->IsLost(), Result::Ok);
    EXPECT_EQ(surface->Width(), 6);
    EXPECT_EQ(surface->Height(), 5);
    EXPECT_EQ(surface->Format(), PixelFormat::Rgb565());
    const std::vector<uint32_t> restored = ReadAll(*surface);
    EXPECT_EQ(std::count(restored.begin(), restored.end(), kWhite), 0);
    // The other surface stays lost until it is restored itself.
    EXPECT_EQ(surface->Blt(nullptr, other.get(), nullptr, 0), Result::SurfaceLost);
    ASSERT_EQ(other->Restore(), Result::Ok);
    PaintSolid(*other, kBlue);
    // Only once both surfaces are restored does the blit go through; (5, 4) is the last pixel.
    EXPECT_EQ(surface->Blt(nullptr, other.get(), nullptr, 0), Result::Ok);
    EXPECT_EQ(ReadOne(*surface, 5, 4), kBlue);
}

TEST_F(SurfaceTest, LockedLostSurfaceIsUnlockedBeforeItCanBeRestored)
{
    SurfacePtr surface = Make(2, 2);
    platform::LockedArea locked;
    ASSERT_EQ(surface->Lock(nullptr, 0, locked), Result::Ok);
    mDevice->LoseAllSurfaces();
    // A lost surface that is still locked cannot be restored.
    EXPECT_EQ(surface->Restore(), Result::SurfaceBusy);
    // Unlock answers SurfaceLost yet still releases the lock, as the next line shows.
    EXPECT_EQ(surface->Unlock(), Result::SurfaceLost);
    EXPECT_FALSE(surface->IsLocked());
    EXPECT_EQ(surface->Restore(), Result::Ok);
}

// videoMemoryBytes caps the sum of the sizes of the video-memory surfaces, each counted with its
// padded pitch.
platform::HeadlessDisplayHost::Settings Budget(uint64_t bytes)
{
    platform::HeadlessDisplayHost::Settings settings;
    settings.videoMemoryBytes = bytes;
    return settings;
}

// 64 x 64 XRGB with the default three pixels of padding: 67 x 4 x 64 bytes.
constexpr uint64_t kTileBytes = 67 * 4 * 64;

class VideoMemoryTest : public SurfaceTest
{
protected:
    // Exactly three tiles, so the third surface leaves nothing free.
    VideoMemoryTest() : SurfaceTest(Budget(3 * kTileBytes)) {}

    // Returns the result so that tests can expect refusals; the surface is square and takes the
    // display format.
    HResult Try(unsigned caps, SurfacePtr& out, int size = 64)
    {
        platform::SurfaceDesc desc;
        desc.caps = caps;
        desc.width = desc.height = size;
        return mDevice->CreateSurface(desc, out);
    }
};

TEST_F(VideoMemoryTest, VideoSurfacesBeyondTheBudgetAreRefusedUntilMemoryIsFreed)
{
    SurfacePtr a, b, c, d;
    ASSERT_EQ(Try(OffscreenPlain | VideoMemory, a), Result::Ok);
    ASSERT_EQ(Try(OffscreenPlain | VideoMemory, b), Result::Ok);
    ASSERT_EQ(Try(OffscreenPlain | VideoMemory, c), Result::Ok);
    EXPECT_NE(c->Caps() & VideoMemory, 0u);
    // free starts at 1 so that a reported 0 is seen to have been written.
    uint64_t total = 0, free = 1;
    ASSERT_EQ(mDevice->GetAvailableVideoMemory(total, free), Result::Ok);
    EXPECT_EQ(total, 3 * kTileBytes);
    EXPECT_EQ(free, 0u);

    EXPECT_EQ(Try(OffscreenPlain | VideoMemory, d), Result::OutOfVideoMemory);
    // A refused creation leaves d null.
    EXPECT_EQ(d, nullptr);
    // System memory is not counted; with no memory asked for, system memory is used.
    ASSERT_EQ(Try(OffscreenPlain | SystemMemory, d), Result::Ok);
    // With no memory asked for and no video memory free, the surface goes to system memory; d's
    // earlier surface is released here, and as a system-memory surface it frees no budget.
    ASSERT_EQ(Try(OffscreenPlain, d), Result::Ok);
    EXPECT_EQ(d->Caps() & (VideoMemory | SystemMemory), SystemMemory);

    // Dropping the last reference to b gives its tile back to the budget.
    b.reset();
    ASSERT_EQ(mDevice->GetAvailableVideoMemory(total, free), Result::Ok);
    EXPECT_EQ(free, kTileBytes);
    ASSERT_EQ(Try(OffscreenPlain, d), Result::Ok);
    // The same caps as before now land in video memory, once a tile is free.
    EXPECT_EQ(d->Caps() & (VideoMemory | SystemMemory), VideoMemory);
}

TEST(VideoMemory, SurfaceSizesAreSummedInSixtyFourBits)
{
    platform::SurfaceDesc desc;
    desc.caps = OffscreenPlain | VideoMemory;
    // 32768 is within the size limits, so only the memory checks can refuse this surface.
    desc.width = desc.height = 32768;
    SurfacePtr huge;
    // 32771 x 4 x 32768 bytes is 4 GiB and 393216 bytes: a 32-bit sum would see 393216.
    platform::HeadlessDisplayHost small(Budget(uint64_t(64) << 20));
    std::shared_ptr<platform::DisplayDevice> device;
    ASSERT_EQ(platform::DisplayDevice::Create(small, device), Result::Ok);
    // 64 MiB is far below the true size, so the budget check refuses it.
    EXPECT_EQ(device->CreateSurface(desc, huge), Result::OutOfVideoMemory);

    platform::HeadlessDisplayHost big(Budget(uint64_t(6) << 30));
    // Reusing the pointer releases the first device.
    ASSERT_EQ(platform::DisplayDevice::Create(big, device), Result::Ok);
    uint64_t total = 0, free = 0;
    ASSERT_EQ(device->GetAvailableVideoMemory(total, free), Result::Ok);
    EXPECT_EQ(total, uint64_t(6) << 30);
    // Nothing has been created on this device, so all of the budget is free.
    EXPECT_EQ(free, uint64_t(6) << 30);
    // Within the budget, but more than the stand-in will hold in ordinary memory.
    EXPECT_EQ(device->CreateSurface(desc, huge), Result::OutOfMemory);
    EXPECT_EQ(huge, nullptr);
}

} // namespace
