// The rows of an image being decoded, gathered as the decoder hands them out in storage
// that grows with them (doubling, never past the rows the header claims): a file that
// claims a huge image but holds little data costs only what it held.
#pragma once

#include "ImageLib.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace Dudi::ImageLib
{

class ImageRows
{
public:
    // The caller has checked that width × rows stays within kMaxPixels.
    ImageRows(size_t width, size_t rows) : mWidth(width), mRows(rows) {}

    // Room for the next row's width pixels, which the caller fills; null once every
    // row was given, or when memory runs out.
    uint32_t* Next()
    {
        if (mFilled == mCapacity)
        {
            const size_t grown = std::min(mRows, std::max<size_t>(2 * mCapacity, 16));
            if (grown == mCapacity)
                return nullptr;
            std::unique_ptr<uint32_t[]> bigger(new (std::nothrow) uint32_t[grown * mWidth]);
            if (!bigger)
                return nullptr;
            std::copy(mPixels.get(), mPixels.get() + mFilled * mWidth, bigger.get());
            mPixels = std::move(bigger);
            mCapacity = grown;
        }
        return &mPixels[mFilled++ * mWidth];
    }

    size_t Filled() const { return mFilled; }
    const uint32_t* Row(size_t index) const { return &mPixels[index * mWidth]; }

    // The rows as an image of width × height pixels, once all of them have come.
    std::unique_ptr<Image> TakeImage(int32_t width, int32_t height)
    {
        if (mFilled != mRows || size_t(width) != mWidth || size_t(height) != mRows)
            return nullptr;
        auto image = std::make_unique<Image>();
        image->mBits = mPixels.release();
        image->mWidth = width;
        image->mHeight = height;
        return image;
    }

private:
    size_t mWidth;
    size_t mRows;
    size_t mCapacity = 0;
    size_t mFilled = 0;
    std::unique_ptr<uint32_t[]> mPixels;
};

} // namespace Dudi::ImageLib
