// Memory images: the drawing caches (native premultiplied pixels and the two run-length
// maps), purging the ARGB copy, and dropping and rebuilding caches around display changes.
#include "graphics/MemoryImage.h"

#include "graphics/NativeDisplay.h"

#include <algorithm>

namespace Dudi
{
namespace
{

// Builds one byte per pixel: the number of pixels from it to the end of its run of equal
// classes within the row, itself included, capped at 255.
template <typename ClassOf>
std::unique_ptr<uint8_t[]> BuildRunLengths(int width, int height, ClassOf classOf)
{
    std::unique_ptr<uint8_t[]> runs(new uint8_t[size_t(width) * size_t(height)]);
    for (int y = 0; y < height; ++y)
    {
        const size_t rowStart = size_t(y) * size_t(width);
        int length = 0;
        int runClass = -1;
        for (int x = width - 1; x >= 0; --x)
        {
            const int pixelClass = classOf(rowStart + size_t(x));
            length = pixelClass == runClass ? length + 1 : 1;
            runClass = pixelClass;
            runs[rowStart + size_t(x)] = uint8_t(std::min(length, 255));
        }
    }
    return runs;
}

int AlphaClass(uint32_t word)
{
    const uint32_t alpha = word >> 24;
    return alpha == 0 ? 0 : alpha == 255 ? 1 : 2;
}

// The word premultiplied by its alpha (alpha + 1, so opaque colours keep their value) and
// reduced to the display's channel layout, with the alpha kept in the top byte.
uint32_t ToNative(uint32_t word, const NativeDisplay& display)
{
    const uint32_t alphaPlusOne = (word >> 24) + 1;
    const uint32_t blue =
        ((((word & 0xFF) * alphaPlusOne) >> 8) >> (8 - display.mBlueBits) << display.mBlueShift) &
        display.mBlueMask;
    const uint32_t red = ((((word & 0xFF0000) * alphaPlusOne) >> 8) >> (24 - display.mRedBits)
                                                                           << display.mRedShift) &
                         display.mRedMask;
    const uint32_t green = ((((word & 0xFF00) * alphaPlusOne) >> 8) >> (16 - display.mGreenBits)
                                                                           << display.mGreenShift) &
                           display.mGreenMask;
    return red | green | blue | (word & 0xFF000000);
}

} // namespace

uint32_t* MemoryImage::GetNativeAlphaData(const NativeDisplay* display)
{
    if (mNativeAlphaData)
        return mNativeAlphaData.get();
    if (!display)
        return nullptr;
    CommitBits();
    // A surface image whose surface must not be locked has no pixels to give.
    const uint32_t* words = mColorTable ? mColorTable.get() : GetBits();
    if (!words)
        return nullptr;
    const size_t count = mColorTable ? 256 : PixelCount();
    mNativeAlphaData.reset(new uint32_t[count]);
    for (size_t i = 0; i < count; ++i)
        mNativeAlphaData[i] = ToNative(words[i], *display);
    return mNativeAlphaData.get();
}

uint8_t* MemoryImage::GetRLAlphaData()
{
    CommitBits();
    if (mRLAlphaData)
        return mRLAlphaData.get();
    if (mColorTable)
    {
        const uint32_t* palette = mColorTable.get();
        const uint8_t* indices = mColorIndices.get();
        mRLAlphaData = BuildRunLengths(mWidth, mHeight,
                                       [palette, indices](size_t i)
                                       { return AlphaClass(palette[indices[i]]); });
    }
    else
    {
        const uint32_t* words = mNativeAlphaData ? mNativeAlphaData.get() : GetBits();
        if (!words)
            return nullptr;
        mRLAlphaData =
            BuildRunLengths(mWidth, mHeight, [words](size_t i) { return AlphaClass(words[i]); });
    }
    return mRLAlphaData.get();
}

uint8_t* MemoryImage::GetRLAdditiveData(const NativeDisplay* display)
{
    if (mRLAdditiveData)
        return mRLAdditiveData.get();
    const uint32_t* native = GetNativeAlphaData(display);
    if (!native)
        return nullptr;
    // Black after premultiplying adds nothing, so additive blits skip those runs.
    if (mColorTable)
    {
        const uint8_t* indices = mColorIndices.get();
        mRLAdditiveData = BuildRunLengths(mWidth, mHeight,
                                          [native, indices](size_t i)
                                          { return (native[indices[i]] & 0xFFFFFF) != 0; });
    }
    else
    {
        mRLAdditiveData = BuildRunLengths(
            mWidth, mHeight, [native](size_t i) { return (native[i] & 0xFFFFFF) != 0; });
    }
    return mRLAdditiveData.get();
}

void MemoryImage::PurgeBits()
{
    mPurgeBits = true;
    if (mApp && mApp->IsHardware3D())
    {
        // The texture holds the pixels once it exists.
        if (mD3DData)
        {
            mBits.reset();
            mColorIndices.reset();
            mColorTable.reset();
        }
        return;
    }
    if (!mBits && !mColorIndices)
        return;
    // Without a display there is no native layout to keep the pixels in.
    const NativeDisplay* display = mApp ? mApp->GetNativeDisplay() : nullptr;
    if (!display)
        return;
    GetNativeAlphaData(display);
    mBits.reset();
}

void MemoryImage::DeleteSWBuffers()
{
    if (!mBits && !mColorIndices)
        GetBits();
    mNativeAlphaData.reset();
    mRLAlphaData.reset();
    mRLAdditiveData.reset();
}

void MemoryImage::DeleteNativeData()
{
    if (!mBits && !mColorIndices)
        GetBits();
    mNativeAlphaData.reset();
    mRLAdditiveData.reset();
}

void MemoryImage::Delete3DBuffers()
{
    if (mApp)
        mApp->ReleaseImage3D(this);
}

void MemoryImage::DeleteExtraBuffers()
{
    DeleteSWBuffers();
    Delete3DBuffers();
}

void MemoryImage::ReInit()
{
    if (mWantPal)
        Palletize();
    if (mPurgeBits)
        PurgeBits();
}

} // namespace Dudi
