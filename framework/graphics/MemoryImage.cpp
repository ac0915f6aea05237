// Memory images: construction and registration, the pixel forms and their restoring,
// the transparency flags and palettising.
#include "graphics/MemoryImage.h"

#include "graphics/NativeDisplay.h"

#include <algorithm>
#include <cstring>

namespace Dudi
{
namespace
{

// Returns null for a null source; otherwise it copies exactly count elements, so the caller must
// pass the source's true length.
template <typename T>
std::unique_ptr<T[]> CopyArray(const std::unique_ptr<T[]>& source, size_t count)
{
    if (!source)
        return nullptr;
    std::unique_ptr<T[]> copy(new T[count]);
    std::copy(source.get(), source.get() + count, copy.get());
    return copy;
}

// One channel of a premultiplied native word back as an 8-bit value; the bits a narrow
// native channel lost come back as zeros.
uint32_t FromNative(uint32_t word, uint32_t alphaPlusOne, uint32_t mask, int bits, int shift)
{
    // Un-premultiplies one channel. For an 8-bit red channel (mask 0xFF0000, shift 16), a
    // premultiplied value of 0x40 at alpha 127 gives (0x400000 << 8) / 128 = 0x800000, which ends
    // as 0x80.
    return ((((word & mask) << 8) / alphaPlusOne) & mask) << 8 >> (shift + bits);
}

} // namespace

// Uses the process-wide host, if there is one.
MemoryImage::MemoryImage() : MemoryImage(gImageHost) {}

MemoryImage::MemoryImage(ImageHost* app) : mApp(app)
{
    if (mApp)
        mApp->RegisterImage(this);
}

MemoryImage::MemoryImage(const MemoryImage& other)
    : Image(other), mBitsChangedCount(other.mBitsChangedCount), mD3DFlags(other.mD3DFlags),
      mForcedMode(other.mForcedMode), mHasTrans(other.mHasTrans), mHasAlpha(other.mHasAlpha),
      mIsVolatile(other.mIsVolatile), mPurgeBits(other.mPurgeBits), mWantPal(other.mWantPal),
      mBitsChanged(other.mBitsChanged), mApp(other.mApp)
{
    // A source whose pixels are only in its native cache or texture lends us restored
    // words and drops them again, so that its own form does not change.
    MemoryImage& source = const_cast<MemoryImage&>(other);
    // With neither words nor palette, the pixels are only in the native cache or the 3-D side.
    const bool lendWords = !other.mBits && !other.mColorTable;
    if (lendWords)
        source.GetBits();

    const size_t count = PixelCount();
    // count + 1 carries the guard word along.
    mBits = CopyArray(other.mBits, count + 1);
    mColorTable = CopyArray(other.mColorTable, 256);
    mColorIndices = CopyArray(other.mColorIndices, count);
    // The native alpha data holds one word per palette entry when paletted and one per pixel
    // otherwise.
    mNativeAlphaData = CopyArray(other.mNativeAlphaData, other.mColorTable ? 256 : count);
    mRLAlphaData = CopyArray(other.mRLAlphaData, count);
    mRLAdditiveData = CopyArray(other.mRLAdditiveData, count);

    if (lendWords)
        source.mBits.reset();
    if (mApp)
        mApp->RegisterImage(this);
}

MemoryImage::~MemoryImage()
{
    if (mApp)
        mApp->UnregisterImage(this);
}

// Leaves the pixels uninitialised; every caller fills them.
void MemoryImage::AllocateBits()
{
    const size_t count = PixelCount();
    mBits.reset(new uint32_t[count + 1]);
    mBits[count] = kGuardWord;
}

// Marks the transparency flags stale for CommitBits and drops the data derived from the old
// pixels.
void MemoryImage::BitsChanged()
{
    ++mBitsChangedCount;
    mBitsChanged = true;
    mNativeAlphaData.reset();
    mRLAlphaData.reset();
    mRLAdditiveData.reset();
}

// Recomputes the flags only after a change, and never once SetImageMode has fixed them. For
// example, alphas {255, 0, 128} set the transparency flag at the second word and the alpha flag at
// the third, where the scan stops.
void MemoryImage::CommitBits()
{
    if (!mBitsChanged || mForcedMode)
        return;
    mHasAlpha = false;
    const uint32_t* words = mBits ? mBits.get() : mColorTable.get();
    const size_t count = mBits ? PixelCount() : 256;
    if (words)
    {
        mHasTrans = false;
        for (size_t i = 0; i < count && !(mHasTrans && mHasAlpha); ++i)
        {
            const uint32_t alpha = words[i] >> 24;
            if (alpha == 0)
                mHasTrans = true;
            else if (alpha != 255)
                mHasAlpha = true;
        }
    }
    else
    {
        // With no pixel form to read, the image is taken to have transparency.
        mHasTrans = true;
    }
    mBitsChanged = false;
}

void MemoryImage::SetImageMode(bool hasTrans, bool hasAlpha)
{
    mForcedMode = true;
    mHasTrans = hasTrans;
    mHasAlpha = hasAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile)
{
    mIsVolatile = isVolatile;
}

// Restores ARGB words from the palette, which it gives up, then from the native cache, which it
// keeps, then from the host's textures. If none of these applies, the words are zeros.
uint32_t* MemoryImage::GetBits()
{
    if (mBits)
        return mBits.get();

    AllocateBits();
    const size_t count = PixelCount();
    uint32_t* words = mBits.get();
    const NativeDisplay* display = mApp ? mApp->GetNativeDisplay() : nullptr;
    if (mColorTable)
    {
        for (size_t i = 0; i < count; ++i)
            words[i] = mColorTable[mColorIndices[i]];
        mColorIndices.reset();
        mColorTable.reset();
        mNativeAlphaData.reset();
    }
    else if (mNativeAlphaData && display)
    {
        const NativeDisplay& d = *display;
        for (size_t i = 0; i < count; ++i)
        {
            const uint32_t native = mNativeAlphaData[i];
            const uint32_t alpha = native >> 24;
            words[i] =
                (alpha << 24) |
                (FromNative(native, alpha + 1, d.mRedMask, d.mRedBits, d.mRedShift) << 16) |
                (FromNative(native, alpha + 1, d.mGreenMask, d.mGreenBits, d.mGreenShift) << 8) |
                FromNative(native, alpha + 1, d.mBlueMask, d.mBlueBits, d.mBlueShift);
        }
    }
    else if (!(mD3DData && mApp && mApp->RecoverBits(this)))
    {
        std::fill(words, words + count, 0u);
    }
    return words;
}

void MemoryImage::SetBits(const uint32_t* bits, int width, int height, bool commitBits)
{
    // Passing the image's own buffer, or an invalid size, changes nothing.
    if (bits == mBits.get() || !IsValidSize(width, height))
        return;
    mColorTable.reset();
    mColorIndices.reset();
    // Words are reallocated only when the size changes or there are none.
    if (width != mWidth || height != mHeight || !mBits)
    {
        mWidth = width;
        mHeight = height;
        AllocateBits();
    }
    std::copy(bits, bits + PixelCount(), mBits.get());
    mBits[PixelCount()] = kGuardWord;
    BitsChanged();
    if (commitBits)
        CommitBits();
}

// Sets the size without allocating; the pixels appear on the next GetBits.
void MemoryImage::Create(int width, int height)
{
    if (!IsValidSize(width, height))
        return;
    // The palette goes too: its index array has the old size.
    mBits.reset();
    mColorTable.reset();
    mColorIndices.reset();
    mHasTrans = true;
    mHasAlpha = true;
    mWidth = width;
    mHeight = height;
    BitsChanged();
}

void MemoryImage::Clear()
{
    // GetBits gives the image ARGB words first, so a paletted image loses its palette here.
    uint32_t* words = GetBits();
    std::fill(words, words + PixelCount(), 0u);
    BitsChanged();
}

bool MemoryImage::Palletize()
{
    // The flags are committed from the truecolour pixels before they are dropped.
    CommitBits();
    if (mColorTable)
        return true;
    const uint32_t* words = GetBits();
    std::unique_ptr<uint8_t[]> indices(new uint8_t[PixelCount()]);
    // Unused entries repeat the first colour, so that the flags computed from the
    // palette describe only colours the image has.
    std::unique_ptr<uint32_t[]> palette(new uint32_t[256]);
    std::fill(palette.get(), palette.get() + 256, PixelCount() > 0 ? words[0] : 0u);
    // On failure the image keeps its words and only mWantPal records the refusal.
    if (!BuildPalette(words, indices.get(), mWidth, mHeight, palette.get()))
    {
        mWantPal = false;
        return false;
    }
    mColorIndices = std::move(indices);
    mColorTable = std::move(palette);
    mBits.reset();
    mNativeAlphaData.reset();
    mWantPal = true;
    return true;
}

// Indexes up to 256 distinct colours, kept in first-seen order in the palette and in value order
// for binary search. For {5, 3, 5} this gives palette {5, 3} and indices {0, 1, 0}.
bool BuildPalette(const uint32_t* bits, uint8_t* indices, int width, int height, uint32_t* palette)
{
    const size_t count = size_t(width) * size_t(height);
    if (count == 0)
        return true;
    // The distinct colours found so far, in ascending order, with their palette indices.
    uint32_t sorted[256];
    uint8_t sortedIndex[256];
    int known = 1;
    sorted[0] = bits[0];
    sortedIndex[0] = 0;
    palette[0] = bits[0];
    indices[0] = 0;
    for (size_t i = 1; i < count; ++i)
    {
        const uint32_t color = bits[i];
        int low = 0;
        int high = known - 1;
        int found = -1;
        while (low <= high)
        {
            const int middle = (low + high) / 2;
            if (sorted[middle] == color)
            {
                found = middle;
                break;
            }
            if (sorted[middle] < color)
                low = middle + 1;
            else
                high = middle - 1;
        }
        if (found >= 0)
        {
            indices[i] = sortedIndex[found];
            continue;
        }
        // A 257th distinct colour fails, leaving indices and palette partly written.
        if (known == 256)
            return false;
        // low is the insertion point left by the failed search; both arrays shift up to keep the
        // order.
        std::memmove(sorted + low + 1, sorted + low, size_t(known - low) * sizeof(uint32_t));
        std::memmove(sortedIndex + low + 1, sortedIndex + low, size_t(known - low));
        sorted[low] = color;
        sortedIndex[low] = uint8_t(known);
        palette[known] = color;
        indices[i] = uint8_t(known);
        ++known;
    }
    return true;
}

} // namespace Dudi
