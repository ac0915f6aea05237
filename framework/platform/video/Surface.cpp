/*
 * Keeps each surface's pixels in a byte vector of pitch times height, addressed through PixelAt.
 * Lock hands out a pointer into that vector and sets mLocked, which blits, flips, reads and
 * Restore refuse until Unlock. Blt clips the destination to the surface and to the device's clip
 * area, then CopyArea copies raw bytes with nearest-pixel stretching and an optional colour key.
 * Writes that reach the primary (a blit, a flip, or the Unlock of a lock that was not read-only)
 * are passed to the device's ShowScreen. ReadArgb turns any layout into ARGB rows for display.
 */
#include "Surface.h"

#include "Clipper.h"
#include "DisplayDevice.h"
#include "SurfaceDesc.h"

#include <algorithm>
#include <cstring>

namespace platform
{

namespace
{
// What a new or restored surface holds: nothing anyone may rely on, and not black.
constexpr uint8_t kScrambleByte = 0xCD;

// Reads a pixel of one to four bytes as an integer. memcpy avoids unaligned loads, and three-byte
// pixels are assembled with the lowest byte first. Any width other than 1 to 3 reads four bytes.
uint32_t LoadPixel(const uint8_t* at, int bytes)
{
    switch (bytes)
    {
    case 1:
        return at[0];
    case 2:
    {
        uint16_t value;
        std::memcpy(&value, at, 2);
        return value;
    }
    case 3:
        return at[0] | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16);
    default:
    {
        uint32_t value;
        std::memcpy(&value, at, 4);
        return value;
    }
    }
}

// The mirror of LoadPixel: it keeps only the low bytes of value, laid out in the same order.
void StorePixel(uint8_t* at, int bytes, uint32_t value)
{
    switch (bytes)
    {
    case 1:
        at[0] = uint8_t(value);
        break;
    case 2:
    {
        const uint16_t narrow = uint16_t(value);
        std::memcpy(at, &narrow, 2);
        break;
    }
    case 3:
        at[0] = uint8_t(value);
        at[1] = uint8_t(value >> 8);
        at[2] = uint8_t(value >> 16);
        break;
    default:
        std::memcpy(at, &value, 4);
        break;
    }
}

// The bits a colour key compares: the colour channels, or the whole pixel for a
// layout without masks. Unused bits (the X of XRGB) never decide.
uint32_t KeyMask(const PixelFormat& format)
{
    // For Xrgb8888 this gives 0xFFFFFF, so the unused top byte never takes part in the comparison.
    const uint32_t channels =
        format.redMask | format.greenMask | format.blueMask | format.alphaMask;
    if (channels)
        return channels;
    // A maskless 8-bit layout gives 0xFF. Depths of 32 and more are handled on their own because
    // 1u << 32 is undefined.
    return format.bitCount >= 32 ? ~0u : (1u << format.bitCount) - 1;
}

// Pixel to ARGB with the masks taken apart once per call, not once per pixel.
class ArgbReader
{
public:
    explicit ArgbReader(const PixelFormat& format) : mAlpha(format.alphaMask)
    {
        // Slot 0 is alpha and slots 1 to 3 are red, green and blue, so the shift 24 - 8c puts them
        // at bits 24, 16, 8 and 0.
        const uint32_t masks[4] = {format.alphaMask, format.redMask, format.greenMask,
                                   format.blueMask};
        for (int c = 0; c < 4; ++c)
        {
            mMask[c] = masks[c];
            mShift[c] = PixelFormat::MaskShift(masks[c]);
            mBits[c] = PixelFormat::MaskBits(masks[c]);
        }
    }

    uint32_t operator()(uint32_t pixel) const
    {
        // Without an alpha mask the result starts opaque. An empty mask has zero bits and widens
        // to 0, so it adds nothing. For example, Rgb565 pixel 0xF800 has red 31 in 5 bits, which
        // widens to 255 and gives 0xFFFF0000.
        uint32_t argb = mAlpha ? 0 : 0xFF000000u;
        for (int c = 0; c < 4; ++c)
            argb |= PixelFormat::Widen((pixel & mMask[c]) >> mShift[c], mBits[c]) << (24 - 8 * c);
        return argb;
    }

private:
    uint32_t mAlpha;
    uint32_t mMask[4];
    int mShift[4];
    int mBits[4];
};

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// The 32-bit layouts the screen uses convert a row at a time, which the compiler turns
// into vector code; any other layout goes pixel by pixel.
void ReadRow(const uint8_t* row, const PixelFormat& format, const ArgbReader& toArgb,
             uint32_t* out, int count)
{
    // This layout already is ARGB and is copied as it is. The Xrgb8888 case below forces the alpha
    // byte to 0xFF.
    constexpr PixelFormat kArgb8888{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
    if (format == kArgb8888)
    {
        std::memcpy(out, row, size_t(count) * 4);
        return;
    }
    if (format == PixelFormat::Xrgb8888())
    {
        for (int i = 0; i < count; ++i)
        {
            uint32_t pixel;
            std::memcpy(&pixel, row + size_t(i) * 4, 4);
            out[i] = pixel | kOpaqueBlack;
        }
        return;
    }
    const int bytes = format.BytesPerPixel();
    for (int i = 0; i < count; ++i)
        out[i] = toArgb(LoadPixel(row + size_t(i) * size_t(bytes), bytes));
}
} // namespace

Surface::Surface(std::shared_ptr<DisplayDevice> device, unsigned caps, int width, int height,
                 int pitch, const PixelFormat& format)
    : mDevice(std::move(device)), mCaps(caps), mWidth(width), mHeight(height), mPitch(pitch),
      mFormat(format), mPixels(size_t(pitch) * size_t(height))
{
    // New pixels get the scramble pattern rather than zeros, so code that reads before writing
    // does not see black.
    Scramble();
}

Surface::~Surface()
{
    // The device is told this surface is going away while mDevice still holds its reference.
    mDevice->Forget(this);
}

const uint8_t* Surface::PixelAt(int x, int y) const
{
    // For example, pitch 1280 with 16-bit pixels puts (10, 2) at byte 2 * 1280 + 10 * 2 = 2580.
    return mPixels.data() + size_t(y) * size_t(mPitch) + size_t(x) * mFormat.BytesPerPixel();
}

uint8_t* Surface::PixelAt(int x, int y)
{
    return mPixels.data() + size_t(y) * size_t(mPitch) + size_t(x) * mFormat.BytesPerPixel();
}

void Surface::Scramble()
{
    std::memset(mPixels.data(), kScrambleByte, mPixels.size());
}

HResult Surface::Lock(const Rect* area, unsigned lockFlags, LockedArea& out)
{
    using namespace DisplayResult;
    if (mLost)
        return SurfaceLost;
    if (mLocked)
        return SurfaceBusy;
    const Rect rect = area ? *area : Bounds();
    // A lock area must be non-empty and lie wholly inside the surface; nothing is clipped.
    // out.bits then points at its top-left pixel, with rows pitch bytes apart.
    if (rect.IsEmpty() || !Bounds().Contains(rect))
        return InvalidRect;
    out.bits = PixelAt(rect.x, rect.y);
    out.pitch = mPitch;
    out.width = rect.width;
    out.height = rect.height;
    out.format = mFormat;
    mLocked = true;
    mLockFlags = lockFlags;
    return Ok;
}

HResult Surface::Unlock()
{
    using namespace DisplayResult;
    const bool wasLocked = mLocked;
    // The lock ends even on a lost surface, so a lock taken before the loss does not leave the
    // surface busy after Restore.
    mLocked = false;
    if (mLost)
        return SurfaceLost;
    if (!wasLocked)
        return NotLocked;
    // Only a primary that may have been written is shown; a read-only lock leaves the screen as it
    // was.
    if ((mCaps & SurfaceCaps::Primary) && !(mLockFlags & LockFlags::ReadOnly))
        mDevice->ShowScreen(*this);
    return Ok;
}

HResult Surface::Blt(const Rect* destArea, Surface* source, const Rect* sourceArea,
                     unsigned bltFlags)
{
    using namespace DisplayResult;
    if (!source)
        return InvalidParams;
    if (mLost || source->mLost)
        return SurfaceLost;
    if (mLocked || source->mLocked)
        return SurfaceBusy;
    // The formats must match exactly, because CopyArea copies bytes without converting them.
    if (source->mFormat != mFormat)
        return InvalidPixelFormat;
    const Rect from = sourceArea ? *sourceArea : source->Bounds();
    const Rect to = destArea ? *destArea : Bounds();
    // The source area must fit inside the source, but the destination may reach past this surface
    // and is clipped below.
    if (from.IsEmpty() || to.IsEmpty() || !source->Bounds().Contains(from))
        return InvalidRect;
    const ColorKey* key = nullptr;
    if (bltFlags & BltFlags::KeySource)
    {
        if (!source->mSourceKey)
            return NoColorKey;
        key = &*source->mSourceKey;
    }
    Rect clipped = to.Intersect(Bounds());
    if (const auto clip = mDevice->ClipArea(*this))
        clipped = clipped.Intersect(*clip);
    // When nothing is visible the blit succeeds without copying anything or showing the screen.
    if (clipped.IsEmpty())
        return Ok;
    // CopyArea is given the unclipped destination so the stretch maps onto all of it; the clipped
    // area only chooses which destination pixels get written.
    CopyArea(to, clipped, *source, from, key);
    if (mCaps & SurfaceCaps::Primary)
        mDevice->ShowScreen(*this);
    return Ok;
}

void Surface::CopyArea(const Rect& to, const Rect& clipped, const Surface& source, const Rect& from,
                       const ColorKey* key)
{
    const int bytes = mFormat.BytesPerPixel();
    // A blit within one surface reads from a copy of its source area, so that
    // overlapping areas copy as if at once.
    std::vector<uint8_t> copy;
    const uint8_t* base = source.mPixels.data();
    size_t basePitch = size_t(source.mPitch);
    int originX = 0;
    int originY = 0;
    // Here base is rebased onto the copy, so sourcePixel subtracts from.x and from.y to index it.
    if (&source == this)
    {
        basePitch = size_t(from.width) * bytes;
        copy.resize(basePitch * size_t(from.height));
        for (int row = 0; row < from.height; ++row)
            std::memcpy(copy.data() + basePitch * row, PixelAt(from.x, from.y + row), basePitch);
        base = copy.data();
        originX = from.x;
        originY = from.y;
    }
    const auto sourcePixel = [&](int x, int y)
    { return base + size_t(y - originY) * basePitch + size_t(x - originX) * bytes; };

    const bool unscaled = from.width == to.width && from.height == to.height;
    const uint32_t keyMask = KeyMask(mFormat);
    for (int y = clipped.y; y < clipped.Bottom(); ++y)
    {
        // Nearest-pixel row: with from.height 100 and to.height 200, destination row to.y + 5
        // reads 5 * 100 / 200 = 2, that is from.y + 2. The 64-bit product keeps large sizes from
        // overflowing.
        const int sy = from.y + int(int64_t(y - to.y) * from.height / to.height);
        uint8_t* out = PixelAt(clipped.x, y);
        if (unscaled && !key)
        {
            std::memcpy(out, sourcePixel(from.x + clipped.x - to.x, sy),
                        size_t(clipped.width) * bytes);
            continue;
        }
        for (int x = clipped.x; x < clipped.Right(); ++x, out += bytes)
        {
            const int sx = from.x + int(int64_t(x - to.x) * from.width / to.width);
            const uint32_t value = LoadPixel(sourcePixel(sx, sy), bytes);
            // The key range is inclusive at both ends and compares masked bits. A keyed pixel
            // leaves the destination pixel as it was.
            if (key && (value & keyMask) >= (key->low & keyMask) &&
                (value & keyMask) <= (key->high & keyMask))
                continue;
            StorePixel(out, bytes, value);
        }
    }
}

HResult Surface::Flip()
{
    using namespace DisplayResult;
    // A flip needs a primary with a back buffer, neither lost nor locked, and a device in
    // exclusive mode. The checks run in this order, so the first failure decides the result.
    if (!(mCaps & SurfaceCaps::Primary) || !mBackBuffer)
        return NotFlippable;
    if (mLost || mBackBuffer->mLost)
        return SurfaceLost;
    if (mLocked || mBackBuffer->mLocked)
        return SurfaceBusy;
    if (!mDevice->IsExclusive())
        return NoExclusiveMode;
    SwapWithBackBuffer();
    return Ok;
}

void Surface::SwapWithBackBuffer()
{
    // Only the storage is exchanged: the back buffer now holds what was just on screen.
    mPixels.swap(mBackBuffer->mPixels);
    mFlipped = !mFlipped;
    mDevice->ShowScreen(*this);
}

HResult Surface::GetBackBuffer(std::shared_ptr<Surface>& out) const
{
    out = mBackBuffer;
    return out ? DisplayResult::Ok : DisplayResult::NotFound;
}

HResult Surface::SetSourceColorKey(const ColorKey& key)
{
    mSourceKey = key;
    return DisplayResult::Ok;
}

HResult Surface::ClearSourceColorKey()
{
    mSourceKey.reset();
    return DisplayResult::Ok;
}

HResult Surface::GetSourceColorKey(ColorKey& out) const
{
    if (!mSourceKey)
        return DisplayResult::NoColorKey;
    out = *mSourceKey;
    return DisplayResult::Ok;
}

HResult Surface::SetClipper(std::shared_ptr<Clipper> clipper)
{
    mClipper = std::move(clipper);
    return DisplayResult::Ok;
}

HResult Surface::IsLost() const
{
    return mLost ? DisplayResult::SurfaceLost : DisplayResult::Ok;
}

HResult Surface::Restore()
{
    using namespace DisplayResult;
    // A surface that is not lost returns Ok without touching its pixels. A lost one gets fresh
    // scrambled pixels, and its back buffer is restored as well.
    if (!mLost)
        return Ok;
    if (mLocked)
        return SurfaceBusy;
    Scramble();
    mLost = false;
    if (mBackBuffer)
        mBackBuffer->Restore();
    return Ok;
}

HResult Surface::ReadArgb(const Rect& area, uint32_t* out, int outStride) const
{
    using namespace DisplayResult;
    if (mLost)
        return SurfaceLost;
    if (mLocked)
        return SurfaceBusy;
    // The stride must cover a row. A null out is accepted only for an empty area.
    if (area.width < 0 || area.height < 0 || outStride < area.width || (!out && !area.IsEmpty()))
        return InvalidParams;
    const ArgbReader toArgb(mFormat);
    const Rect inside = area.Intersect(Bounds());
    // Within a row: opaque black left of the surface, its pixels, black right of it.
    const int left = inside.IsEmpty() ? area.width : inside.x - area.x;
    const int shown = inside.IsEmpty() ? 0 : inside.width;
    for (int row = 0; row < area.height; ++row)
    {
        uint32_t* line = out + size_t(row) * size_t(outStride);
        const int y = area.y + row;
        if (shown == 0 || y < inside.y || y >= inside.Bottom())
        {
            std::fill(line, line + area.width, kOpaqueBlack);
            continue;
        }
        std::fill(line, line + left, kOpaqueBlack);
        ReadRow(PixelAt(inside.x, y), mFormat, toArgb, line + left, shown);
        std::fill(line + left + shown, line + area.width, kOpaqueBlack);
    }
    return Ok;
}

} // namespace platform
