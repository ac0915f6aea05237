/*
 * Compares drawing through D3DInterface on a software 3-D device with the plain software path, and
 * checks the primitives, errors and texture pieces the layer produces. RecordingDevice wraps the
 * software device so that a test can narrow its texture formats or size, make draws or
 * render-target changes fail, and see the vertices of the last primitive and the sizes of the
 * textures made. Rigs3D builds two DisplayRigs side by side and installs the layer with a factory
 * that records each device it makes. Each test draws into one or both screens, flushes the layer
 * and reads the surfaces back as 32-bit words, row by row.
 */
#include "graphics/D3DInterface.h"

#include "DisplayTestSupport.h"

#include "graphics/D3DTester.h"
#include "graphics/MemoryImage.h"
#include "graphics/TextureData.h"
#include "graphics/Transform2D.h"
#include "platform/video/Device3D.h"
#include "raster/SWTriTable.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using displaytest::DisplayRig;
using Dudi::Color;
using Dudi::D3DInterface;
using Dudi::DDImage;
using Dudi::MemoryImage;
using Dudi::Rect;
using Dudi::TextureData;
using Dudi::TextureLimits;
using Dudi::TriVertex;

// Rows are indexed with this width throughout, so pixel i lies at (i % kWidth, i / kWidth).
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A device that passes every call to a software device and can be told to fail one
// kind of call, and that notes the vertices of the primitives it is given.
class RecordingDevice : public platform::Device3D
{
public:
    // Takes ownership of the device that every call is passed on to.
    explicit RecordingDevice(std::unique_ptr<platform::Device3D> inner) : mInner(std::move(inner))
    {
    }

    platform::DeviceInfo3D Info() const override
    {
        platform::DeviceInfo3D info = mInner->Info();
        // Masking with mFormats removes formats from what the inner device reports; the default
        // ~0u keeps all of them.
        info.textureFormats &= mFormats;
        // A negative mMaxTexture leaves the inner device's limits as they are; otherwise both the
        // width and the height limit become it.
        if (mMaxTexture >= 0)
            info.maxTextureWidth = info.maxTextureHeight = mMaxTexture;
        return info;
    }
    platform::HResult CreateTexture(int width, int height, unsigned format, bool renderTarget,
                                    std::shared_ptr<platform::Texture3D>& out) override
    {
        // Only textures that are not render targets are recorded, so mTextureSizes lists the
        // textures made for images.
        if (!renderTarget)
            mTextureSizes.push_back({width, height});
        return mInner->CreateTexture(width, height, format, renderTarget, out);
    }
    platform::HResult WriteTexture(platform::Texture3D& texture, const void* texels,
                                   int pitch) override
    {
        return mInner->WriteTexture(texture, texels, pitch);
    }
    platform::HResult ReadTexture(platform::Texture3D& texture, void* texels, int pitch) override
    {
        return mInner->ReadTexture(texture, texels, pitch);
    }
    platform::HResult SetRenderTarget(platform::Texture3D* target) override
    {
        // Only a switch to a texture target is refused; setting a null target still goes through
        // to the inner device.
        return mFailTarget && target ? platform::DisplayResult::SurfaceLost
                                     : mInner->SetRenderTarget(target);
    }
    platform::HResult Clear(uint32_t argb) override { return mInner->Clear(argb); }
    platform::HResult DrawTriangles(platform::Texture3D* texture, bool linear,
                                    platform::Blend3D blend, const platform::Vertex3D* vertices,
                                    int count, const int* indices, int indexCount) override
    {
        // The vertices are noted before the failure is returned, so a failed draw still shows what
        // was sent.
        mLast.assign(vertices, vertices + count);
        if (mFailDraws)
            return platform::DisplayResult::Generic;
        return mInner->DrawTriangles(texture, linear, blend, vertices, count, indices, indexCount);
    }
    platform::HResult DrawLineStrip(platform::Blend3D blend, const platform::Vertex3D* vertices,
                                    int count) override
    {
        mLast.assign(vertices, vertices + count);
        return mInner->DrawLineStrip(blend, vertices, count);
    }
    platform::HResult ReadPixels(const platform::Rect& area, uint32_t* argb, int pitch) override
    {
        return mInner->ReadPixels(area, argb, pitch);
    }

    std::unique_ptr<platform::Device3D> mInner;
    unsigned mFormats = ~0u;
    int mMaxTexture = -1;
    bool mFailDraws = false;
    bool mFailTarget = false;
    // Vertices of the latest triangle or line-strip call, as passed, without following the
    // indices.
    std::vector<platform::Vertex3D> mLast;
    // Width and height of each non-render-target texture, in the order they were created.
    std::vector<std::pair<int, int>> mTextureSizes;
};

// A picture with every alpha class: opaque colour bands, a half-transparent block and
// clear corners.
std::unique_ptr<MemoryImage> MakePicture(Dudi::ImageHost* host, int width, int height, bool opaque)
{
    auto image = std::make_unique<MemoryImage>(host);
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Unless the picture is opaque, alpha is 0 in the 3 by 3 top-left corner, 0x80 in the
            // lower-right quarter and 0xFF elsewhere.
            uint32_t alpha = 0xFF;
            if (!opaque && x < 3 && y < 3)
                alpha = 0;
            else if (!opaque && x >= width / 2 && y >= height / 2)
                alpha = 0x80;
            // Red grows with x and green with y from 0 to 255, e.g. x = 19 in a 20-wide picture
            // gives 19 * 255 / 19 = 255; std::max(…, 1) keeps a one-pixel side from dividing by
            // zero, and blue is (x + y) * 6 wrapped at 256.
            bits[y * width + x] = alpha << 24 | uint32_t(x * 255 / std::max(width - 1, 1)) << 16 |
                                  uint32_t(y * 255 / std::max(height - 1, 1)) << 8 |
                                  uint32_t((x + y) * 6 % 256);
        }
    image->BitsChanged();
    return image;
}

// A display drawing in 3-D through the software renderer, beside one drawing in software.
struct Rigs3D
{
    // The factory runs each time the layer makes a device, and copies the rigs' current
    // mMaxTexture and mFormats into it and repoints mDevice, so a test that changes those fields
    // and sets the display up again gets a device with the new limits.
    Rigs3D()
    {
        auto layer = std::make_unique<D3DInterface>(
            m3D.mOwner,
            [this](const platform::Window*, int width, int height)
            {
                auto device = std::make_unique<RecordingDevice>(
                    platform::CreateSoftwareDevice3D(width, height, 0));
                device->mMaxTexture = mMaxTexture;
                device->mFormats = mFormats;
                mDevice = device.get();
                return device;
            });
        // mLayer is a plain pointer; after the move the display owns the layer.
        mLayer = layer.get();
        m3D.mDisplay.mD3DInterface = std::move(layer);
        // Both the display and its image host are switched to 3-D before setting up.
        m3D.mDisplay.mIs3D = true;
        m3D.mImages.mIs3D = true;
        EXPECT_EQ(m3D.InitWindowed(), Dudi::RESULT_OK);
        EXPECT_EQ(mSoftware.InitWindowed(), Dudi::RESULT_OK);
    }

    // The layer lets go of every texture before the pictures go.
    ~Rigs3D() { mLayer->Cleanup(); }

    // A picture that lives as long as the rigs.
    MemoryImage* Picture(Dudi::ImageHost* host, int width, int height, bool opaque)
    {
        // mPictures is declared last, so it is destroyed before the other members, and the
        // destructor's Cleanup runs before any member goes.
        mPictures.push_back(MakePicture(host, width, height, opaque));
        return mPictures.back().get();
    }

    DDImage& Screen3D() { return *m3D.mDisplay.GetScreenImage(); }
    DDImage& ScreenSoftware() { return *mSoftware.mDisplay.GetScreenImage(); }
    std::vector<uint32_t> Pixels3D()
    {
        // The 3-D layer is flushed before its surface is read; the software rig is read as it is.
        mLayer->Flush();
        return displaytest::SurfacePixels(*m3D.mDisplay.mDrawSurface);
    }
    std::vector<uint32_t> PixelsSoftware()
    {
        return displaytest::SurfacePixels(*mSoftware.mDisplay.mDrawSurface);
    }

    int mMaxTexture = 1024;
    unsigned mFormats = ~0u;
    DisplayRig m3D;
    DisplayRig mSoftware;
    D3DInterface* mLayer = nullptr;
    RecordingDevice* mDevice = nullptr;
    std::vector<std::unique_ptr<MemoryImage>> mPictures;
};

int Channel(uint32_t pixel, int shift)
{
    // Byte at the given shift: 0 for blue, 8 for green, 16 for red, as MakePicture packs them.
    return int((pixel >> shift) & 0xFF);
}

// Pixels whose channels differ by more than the tolerance; the first of them described.
int CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance,
                   std::string* first = nullptr)
{
    // Each pixel counts once, since the break leaves the channel loop at its first channel beyond
    // tolerance; alpha is never compared, and b must be at least as long as a.
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(Channel(a[i], shift) - Channel(b[i], shift)) > tolerance)
            {
                // Only the first differing pixel is described, and only when first is given; its
                // position assumes rows kWidth wide.
                if (count++ == 0 && first)
                {
                    char text[96];
                    std::snprintf(text, sizeof(text), "first at (%d, %d): %08x against %08x",
                                  int(i % kWidth), int(i / kWidth), a[i], b[i]);
                    *first = text;
                }
                break;
            }
    return count;
}

struct SceneCase
{
    const char* name;
    // Draws the same scene into whichever screen it is handed, using the picture made for that
    // screen's image host.
    std::function<void(DDImage& screen, MemoryImage& picture)> draw;
    // Channel difference allowed where both paths round differently (a software fill
    // gives 254 for 255) or filter differently (the software path filters rotations
    // bilinearly, SDL's software renderer takes the nearest texel).
    int tolerance;
    // Pixels on the edges that only one path draws or that differ beyond the tolerance:
    // the software rotation leaves out samples whose right or lower neighbour lies outside
    // the image and mixes the background into the others, and the two rasterisers round
    // the edges of slanted triangles their own ways.
    int edgePixels;
};

class D3DSceneTest : public testing::TestWithParam<SceneCase>
{
};

TEST_P(D3DSceneTest, DrawsWhatTheSoftwarePathDraws)
{
    // The software path draws triangles through the rasteriser's routines.
    Dudi::SWTri_InitTable();
    Rigs3D rigs;
    // Each rig gets its own picture from its own image host, built the same way, so the 3-D path's
    // textures never touch the software picture.
    MemoryImage* picture3D = rigs.Picture(&rigs.m3D.mImages, 20, 14, false);
    MemoryImage* pictureSoftware = rigs.Picture(&rigs.mSoftware.mImages, 20, 14, false);
    // Both screens start from the same colour, which the comparison below uses to tell drawn
    // pixels from untouched ones.
    for (DDImage* screen : {&rigs.Screen3D(), &rigs.ScreenSoftware()})
        screen->FillRect(Rect(0, 0, kWidth, kHeight), Color(0x30, 0x50, 0x70), 0);
    GetParam().draw(rigs.Screen3D(), *picture3D);
    GetParam().draw(rigs.ScreenSoftware(), *pictureSoftware);

    const std::vector<uint32_t> drawn = rigs.Pixels3D();
    const std::vector<uint32_t> expected = rigs.PixelsSoftware();
    EXPECT_EQ(rigs.mLayer->ErrorText(), "");
    // Where both drew, the colours agree; what only one drew lies on the edges.
    const uint32_t background3D = drawn.back();
    const uint32_t backgroundSoftware = expected.back();
    std::vector<uint32_t> both3D;
    std::vector<uint32_t> bothSoftware;
    int oneSided = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        // A pixel drawn by only one path is counted apart and not compared, since it has no
        // partner colour.
        const bool drew3D = drawn[i] != background3D;
        const bool drewSoftware = expected[i] != backgroundSoftware;
        if (drew3D != drewSoftware)
        {
            ++oneSided;
            continue;
        }
        both3D.push_back(drawn[i]);
        bothSoftware.push_back(expected[i]);
    }
    std::string first;
    // Out-of-tolerance pixels where both drew, plus pixels only one path drew, must not exceed
    // edgePixels; for the cases with tolerance 3 that limit is 0.
    EXPECT_LE(CountDifferent(both3D, bothSoftware, GetParam().tolerance, &first) + oneSided,
              GetParam().edgePixels)
        << first << "; " << oneSided << " drawn by one path only";
    // The scene drew something beyond the background.
    EXPECT_GT(
        CountDifferent(drawn,
                       std::vector<uint32_t>(drawn.size(), drawn[size_t(kWidth * kHeight - 1)]), 0),
        0);
}

// The clip rectangle covering the whole surface.
const Rect kWhole(0, 0, kWidth, kHeight);

// The last argument of each draw call is the draw mode, 0 in the normal cases and 1 in the
// additive ones; tolerance 3 covers rounding, while the rotation and the triangles allow wider
// differences and a count of edge pixels.
INSTANTIATE_TEST_SUITE_P(
    Operations, D3DSceneTest,
    testing::Values(SceneCase{"FillRectNormal",
                              [](DDImage& s, MemoryImage&)
                              { s.FillRect(Rect(5, 7, 20, 11), Color(255, 0, 0, 128), 0); },
                              3, 0},
                    SceneCase{"FillRectAdditive",
                              [](DDImage& s, MemoryImage&)
                              { s.FillRect(Rect(30, 2, 13, 30), Color(40, 200, 10, 200), 1); },
                              3, 0},
                    SceneCase{"HorizontalAndVerticalLines",
                              [](DDImage& s, MemoryImage&)
                              {
                                  s.DrawLine(3, 4, 40, 4, Color(255, 255, 0), 0);
                                  s.DrawLine(50, 2, 50, 30, Color(0, 255, 255), 0);
                              },
                              3, 0},
                    SceneCase{"BltOpaqueAndTinted",
                              [](DDImage& s, MemoryImage& p)
                              {
                                  // First the whole 20 by 14 picture untinted, then part of it
                                  // tinted with a colour of alpha 200.
                                  s.Blt(&p, 3, 4, Rect(0, 0, 20, 14), Color(255, 255, 255), 0);
                                  s.Blt(&p, 30, 20, Rect(2, 1, 15, 12), Color(255, 128, 64, 200),
                                        0);
                              },
                              3, 0},
                    SceneCase{"BltAdditive",
                              [](DDImage& s, MemoryImage& p)
                              { s.Blt(&p, 10, 10, Rect(0, 0, 20, 14), Color(255, 255, 255), 1); },
                              3, 0},
                    SceneCase{"BltMirror",
                              [](DDImage& s, MemoryImage& p) {
                                  s.BltMirror(&p, 12, 9, Rect(0, 0, 20, 14), Color(255, 255, 255),
                                              0);
                              },
                              3, 0},
                    SceneCase{"FastStretchDouble",
                              [](DDImage& s, MemoryImage& p)
                              {
                                  // Stretches the 20 by 14 source to 40 by 28, twice its size; the
                                  // final true is the unfiltered choice, as the cover test passes
                                  // !c.filtered there.
                                  s.StretchBlt(&p, Rect(4, 4, 40, 28), Rect(0, 0, 20, 14), kWhole,
                                               Color(255, 255, 255), 0, true);
                              },
                              3, 0},
                    // Bilinear on both sides, with their own sampling positions: compared loosely.
                    SceneCase{"RotatedQuarterTurn",
                              [](DDImage& s, MemoryImage& p) {
                                  // A quarter turn (M_PI / 2) about 10, 7, the middle of the 20 by
                                  // 14 source, drawn at 20, 10.
                                  s.BltRotated(&p, 20, 10, Rect(0, 0, 20, 14), kWhole,
                                               Color(255, 255, 255), 0, M_PI / 2, 10, 7);
                              },
                              40, 72},
                    SceneCase{"TexturedTriangles",
                              [](DDImage& s, MemoryImage& p)
                              {
                                  // Two triangles sharing the diagonal from 44, 4 to 4, 32 cover
                                  // the rectangle 4, 4 to 44, 32, and their third and fourth
                                  // values run from 0 to 1 across the corners, so the picture is
                                  // spread over the whole rectangle.
                                  const TriVertex triangles[2][3] = {
                                      {{4, 4, 0, 0, 0}, {44, 4, 1, 0, 0}, {4, 32, 0, 1, 0}},
                                      {{44, 4, 1, 0, 0}, {44, 32, 1, 1, 0}, {4, 32, 0, 1, 0}}};
                                  s.BltTrianglesTex(&p, triangles, 2, kWhole, Color(255, 255, 255),
                                                    0, 0, 0, false);
                              },
                              24, 80}),
    displaytest::CaseName());

// The primitives as the device receives them, in the display's pixel convention.
TEST(D3DInterfacePrimitivesTest, LinesLightTheirEndPixelAndRectanglesSitOnPixelEdges)
{
    Rigs3D rigs;
    // A line from x 0 to 10 reaches the device as three vertices: the second at x 10 and a third
    // half a pixel beyond at 10.5, 0.5, which lights the end pixel.
    rigs.mLayer->DrawLine(0, 0, 10, 0, Color(255, 255, 255), 0);
    ASSERT_EQ(rigs.mDevice->mLast.size(), 3u);
    EXPECT_EQ(rigs.mDevice->mLast[1].x, 10.0f);
    EXPECT_EQ(rigs.mDevice->mLast[2].x, 10.5f);
    EXPECT_EQ(rigs.mDevice->mLast[2].y, 0.5f);

    // Rect(10, 20, 30, 40) reaches the device as four corners moved by -0.5: from 9.5, 19.5 to 10
    // + 30 - 0.5 = 39.5 and 20 + 40 - 0.5 = 59.5.
    rigs.mLayer->FillRect(Rect(10, 20, 30, 40), Color(255, 255, 255), 0);
    ASSERT_EQ(rigs.mDevice->mLast.size(), 4u);
    EXPECT_EQ(rigs.mDevice->mLast[0].x, 9.5f);
    EXPECT_EQ(rigs.mDevice->mLast[0].y, 19.5f);
    EXPECT_EQ(rigs.mDevice->mLast[3].x, 39.5f);
    EXPECT_EQ(rigs.mDevice->mLast[3].y, 59.5f);

    // The line lights x = 0 to 10 and nothing beyond.
    rigs.Screen3D().FillRect(kWhole, Color(0, 0, 0), 0);
    rigs.mLayer->DrawLine(0, 5, 10, 5, Color(255, 255, 255), 0);
    const std::vector<uint32_t> pixels = rigs.Pixels3D();
    // Row 5 from x 0 to 12 must be white through x 10 and black at 11 and 12; the alpha byte is
    // masked off.
    for (int x = 0; x <= 12; ++x)
        EXPECT_EQ(pixels[size_t(5 * kWidth + x)] & 0xFFFFFF, x <= 10 ? 0xFFFFFFu : 0u) << x;
}

TEST(D3DInterfacePrimitivesTest, PolygonClippingKeepsLeftAndTopEdgesAndDropsRightAndBottom)
{
    Rigs3D rigs;
    // The triangle's leftmost points lie on x = 50, where the clip of width 50 ends, so clipping
    // leaves nothing.
    const Dudi::Point outside[3] = {{50, 0}, {60, 0}, {55, 10}};
    const Rect clip(0, 0, 50, 48);
    // Cleared first, so an empty list shows that no draw call was made.
    rigs.mDevice->mLast.clear();
    rigs.mLayer->FillPoly(outside, 3, &clip, Color(255, 0, 0), 0, 0, 0, true);
    EXPECT_TRUE(rigs.mDevice->mLast.empty()) << "a polygon right of the clip draws nothing";

    // The vertices on x = 0 and y = 0, the clip's left and top edges, are kept, so all three reach
    // the device.
    const Dudi::Point inside[3] = {{0, 0}, {20, 0}, {0, 20}};
    rigs.mLayer->FillPoly(inside, 3, &clip, Color(255, 0, 0), 0, 0, 0, true);
    EXPECT_EQ(rigs.mDevice->mLast.size(), 3u) << "vertices on the left and top edges stay";

    // Halfway between 0xFF0000FF and 0x00FF0000 each byte pairing 0xFF with 0 gives 127.5, which
    // becomes 0x7F, and the byte that is 0 in both stays 0.
    Dudi::D3DVertexList list;
    list.Add({0, 0, 0xFF0000FF, 0, 0});
    list.Add({0, 0, 0x00FF0000, 0, 0});
    EXPECT_EQ(Dudi::D3DVertexList::Interpolate(list[0], list[1], 0.5f).color, 0x7F7F007Fu);
}

TEST(D3DInterfaceErrorTest, AFailedCallSwitches3DOffAtTheNextPresentAndIsStored)
{
    // Keeps every setting text written, so the test can see the layer store its error through its
    // owner.
    struct StoringOwner : displaytest::TestOwner
    {
        void WriteSettingText(const std::string& name, const std::string& text) override
        {
            mStored.emplace_back(name, text);
        }
        std::vector<std::pair<std::string, std::string>> mStored;
    };
    StoringOwner owner;
    Rigs3D rigs;
    // Replaces the layer Rigs3D installed with one built on the storing owner; its factory
    // repoints rigs.mDevice but leaves the device's limits at their defaults.
    auto layer =
        std::make_unique<D3DInterface>(owner,
                                       [&rigs](const platform::Window*, int width, int height)
                                       {
                                           auto device = std::make_unique<RecordingDevice>(
                                               platform::CreateSoftwareDevice3D(width, height, 0));
                                           rigs.mDevice = device.get();
                                           return device;
                                       });
    D3DInterface* d3d = layer.get();
    rigs.m3D.mDisplay.mD3DInterface = std::move(layer);
    // mLayer must follow the new layer, since the old one is destroyed by the move and the rigs'
    // destructor calls Cleanup through mLayer.
    rigs.mLayer = d3d;
    ASSERT_EQ(rigs.m3D.InitWindowed(), Dudi::RESULT_OK);
    // A first present succeeds before any failure.
    ASSERT_TRUE(rigs.m3D.mDisplay.Redraw(nullptr));

    // From here every triangle draw fails.
    rigs.mDevice->mFailDraws = true;
    rigs.m3D.mDisplay.GetScreenImage()->FillRect(Rect(0, 0, 4, 4), Color(255, 0, 0), 0);
    rigs.m3D.mDisplay.GetScreenImage()->FillRect(Rect(0, 0, 4, 4), Color(0, 255, 0), 1);
    // Each failed fill writes one entry under Test3D\RuntimeError, hence two entries for the two
    // fills.
    EXPECT_EQ(d3d->ErrorText(), "DrawPrimitive (Rect): DSERR_GENERIC");
    ASSERT_EQ(owner.mStored.size(), 2u);
    EXPECT_EQ(owner.mStored[0].first, "Test3D\\RuntimeError");
    EXPECT_EQ(owner.mStored[0].second, "DrawPrimitive (Rect): DSERR_GENERIC");

    // The error outlives the scene's end until the present reports it.
    d3d->Flush();
    EXPECT_FALSE(rigs.m3D.mDisplay.Redraw(nullptr));
    EXPECT_FALSE(rigs.m3D.mDisplay.mIs3D);
    // Set up again with 3-D, the layer starts without an error.
    rigs.mDevice->mFailDraws = false;
    // 3-D is switched back on by hand and the display set up again, after which the layer's error
    // text is empty.
    rigs.m3D.mDisplay.mIs3D = true;
    ASSERT_EQ(rigs.m3D.InitWindowed(), Dudi::RESULT_OK);
    EXPECT_EQ(d3d->ErrorText(), "");
}

TEST(D3DInterfaceErrorTest, ARefusedDrawBufferOrAMinimisedWindowDrawsNothing)
{
    struct MinimisedOwner : displaytest::TestOwner
    {
        bool IsMinimizedNow() override { return mMinimized; }
        bool mMinimized = false;
    };
    Rigs3D rigs;
    // With render targets refused, a fill sends no vertices, and TakeRenderTargetFailed reports
    // the refusal once: true, then false.
    rigs.mDevice->mFailTarget = true;
    rigs.mDevice->mLast.clear();
    rigs.mLayer->FillRect(Rect(0, 0, 4, 4), Color(255, 0, 0), 0);
    EXPECT_TRUE(rigs.mDevice->mLast.empty());
    EXPECT_TRUE(rigs.mLayer->TakeRenderTargetFailed());
    EXPECT_FALSE(rigs.mLayer->TakeRenderTargetFailed());

    MinimisedOwner owner;
    owner.mMinimized = true;
    // A second layer set up from the rig's display with an owner that claims to be minimised;
    // PreDraw refuses while it is, and the owner is asked again on each call.
    D3DInterface minimised(owner, [](const platform::Window*, int w, int h)
                           { return platform::CreateSoftwareDevice3D(w, h, 0); });
    ASSERT_TRUE(minimised.InitFromDDInterface(rigs.m3D.mDisplay));
    EXPECT_FALSE(minimised.PreDraw());
    owner.mMinimized = false;
    EXPECT_TRUE(minimised.PreDraw());
}

// Piece sizes, from the device's limits.
struct PieceCase
{
    const char* name;
    TextureLimits limits;
    int width;
    int height;
    int pieceWidth;
    int pieceHeight;
    int columns;
    int rows;
    int lastWidth; // the last piece (the grid's corner)
    int lastHeight;
};

class TexturePiecesTest : public testing::TestWithParam<PieceCase>
{
};

TEST_P(TexturePiecesTest, SplitsTheImageIntoPieces)
{
    // Each case gives the expected piece size and grid, e.g. Svga: 800 = 3 × 256 + 32 across and
    // 600 = 9 × 64 + 24 down, and its corner piece is 32 by 32, holding 24 rows in 32.
    const PieceCase& c = GetParam();
    MemoryImage image(nullptr);
    image.Create(c.width, c.height);
    TextureData data;
    data.CreateTextureDimensions(&image, c.limits);
    EXPECT_EQ(data.mPieceWidth, c.pieceWidth);
    EXPECT_EQ(data.mPieceHeight, c.pieceHeight);
    EXPECT_EQ(data.mColumns, c.columns);
    EXPECT_EQ(data.mRows, c.rows);
    // mPieces ends with the piece at the grid's last column and row.
    EXPECT_EQ(data.mPieces.back().mWidth, c.lastWidth);
    EXPECT_EQ(data.mPieces.back().mHeight, c.lastHeight);
    // mUnitsAcross is the image width in piece widths, e.g. 800 / 256 = 3.125 for Svga.
    EXPECT_FLOAT_EQ(data.mUnitsAcross, float(c.width) / float(c.pieceWidth));
}

// kAspect8 and kRenderer differ only in their last value; kSmall lowers the two 1024s to 256.
const TextureLimits kAspect8{1, 1, 1024, 1024, 8};
const TextureLimits kRenderer{1, 1, 1024, 1024, 65536};
const TextureLimits kSmall{1, 1, 256, 256, 65536};

INSTANTIATE_TEST_SUITE_P(
    Limits, TexturePiecesTest,
    testing::Values(
        PieceCase{"Screen", kAspect8, 1024, 768, 1024, 512, 1, 2, 1024, 256},
        PieceCase{"Svga", kAspect8, 800, 600, 256, 64, 4, 10, 32, 32},
        PieceCase{"Hundred", kAspect8, 100, 100, 128, 128, 1, 1, 128, 128},
        PieceCase{"OnePixel", kRenderer, 1, 1, 1, 1, 1, 1, 1, 1},
        PieceCase{"WideStrip", kRenderer, 257, 3, 256, 4, 2, 1, 1, 4},
        PieceCase{"BeyondTheLargestTexture", kSmall, 1000, 300, 256, 256, 4, 2, 256, 64},
        PieceCase{"DeviceWithoutLimits", TextureLimits{}, 100, 30, 64, 64, 2, 1, 64, 64}),
    displaytest::CaseName());

TEST(TexturePiecesTest, SizeTableWastesAtMostSixtyFourTexels)
{
    // Each pair is an extent used for both sides and the width expected back, e.g. 129 takes 128
    // rather than 256, and 600 takes 64.
    const std::pair<int, int> samples[] = {{100, 128}, {129, 128}, {200, 256},  {300, 256},
                                           {480, 512}, {600, 64},  {640, 512},  {700, 128},
                                           {768, 512}, {800, 256}, {1000, 1024}};
    for (const auto& [extent, size] : samples)
    {
        int width = extent;
        int height = extent;
        // Width and height are passed by reference and overwritten with the chosen size.
        Dudi::GetBestTextureDimensions(width, height, false, 0, kRenderer);
        EXPECT_EQ(width, size) << extent;
    }
}

// Every size draws through its pieces as the software path draws it, and reads back.
struct UploadCase
{
    const char* name;
    int width;
    int height;
    // Largest texture side the device reports, passed on through Rigs3D::mMaxTexture.
    int maxTexture;
    bool opaque;
};

class TextureUploadTest : public testing::TestWithParam<UploadCase>
{
};

TEST_P(TextureUploadTest, PiecesHoldTheImageAndReadBack)
{
    const UploadCase& c = GetParam();
    Rigs3D rigs;
    rigs.mMaxTexture = c.maxTexture;
    rigs.m3D.mDisplay.mIs3D = true;
    // The new limit reaches only a device made after it is set, so the display is set up again.
    ASSERT_EQ(rigs.m3D.InitWindowed(), Dudi::RESULT_OK);
    MemoryImage* picture = rigs.Picture(&rigs.m3D.mImages, c.width, c.height, c.opaque);
    // A copy of the picture's words, kept for the comparisons after mBits is dropped.
    const std::vector<uint32_t> original(picture->GetBits(),
                                         picture->GetBits() + picture->PixelCount());
    // Narrow pictures are moved right: 2 - width / 2 gives x 2 for a one-pixel picture and 0 from
    // width 4 on.
    const int left = std::max(0, 2 - c.width / 2);
    rigs.Screen3D().FillRect(kWhole, Color(0, 0, 0), 0);
    rigs.Screen3D().Blt(picture, left, 1, Rect(0, 0, c.width, c.height), Color(255, 255, 255), 0);
    const std::vector<uint32_t> drawn = rigs.Pixels3D();
    ASSERT_NE(picture->mD3DData, nullptr);
    // Every uploaded texture keeps within the device's limit, so pictures larger than it must have
    // been split.
    for (const auto& [w, h] : rigs.mDevice->mTextureSizes)
    {
        EXPECT_LE(w, c.maxTexture);
        EXPECT_LE(h, c.maxTexture);
    }
    // The opaque pixels on screen, as far as the screen shows the picture.
    for (int y = 0; y < std::min(c.height, kHeight - 1); ++y)
        for (int x = 0; x < std::min(c.width, kWidth - left); ++x)
        {
            const uint32_t pixel = original[size_t(y) * size_t(c.width) + size_t(x)];
            // Only fully opaque source pixels are compared, within what the 64 by 48 screen shows
            // with the picture one row down and left pixels right.
            if (pixel >> 24 != 0xFF)
                continue;
            const uint32_t shown = drawn[size_t(y + 1) * kWidth + size_t(x + left)];
            // Opaque pictures keep 5, 6 and 5 bits of red, green and blue, so only those bits
            // (0xF8FCF8) are compared.
            const uint32_t mask = c.opaque ? 0xF8FCF8 : 0xFFFFFF;
            ASSERT_EQ(shown & mask, pixel & mask) << x << "," << y;
        }

    // Read back from the textures once the words are gone.
    picture->mBits.reset();
    picture->mBitsChanged = false;
    // With mBits dropped RecoverBits has nowhere to write and returns false; given a buffer one
    // word longer than the pixel count, it fills it from the textures.
    ASSERT_TRUE(rigs.mLayer->RecoverBits(picture) == false) << "no words to fill";
    picture->mBits.reset(new uint32_t[picture->PixelCount() + 1]);
    ASSERT_TRUE(rigs.mLayer->RecoverBits(picture));
    for (size_t i = 0; i < original.size(); ++i)
    {
        // Opaque pictures read back with alpha 0xFF and the low bits of each channel cleared; the
        // others read back word for word.
        const uint32_t expected = c.opaque ? 0xFF000000 | (original[i] & 0xF8FCF8) : original[i];
        ASSERT_EQ(picture->mBits[i], expected) << i;
    }
}

// A limit of 64 splits the 257-wide strip and the 300 by 90 picture into several pieces each.
INSTANTIATE_TEST_SUITE_P(Sizes, TextureUploadTest,
                         testing::Values(UploadCase{"OnePixel", 1, 1, 1024, false},
                                         UploadCase{"WideStripAcrossPieces", 257, 3, 64, false},
                                         UploadCase{"Screen", 1024, 768, 1024, true},
                                         UploadCase{"BeyondTheLargestTexture", 300, 90, 64, false}),
                         displaytest::CaseName());

TEST(TextureUploadTest, FormatFollowsTheImageAndTheDevice)
{
    Rigs3D rigs;
    MemoryImage* opaque = rigs.Picture(&rigs.m3D.mImages, 8, 8, true);
    MemoryImage* translucent = rigs.Picture(&rigs.m3D.mImages, 8, 8, false);
    // An opaque image gets R5G6B5 and one with alpha gets A8R8G8B8, and both join the layer's
    // image set.
    ASSERT_TRUE(rigs.mLayer->CreateImageTexture(opaque));
    ASSERT_TRUE(rigs.mLayer->CreateImageTexture(translucent));
    EXPECT_EQ(opaque->mD3DData->mPixelFormat, Dudi::PIXELFORMAT_R5G6B5);
    EXPECT_EQ(translucent->mD3DData->mPixelFormat, Dudi::PIXELFORMAT_A8R8G8B8);
    EXPECT_EQ(rigs.mLayer->ImageSet().size(), 2u);

    // The flag makes even the opaque image take A8R8G8B8 when its texture is made again.
    opaque->mD3DFlags = Dudi::D3DIMAGEFLAG_USE_A8R8G8B8;
    ASSERT_TRUE(rigs.mLayer->CreateImageTexture(opaque));
    EXPECT_EQ(opaque->mD3DData->mPixelFormat, Dudi::PIXELFORMAT_A8R8G8B8);

    // Without 32-bit textures, images with alpha take 4-bit channels, and read back
    // with their alpha widened.
    rigs.mFormats = platform::TextureFormat::Argb4444;
    rigs.m3D.mDisplay.mIs3D = true;
    // Setting up again makes a device offering only A4R4G4B4, and the layer's images are dropped:
    // the set is empty and mD3DData is null.
    ASSERT_EQ(rigs.m3D.InitWindowed(), Dudi::RESULT_OK);
    EXPECT_TRUE(rigs.mLayer->ImageSet().empty());
    EXPECT_EQ(translucent->mD3DData, nullptr);
    ASSERT_TRUE(rigs.mLayer->CreateImageTexture(translucent));
    EXPECT_EQ(translucent->mD3DData->mPixelFormat, Dudi::PIXELFORMAT_A4R4G4B4);
    const uint32_t before = translucent->GetBits()[8 * 8 - 1];
    ASSERT_TRUE(rigs.mLayer->RecoverBits(translucent));
    // The last pixel lies in the half-transparent quarter: alpha 0x80 comes back as 0x88, its top
    // four bits repeated, and each colour keeps only its top four bits.
    EXPECT_EQ(translucent->mBits[8 * 8 - 1], 0x88000000 | (before & 0xF0F0F0));
    rigs.mLayer->RemoveImage(translucent);
    // RemoveImage clears the image's texture data.
    EXPECT_EQ(translucent->mD3DData, nullptr);
}

} // namespace

namespace
{

struct CoverCase
{
    const char* name;
    int x;
    int y;
    bool stretched;
    // Read only when stretched, and passed to StretchBlt as !filtered.
    bool filtered;
};

class TexturePiecesCoverTest : public testing::TestWithParam<CoverCase>
{
};

// An image of several texture pieces covers its rectangle exactly, no pixel row or column
// lost where pieces meet or where the image meets the clip's edge, drawn plainly or
// stretched at its own size, inside the clip or cut by it.
TEST_P(TexturePiecesCoverTest, FillsEveryPixelOfItsRectangle)
{
    const CoverCase& c = GetParam();
    Rigs3D rigs;
    // Lowers the reported texture limit to 16, below both sides of the 40 by 30 picture.
    rigs.mDevice->mMaxTexture = 16;
    MemoryImage* picture = rigs.Picture(&rigs.m3D.mImages, 40, 30, true);
    // Solid opaque red, so any pixel of the rectangle that is not exactly 0xFF0000 shows a gap or
    // a seam.
    std::fill(picture->GetBits(), picture->GetBits() + 40 * 30, 0xFFFF0000u);
    picture->BitsChanged();
    DDImage& screen = rigs.Screen3D();
    screen.FillRect(kWhole, Color(0, 0, 0), 0);
    if (c.stretched)
        screen.StretchBlt(picture, Rect(c.x, c.y, 40, 30), Rect(0, 0, 40, 30), kWhole,
                          Color(255, 255, 255), 0, !c.filtered);
    else
        screen.Blt(picture, c.x, c.y, Rect(0, 0, 40, 30), Color(255, 255, 255), 0);
    const std::vector<uint32_t> pixels = rigs.Pixels3D();
    // The expected red area is the picture's rectangle cut to the surface, e.g. at -3, 25 it
    // covers x 0 to 36 and y 25 to 47.
    const Rect covered = kWhole.Intersection(Rect(c.x, c.y, 40, 30));
    int wrong = 0;
    std::string first;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const bool red = (pixels[size_t(y * kWidth + x)] & 0xFFFFFF) == 0xFF0000u;
            const bool inside = x >= covered.mX && x < covered.mX + covered.mWidth &&
                                y >= covered.mY && y < covered.mY + covered.mHeight;
            // A pixel is wrong if it is red outside the area or not red inside it; only the first
            // wrong one is described.
            if (red != inside && wrong++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    EXPECT_EQ(wrong, 0) << "first at " << first;
}

// CutOnTheRight at 30, -4 reaches past x 63 and above y 0, so the clip cuts two sides.
INSTANTIATE_TEST_SUITE_P(Places, TexturePiecesCoverTest,
                         testing::Values(CoverCase{"Inside", 5, 5, false, false},
                                         CoverCase{"AtTheClipCorner", 0, 0, false, false},
                                         CoverCase{"StretchedAtTheClipCorner", 0, 0, true, false},
                                         CoverCase{"FilteredAtTheClipCorner", 0, 0, true, true},
                                         CoverCase{"FilteredInside", 7, 3, true, true},
                                         CoverCase{"FilteredCutByTheClip", -3, 25, true, true},
                                         CoverCase{"CutOnTheRight", 30, -4, true, false}),
                         displaytest::CaseName());

} // namespace
