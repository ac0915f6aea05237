// What the drawing-context tests share: destinations of each kind (a memory image, and
// surface images on 32-bit and 16-bit displays) filled with one opaque background, and
// the expected picture of a drawing as a function of the pixel position.
#pragma once

#include "DisplayTestSupport.h"

#include "graphics/Graphics.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace graphicstest
{

enum class Destination
{
    Memory,
    Surface32,
    Surface16,
};

inline std::string DestinationName(const testing::TestParamInfo<Destination>& info)
{
    switch (info.param)
    {
    case Destination::Memory:
        return "Memory";
    case Destination::Surface32:
        return "Surface32";
    default:
        return "Surface16";
    }
}

// A destination image of the kind, width x height of background; surface images live on
// a display of their own layout.
class Canvas
{
public:
    Canvas(Destination kind, int width, int height, uint32_t background)
    {
        if (kind == Destination::Memory)
        {
            mImage = std::make_unique<Dudi::MemoryImage>(&mHost);
        }
        else
        {
            mRig.emplace(displaytest::Desktop(kind == Destination::Surface32
                                                  ? platform::PixelFormat::Xrgb8888()
                                                  : platform::PixelFormat::Rgb565()));
            EXPECT_EQ(mRig->InitWindowed(), Dudi::RESULT_OK);
            auto surfaceImage = std::make_unique<Dudi::DDImage>(&mRig->mDisplay);
            mSurfaceImage = surfaceImage.get();
            mImage = std::move(surfaceImage);
        }
        imagetest::FillWith(*mImage, width, height, background);
        if (mSurfaceImage)
        {
            EXPECT_NE(mSurfaceImage->GetSurface(), nullptr);
        }
        mBackground = Pixels();
    }

    Dudi::MemoryImage& Image() { return *mImage; }
    imagetest::Words Pixels() { return imagetest::Pixels(*mImage); }
    uint32_t At(int x, int y) { return imagetest::PixelAt(*mImage, x, y); }
    // The pixel as the background left it.
    uint32_t BackgroundAt(int x, int y) const
    {
        return mBackground[size_t(y) * size_t(mImage->mWidth) + size_t(x)];
    }
    // Whether (x, y) differs from the background.
    bool Drawn(int x, int y) { return At(x, y) != BackgroundAt(x, y); }
    // Every pixel is drawn exactly where drawn(x, y) says.
    void ExpectDrawnWhere(const std::function<bool(int, int)>& drawn)
    {
        const imagetest::Words now = Pixels();
        int wrong = 0;
        for (int y = 0; y < mImage->mHeight; ++y)
            for (int x = 0; x < mImage->mWidth; ++x)
            {
                const size_t at = size_t(y) * size_t(mImage->mWidth) + size_t(x);
                const bool changed = now[at] != mBackground[at];
                if (changed != drawn(x, y) && ++wrong <= 10)
                    ADD_FAILURE() << "pixel " << x << ", " << y
                                  << (changed ? " drawn" : " not drawn");
            }
        EXPECT_EQ(wrong, 0);
    }

private:
    imagetest::FakeImageHost mHost;
    std::optional<displaytest::DisplayRig> mRig;
    std::unique_ptr<Dudi::MemoryImage> mImage;
    Dudi::DDImage* mSurfaceImage = nullptr;
    imagetest::Words mBackground;
};

// The same colour but for the last bit of a channel: opaque pixels blended over a memory
// image come out one lower in some channels (a channel c of the source gives c x 255 / 256).
inline testing::AssertionResult Close(uint32_t actual, uint32_t wanted)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int(actual >> shift & 0xFF);
        const int w = int(wanted >> shift & 0xFF);
        if (a - w > 1 || w - a > 1)
            return testing::AssertionFailure()
                   << std::hex << actual << " where " << wanted << " was wanted";
    }
    return testing::AssertionSuccess();
}

inline bool Inside(int x, int y, const Dudi::Rect& r)
{
    return x >= r.mX && y >= r.mY && int64_t(x) < int64_t(r.mX) + r.mWidth &&
           int64_t(y) < int64_t(r.mY) + r.mHeight;
}

} // namespace graphicstest
