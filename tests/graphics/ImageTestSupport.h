// What the image tests share: a scripted image host, display layouts, and helpers
// that build small images from word lists and read them back.
#pragma once

#include "graphics/ImageHost.h"
#include "graphics/MemoryImage.h"
#include "graphics/NativeDisplay.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace imagetest
{

using Words = std::vector<uint32_t>;

// Stands in for the application: keeps the set of live images and answers for the
// display and the 3-D side as the test scripts it.
class FakeImageHost : public Dudi::ImageHost
{
public:
    void RegisterImage(Dudi::MemoryImage* image) override { mImages.insert(image); }
    void UnregisterImage(Dudi::MemoryImage* image) override { mImages.erase(image); }
    void ReleaseImage3D(Dudi::MemoryImage* image) override { mReleased3D.push_back(image); }
    bool IsHardware3D() const override { return mIs3D; }
    const Dudi::NativeDisplay* GetNativeDisplay() override { return mDisplay; }
    Dudi::DDInterface* GetDDInterface() override { return mDDInterface; }
    bool RecoverBits(Dudi::MemoryImage* image) override
    {
        ++mRecoverCalls;
        return mRecover && mRecover(image);
    }
    void RequestSharedImagePurge() override { ++mPurgeRequests; }

    std::set<Dudi::MemoryImage*> mImages;
    std::vector<Dudi::MemoryImage*> mReleased3D;
    bool mIs3D = false;
    const Dudi::NativeDisplay* mDisplay = nullptr;
    Dudi::DDInterface* mDDInterface = nullptr;
    std::function<bool(Dudi::MemoryImage*)> mRecover;
    int mRecoverCalls = 0;
    int mPurgeRequests = 0;
};

inline Dudi::NativeDisplay LayoutXrgb8888()
{
    Dudi::NativeDisplay display;
    display.mRGBBits = 32;
    display.mRedMask = 0xFF0000;
    display.mGreenMask = 0xFF00;
    display.mBlueMask = 0xFF;
    display.mRedBits = display.mGreenBits = display.mBlueBits = 8;
    display.mRedShift = 16;
    display.mGreenShift = 8;
    display.mBlueShift = 0;
    return display;
}

inline Dudi::NativeDisplay LayoutRgb565()
{
    Dudi::NativeDisplay display;
    display.mRGBBits = 16;
    display.mRedMask = 0xF800;
    display.mGreenMask = 0x07E0;
    display.mBlueMask = 0x001F;
    display.mRedBits = 5;
    display.mGreenBits = 6;
    display.mBlueBits = 5;
    display.mRedShift = 11;
    display.mGreenShift = 5;
    display.mBlueShift = 0;
    return display;
}

// Sets the image to width x height words (row after row), committing the flags.
inline void Fill(Dudi::MemoryImage& image, int width, const Words& words)
{
    image.SetBits(words.data(), width, int(words.size()) / width, true);
}

inline void FillWith(Dudi::MemoryImage& image, int width, int height, uint32_t word)
{
    Fill(image, width, Words(size_t(width) * size_t(height), word));
}

// The pixels as the image gives them out, without the guard word.
inline Words Pixels(Dudi::MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    return Words(bits, bits + image.PixelCount());
}

inline uint32_t PixelAt(Dudi::MemoryImage& image, int x, int y)
{
    return image.GetBits()[size_t(y) * size_t(image.mWidth) + size_t(x)];
}

// Checks every pixel against expected(x, y), naming the pixels that differ.
template <typename Expected>
void ExpectEachPixel(Dudi::MemoryImage& image, Expected expected)
{
    for (int y = 0; y < image.mHeight; ++y)
        for (int x = 0; x < image.mWidth; ++x)
            EXPECT_EQ(PixelAt(image, x, y), expected(x, y)) << "at " << x << ", " << y;
}

// count words whose neighbours differ, every third one half transparent.
inline Words Pattern(uint32_t count)
{
    Words words;
    for (uint32_t i = 0; i < count; ++i)
        words.push_back(((i % 3 == 0 ? 0x80u : 0xFFu) << 24) | ((i * 0x030507u) & 0xFFFFFFu));
    return words;
}

// A digest of the words (FNV-1a over their bytes, low byte first), to pin larger drawings.
inline uint64_t Digest(const std::vector<uint32_t>& words)
{
    uint64_t hash = 0xCBF29CE484222325u;
    for (uint32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            hash = (hash ^ ((word >> shift) & 0xFF)) * 0x100000001B3u;
    return hash;
}

// Compares a drawing made with a clip rectangle (clipped) with the same drawing made
// without (whole), both on images `width` pixels wide of one background word: outside the
// clip nothing may have changed and, when sameInside, inside every pixel must be what the
// whole drawing gave. Returns how many pixels inside the clip were drawn.
inline int ExpectDrawnOnlyInside(const Words& clipped, const Words& whole, int width,
                                 const Dudi::Rect& clip, uint32_t background, bool sameInside)
{
    int drawnInside = 0;
    for (size_t at = 0; at < clipped.size(); ++at)
    {
        const int x = int(at % size_t(width));
        const int y = int(at / size_t(width));
        const bool inside =
            x >= clip.mX && x < clip.mX + clip.mWidth && y >= clip.mY && y < clip.mY + clip.mHeight;
        if (!inside)
        {
            EXPECT_EQ(clipped[at], background) << "outside the clip at " << x << ", " << y;
        }
        else if (sameInside)
        {
            EXPECT_EQ(clipped[at], whole[at]) << "inside the clip at " << x << ", " << y;
        }
        drawnInside += inside && clipped[at] != background;
    }
    return drawnInside;
}

// The word after the last pixel must survive every operation.
inline ::testing::AssertionResult GuardIntact(const Dudi::MemoryImage& image)
{
    if (!image.mBits)
        return ::testing::AssertionFailure() << "the image has no ARGB words";
    const uint32_t guard = image.mBits[image.PixelCount()];
    if (guard == Dudi::MemoryImage::kGuardWord)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "guard word is " << std::hex << guard;
}

} // namespace imagetest
