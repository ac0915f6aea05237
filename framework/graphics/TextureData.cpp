/*
 * Splits a memory image into a grid of device textures and draws from them. CreateTextures picks a
 * texel format from the image's alpha and the device's formats, sizes the grid through
 * CreateTextureDimensions and GetBestTextureDimensions, creates one texture per piece and converts
 * the pixels into each. CheckCreateTextures runs it again whenever the size, the flags or the
 * image's change counter differ from what was stored. Every piece sits at a multiple of
 * mPieceWidth and mPieceHeight, while the right column and bottom row get their own sizes fitted
 * to the remainder. The blits walk the pieces a source rectangle covers through ForEachPiece and
 * GetTexture, BltTriangles maps texture coordinates into piece units and clips each triangle per
 * piece, and RecoverBits reads the textures back into the image's pixels.
 */
#include "graphics/TextureData.h"

#include "graphics/D3DInterface.h"
#include "graphics/MemoryImage.h"
#include "platform/video/Device3D.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Dudi
{
namespace
{

// BestSizes covers extents 0 to 1023; BestExtent reads it for any extent below the device's
// maximum.
constexpr int kTableSize = 1024;
// Rounding an extent up to a power of two may waste this many texels at most.
constexpr int kMaxWaste = 64;
// The single-piece path of BltTriangles sends at most this many triangles, 300 vertices, per list
// draw.
constexpr int kBatchTriangles = 100;

// Per extent, the piece size that wastes little: the next power of two when that adds
// at most 64 texels, else pieces small enough that the remainder is under 64 texels or
// itself a power of two.
const std::array<int, kTableSize>& BestSizes()
{
    // Built once, on first use, as a function-local static.
    static const std::array<int, kTableSize> table = []
    {
        std::array<int, kTableSize> sizes{};
        for (int n = 0; n < kTableSize; ++n)
        {
            const int p = NextPowerOfTwo(n);
            // n = 200: 256 - 200 = 56 texels of waste, so the piece is 256. n = 0 gives p = 1.
            if (p - n <= kMaxWaste)
            {
                sizes[size_t(n)] = p;
                continue;
            }
            // n = 400: p = 512 wastes 112, so c starts at 256; 400 % 256 = 144 is neither under 64
            // nor a power of two, so c halves to 128, where 400 % 128 = 16 stops the loop. At c =
            // 1 the remainder is 0, so the loop always ends.
            int c = p / 2;
            while (n % c >= kMaxWaste && !IsPowerOfTwo(n % c))
                c /= 2;
            sizes[size_t(n)] = c;
        }
        return sizes;
    }();
    return table;
}

int BestExtent(int extent, int maximum, bool minimize)
{
    // The device's largest extent wins outright; below it, minimize asks for the next power of
    // two, otherwise the table's waste-limited size. A negative extent reads entry 0.
    if (extent >= maximum)
        return maximum;
    return minimize ? NextPowerOfTwo(extent) : BestSizes()[size_t(std::max(extent, 0))];
}

int BytesPerTexel(unsigned format)
{
    // Only A8R8G8B8 takes four bytes; A4R4G4B4 and R5G6B5 are both 16-bit.
    return format == PIXELFORMAT_A8R8G8B8 ? 4 : 2;
}

uint32_t ToTexel(uint32_t c, unsigned format)
{
    // Keeps the top bits of each 8-bit channel of an ARGB value: for A4R4G4B4, bits 31-28, 23-20,
    // 15-12 and 7-4 become the four nibbles; for R5G6B5 the top 5, 6 and 5 bits of red, green and
    // blue are packed and alpha is dropped. A8R8G8B8 passes through.
    switch (format)
    {
    case PIXELFORMAT_A4R4G4B4:
        return (c >> 16 & 0xF000) | (c >> 12 & 0x0F00) | (c >> 8 & 0x00F0) | (c >> 4 & 0x000F);
    case PIXELFORMAT_R5G6B5:
        return (c >> 8 & 0xF800) | (c >> 5 & 0x07E0) | (c >> 3 & 0x001F);
    default:
        return c;
    }
}

uint32_t FromTexel(uint32_t t, unsigned format)
{
    // Widens a texel back to ARGB with the dropped low colour bits left zero, so a round trip
    // through a 16-bit format loses them: R5G6B5 white 0xFFFF comes back as 0xFFF8FCF8, and R5G6B5
    // always reads as opaque.
    switch (format)
    {
    case PIXELFORMAT_A4R4G4B4:
        // The 4-bit alpha widened, so that opaque stays opaque and clear stays clear.
        return ((t >> 12 & 0xF) * 0x11) << 24 | (t >> 8 & 0xF) << 20 | (t >> 4 & 0xF) << 12 |
               (t & 0xF) << 4;
    case PIXELFORMAT_R5G6B5:
        return 0xFF000000 | (t >> 11 & 0x1F) << 19 | (t >> 5 & 0x3F) << 10 | (t & 0x1F) << 3;
    default:
        return t;
    }
}

void PutTexel(std::vector<uint8_t>& texels, size_t index, uint32_t value, int bytes)
{
    // index counts texels, not bytes; the buffer holds texel count times bytes.
    if (bytes == 4)
        reinterpret_cast<uint32_t*>(texels.data())[index] = value;
    else
        reinterpret_cast<uint16_t*>(texels.data())[index] = uint16_t(value);
}

uint32_t GetTexel(const std::vector<uint8_t>& texels, size_t index, int bytes)
{
    return bytes == 4 ? reinterpret_cast<const uint32_t*>(texels.data())[index]
                      : reinterpret_cast<const uint16_t*>(texels.data())[index];
}

// Converts the image rectangle at (x, y) into the texture. Where the image ends inside
// the texture, its last column and row are repeated once so that filtering at the edge
// does not reach undefined texels.
void CopyImageToTexture(D3DInterface& d3d, platform::Texture3D& texture, MemoryImage* image, int x,
                        int y, unsigned format)
{
    const int texWidth = texture.Width();
    const int texHeight = texture.Height();
    const int bytes = BytesPerTexel(format);
    // The buffer covers the whole texture and starts zeroed, so texels past the image and its
    // repeated edge stay 0.
    std::vector<uint8_t> texels(size_t(texWidth) * size_t(texHeight) * size_t(bytes));
    // The image's remaining extent from (x, y), cut to the texture: a 300-wide image's second
    // piece at x = 256 gets 44 columns.
    const int width = std::min(texWidth, image->mWidth - x);
    const int height = std::min(texHeight, image->mHeight - y);
    if (width > 0 && height > 0)
    {
        // A palettised image is read by index through its colour table; any other through GetBits.
        const bool palettised = image->mColorTable && image->mColorIndices;
        const uint32_t* bits = palettised ? nullptr : image->GetBits();
        const auto pixel = [&](int px, int py)
        {
            const size_t index = size_t(y + py) * size_t(image->mWidth) + size_t(x + px);
            return palettised ? image->mColorTable[image->mColorIndices[index]] : bits[index];
        };
        // One extra row, a copy of row height - 1, when the texture has room below the image.
        const int rows = height < texHeight ? height + 1 : height;
        for (int row = 0; row < rows; ++row)
        {
            const int from = std::min(row, height - 1);
            const size_t base = size_t(row) * size_t(texWidth);
            for (int col = 0; col < width; ++col)
                PutTexel(texels, base + size_t(col), ToTexel(pixel(col, from), format), bytes);
            // Likewise one extra column, a copy of column width - 1, when the texture is wider
            // than the image's part.
            if (width < texWidth)
                PutTexel(texels, base + size_t(width), ToTexel(pixel(width - 1, from), format),
                         bytes);
        }
    }
    // The row pitch texWidth * bytes matches the buffer's layout.
    d3d.CheckDXError("Lock Texture",
                     d3d.Device()->WriteTexture(texture, texels.data(), texWidth * bytes));
}

} // namespace

// Smallest power of two not below n; 1 for any n of 1 or less.
int NextPowerOfTwo(int n)
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

bool IsPowerOfTwo(int n)
{
    // n & (n - 1) clears the lowest set bit, leaving 0 only for a single bit; 0 and negatives are
    // excluded first.
    return n > 0 && (n & (n - 1)) == 0;
}

void GetBestTextureDimensions(int& width, int& height, bool minimize, uint32_t flags,
                              const TextureLimits& limits)
{
    // D3DIMAGEFLAG_MINIMIZE_SUBDIVISIONS forces power-of-two sizing even when the caller did not
    // ask for it.
    minimize = minimize || (flags & D3DIMAGEFLAG_MINIMIZE_SUBDIVISIONS);
    // The device's minimum is applied after the choice, so it can enlarge any size picked above.
    width = std::max(BestExtent(width, limits.maxWidth, minimize), limits.minWidth);
    height = std::max(BestExtent(height, limits.maxHeight, minimize), limits.minHeight);
    // Held in 64 bits, so the products below are computed in 64 bits.
    const int64_t ratio = limits.maxAspectRatio;
    // The shorter side doubles until the ratio fits: with a ratio of 8, a 256 x 16 piece becomes
    // 256 x 32, since 256 > 128 but not 256 > 256.
    while (width > ratio * height)
        height *= 2;
    while (height > ratio * width)
        width *= 2;
}

void TextureData::ReleaseTextures()
{
    // The grid counts and piece sizes keep their values until CreateTextureDimensions runs again;
    // BltTriangles tests for the empty piece list.
    mPieces.clear();
    mTextureBytes = 0;
}

void TextureData::CheckCreateTextures(MemoryImage* image, D3DInterface& d3d)
{
    // A format of 0 marks textures that are missing or failed; any change to size, flags or the
    // image's change counter since the last upload rebuilds them.
    if (mPixelFormat == 0 || image->mWidth != mImageWidth || image->mHeight != mImageHeight ||
        image->mBitsChangedCount != mBitsChangedCount || image->mD3DFlags != mImageFlags)
        CreateTextures(image, d3d);
}

void TextureData::CreateTextureDimensions(MemoryImage* image, const TextureLimits& limits)
{
    const int width = image->mWidth;
    const int height = image->mHeight;
    int pieceWidth = width;
    int pieceHeight = height;
    // Inner pieces take the waste-limited size for the whole image, not the power-of-two one.
    GetBestTextureDimensions(pieceWidth, pieceHeight, false, image->mD3DFlags, limits);
    mPieceWidth = pieceWidth;
    mPieceHeight = pieceHeight;

    int lastColumnWidth = pieceWidth;
    int lastColumnHeight = pieceHeight;
    // A remainder gets a power-of-two width of its own, its height refitted with it: a 300-wide
    // image with 256 pieces leaves 44 columns, fitted to 64.
    if (width % pieceWidth > 0)
    {
        lastColumnWidth = width % pieceWidth;
        GetBestTextureDimensions(lastColumnWidth, lastColumnHeight, true, image->mD3DFlags, limits);
    }
    int lastRowWidth = pieceWidth;
    int lastRowHeight = pieceHeight;
    // An image shorter than one piece also lands here, as height % pieceHeight is then the height:
    // a 200-high image refits its only row to NextPowerOfTwo(200) = 256.
    if (height % pieceHeight > 0)
    {
        lastRowHeight = height % pieceHeight;
        GetBestTextureDimensions(lastRowWidth, lastRowHeight, true, image->mD3DFlags, limits);
    }
    int cornerWidth = lastColumnWidth;
    int cornerHeight = lastRowHeight;
    // The bottom-right piece fits both remainders at once.
    GetBestTextureDimensions(cornerWidth, cornerHeight, true, image->mD3DFlags, limits);

    // Ceiling division: 300 wide in 256 pieces gives 2 columns.
    mColumns = (width + pieceWidth - 1) / pieceWidth;
    mRows = (height + pieceHeight - 1) / pieceHeight;
    mPieces.assign(size_t(mColumns) * size_t(mRows),
                   TextureDataPiece{nullptr, pieceWidth, pieceHeight});
    // Order matters: the right column is set first, the bottom row then overwrites its own cells
    // including the corner, and the corner gets its own size last.
    for (int row = 0; row < mRows; ++row)
    {
        TextureDataPiece& piece = mPieces[size_t(row * mColumns + mColumns - 1)];
        piece.mWidth = lastColumnWidth;
        piece.mHeight = lastColumnHeight;
    }
    for (int col = 0; col < mColumns; ++col)
    {
        TextureDataPiece& piece = mPieces[size_t((mRows - 1) * mColumns + col)];
        piece.mWidth = lastRowWidth;
        piece.mHeight = lastRowHeight;
    }
    if (!mPieces.empty())
    {
        mPieces.back().mWidth = cornerWidth;
        mPieces.back().mHeight = cornerHeight;
    }
    // How many inner piece widths the image spans, e.g. 300 / 256 = 1.17; BltTriangles scales u
    // and v by these.
    mUnitsAcross = float(width) / float(pieceWidth);
    mUnitsDown = float(height) / float(pieceHeight);
}

void TextureData::CreateTextures(MemoryImage* image, D3DInterface& d3d)
{
    // Both run before the size check and before any pixel is read below.
    image->DeleteSWBuffers();
    image->CommitBits();
    // An empty image gets no textures and format 0, which BltTriangles and RecoverBits treat as
    // nothing to use.
    if (image->mWidth <= 0 || image->mHeight <= 0)
    {
        mPixelFormat = 0;
        return;
    }

    const unsigned supported = d3d.SupportedPixelFormats();
    unsigned format = PIXELFORMAT_A8R8G8B8;
    // R5G6B5 needs an image with neither alpha nor transparency, device support, and no request
    // for A8R8G8B8.
    if (!image->mHasAlpha && !image->mHasTrans && (supported & PIXELFORMAT_R5G6B5) &&
        !(image->mD3DFlags & D3DIMAGEFLAG_USE_A8R8G8B8))
        format = PIXELFORMAT_R5G6B5;
    // A8R8G8B8 falls to A4R4G4B4 when the device lacks it, or when the image asks for A4R4G4B4 and
    // the device has it.
    if (format == PIXELFORMAT_A8R8G8B8 &&
        (!(supported & PIXELFORMAT_A8R8G8B8) ||
         ((image->mD3DFlags & D3DIMAGEFLAG_USE_A4R4G4B4) && (supported & PIXELFORMAT_A4R4G4B4))))
        format = PIXELFORMAT_A4R4G4B4;

    // Otherwise the existing textures are kept and only refilled with the current pixels.
    const bool create = image->mWidth != mImageWidth || image->mHeight != mImageHeight ||
                        format != mPixelFormat || image->mD3DFlags != mImageFlags ||
                        mPieces.empty() || !mPieces.front().mTexture;
    if (create)
    {
        ReleaseTextures();
        mImageFlags = image->mD3DFlags;
        CreateTextureDimensions(image, d3d.Limits());
    }
    const int bytes = BytesPerTexel(format);
    for (int row = 0; row < mRows; ++row)
    {
        for (int col = 0; col < mColumns; ++col)
        {
            TextureDataPiece& piece = mPieces[size_t(row * mColumns + col)];
            if (create)
            {
                // A refused texture leaves no error text: the next draw tries again.
                if (d3d.Device()->CreateTexture(piece.mWidth, piece.mHeight, format, false,
                                                piece.mTexture) != platform::DisplayResult::Ok)
                {
                    ReleaseTextures();
                    mPixelFormat = 0;
                    return;
                }
                // Counted in 64 bits as width * bytes * height per created piece.
                mTextureBytes += int64_t(piece.mWidth) * bytes * piece.mHeight;
            }
            // Each piece reads the image from its grid position, a multiple of the inner piece
            // size, whatever its own texture size.
            CopyImageToTexture(d3d, *piece.mTexture, image, col * mPieceWidth, row * mPieceHeight,
                               format);
        }
    }
    // Recorded only once every piece is filled; an early return keeps the old values.
    mImageWidth = image->mWidth;
    mImageHeight = image->mHeight;
    mBitsChangedCount = image->mBitsChangedCount;
    mPixelFormat = format;
}

bool TextureData::RecoverBits(MemoryImage* image, D3DInterface& d3d)
{
    uint32_t* bits = image->mBits.get();
    // Reads back only while the textures hold the image's current pixels: a valid format, the same
    // size and the same change counter as at upload.
    if (!bits || mPixelFormat == 0 || image->mBitsChangedCount != mBitsChangedCount ||
        image->mWidth != mImageWidth || image->mHeight != mImageHeight)
        return false;
    const int bytes = BytesPerTexel(mPixelFormat);
    for (int row = 0; row < mRows; ++row)
    {
        for (int col = 0; col < mColumns; ++col)
        {
            TextureDataPiece& piece = mPieces[size_t(row * mColumns + col)];
            std::vector<uint8_t> texels(size_t(piece.mWidth) * size_t(piece.mHeight) *
                                        size_t(bytes));
            // A true result from CheckDXError ends the recovery with false; pieces copied before
            // it stay written.
            if (d3d.CheckDXError("Lock Texture",
                                 d3d.Device()->ReadTexture(*piece.mTexture, texels.data(),
                                                           piece.mWidth * bytes)))
                return false;
            const int x = col * mPieceWidth;
            const int y = row * mPieceHeight;
            // Only the part of a piece inside the image is copied, so padding and repeated edges
            // are skipped; values pass through FromTexel with its loss of low bits.
            const int width = std::min(piece.mWidth, mImageWidth - x);
            const int height = std::min(piece.mHeight, mImageHeight - y);
            for (int py = 0; py < height; ++py)
                for (int px = 0; px < width; ++px)
                    bits[size_t(y + py) * size_t(mImageWidth) + size_t(x + px)] = FromTexel(
                        GetTexel(texels, size_t(py) * size_t(piece.mWidth) + size_t(px), bytes),
                        mPixelFormat);
        }
    }
    return true;
}

platform::Texture3D* TextureData::GetTexture(int x, int y, int& width, int& height, float& u1,
                                             float& v1, float& u2, float& v2)
{
    // Pieces sit at multiples of the inner piece size, so division finds the grid cell; x and y
    // must lie inside the image.
    TextureDataPiece& piece = mPieces[size_t((y / mPieceHeight) * mColumns + x / mPieceWidth)];
    const int px = x % mPieceWidth;
    const int py = y % mPieceHeight;
    // width and height arrive as the wanted extent and leave cut at the piece's right and bottom.
    // Inner pieces 256 wide, last column 64: x = 300 gives px = 44, and a wanted width of 100
    // leaves 20, with u from 44/64 = 0.6875 to 1.
    const int right = std::min(px + width, piece.mWidth);
    const int bottom = std::min(py + height, piece.mHeight);
    width = right - px;
    height = bottom - py;
    // Fractions of the piece's own texture size, which may be larger than the image's part of it.
    u1 = float(px) / float(piece.mWidth);
    v1 = float(py) / float(piece.mHeight);
    u2 = float(right) / float(piece.mWidth);
    v2 = float(bottom) / float(piece.mHeight);
    return piece.mTexture.get();
}

// A piece's part of a source rectangle: where it lies from the rectangle's corner, its
// size, its texture and the texture coordinates of its corners.
struct PiecePart
{
    float left;
    float top;
    int width;
    int height;
    platform::Texture3D* texture;
    float u1;
    float v1;
    float u2;
    float v2;
};

template <typename Draw>
void TextureData::ForEachPiece(const Rect& srcRect, Draw draw)
{
    // Pieces exist only within the image.
    const Rect source = srcRect.Intersection(Rect(0, 0, mImageWidth, mImageHeight));
    for (int row = source.mY; row < source.mY + source.mHeight;)
    {
        int stepDown = 0;
        for (int col = source.mX; col < source.mX + source.mWidth;)
        {
            // left and top count from srcRect's corner rather than the clipped one, so a rectangle
            // reaching outside the image still puts each part where it falls within it.
            PiecePart part{float(col - srcRect.mX),
                           float(row - srcRect.mY),
                           source.mX + source.mWidth - col,
                           source.mY + source.mHeight - row,
                           nullptr,
                           0,
                           0,
                           0,
                           0};
            part.texture =
                GetTexture(col, row, part.width, part.height, part.u1, part.v1, part.u2, part.v2);
            draw(part);
            // GetTexture cut the part at the piece's edge, so the next column starts on the next
            // piece.
            col += part.width;
            // Every part in a row starts on the same row, so the last one's height steps down to
            // the next row of pieces.
            stepDown = part.height;
        }
        row += stepDown;
    }
}

void TextureData::Blt(D3DInterface& d3d, float x, float y, const Rect& srcRect, uint32_t color)
{
    ForEachPiece(srcRect,
                 [&](const PiecePart& part)
                 {
                     // Half a pixel back, as adjust in BltTransformed. Corners go top-left,
                     // bottom-left, top-right, bottom-right, the order a two-triangle strip needs.
                     const float left = x + part.left - 0.5f;
                     const float top = y + part.top - 0.5f;
                     const float right = left + float(part.width);
                     const float bottom = top + float(part.height);
                     const D3DVertex vertices[4] = {
                         {left, top, color, part.u1, part.v1},
                         {left, bottom, color, part.u1, part.v2},
                         {right, top, color, part.u2, part.v1},
                         {right, bottom, color, part.u2, part.v2},
                     };
                     d3d.DrawTriangleStrip(part.texture, vertices, 4, "DrawPrimitive (Tri) 1");
                 });
}

void TextureData::BltTransformed(D3DInterface& d3d, const Matrix3& matrix, const Rect& srcRect,
                                 const Rect* clipRect, uint32_t color, float x, float y,
                                 bool center)
{
    float originX = 0;
    float originY = 0;
    float adjust = 0.5f;
    // Centred drawing puts the source's middle at the matrix's origin, so the matrix turns and
    // scales around it, and takes no half-pixel shift.
    if (center)
    {
        originX = -float(srcRect.mWidth) / 2;
        originY = -float(srcRect.mHeight) / 2;
        adjust = 0;
    }
    // The corners on the pixels' edges; drawn `adjust` before them, where the device puts
    // the edges of the pixels it fills.
    const auto place = [&](float px, float py)
    {
        const Vector2 moved = matrix.TransformPoint(Vector2{px, py});
        return Vector2{moved.x + x, moved.y + y};
    };
    // Tested and clipped on the pixels' edges: a quad whose edges lie on the clip's own
    // goes unclipped, and a clipped one keeps whole pixels, with no strip of half a pixel
    // that the device would fill or leave as it rounds.
    const auto inside = [clipRect](const Vector2& v)
    {
        return v.x >= float(clipRect->mX) && v.x <= float(clipRect->mX + clipRect->mWidth) &&
               v.y >= float(clipRect->mY) && v.y <= float(clipRect->mY + clipRect->mHeight);
    };
    ForEachPiece(srcRect,
                 [&](const PiecePart& part)
                 {
                     const float left = originX + part.left;
                     const float top = originY + part.top;
                     const float right = left + float(part.width);
                     const float bottom = top + float(part.height);
                     const Vector2 corners[4] = {place(left, top), place(left, bottom),
                                                 place(right, top), place(right, bottom)};
                     const D3DVertex vertices[4] = {
                         {corners[0].x, corners[0].y, color, part.u1, part.v1},
                         {corners[1].x, corners[1].y, color, part.u1, part.v2},
                         {corners[2].x, corners[2].y, color, part.u2, part.v1},
                         {corners[3].x, corners[3].y, color, part.u2, part.v2},
                     };
                     // Drawn whole when there is no clip rectangle or all four corners lie within
                     // it.
                     if (!clipRect || std::all_of(std::begin(corners), std::end(corners), inside))
                     {
                         D3DVertex drawn[4];
                         for (int i = 0; i < 4; ++i)
                         {
                             drawn[i] = vertices[i];
                             drawn[i].x -= adjust;
                             drawn[i].y -= adjust;
                         }
                         d3d.DrawTriangleStrip(part.texture, drawn, 4, "DrawPrimitive (Tri) 3");
                         return;
                     }
                     D3DVertexList list;
                     // Strip order does not go round the quad; 0, 1, 3, 2 walks its outline:
                     // top-left, bottom-left, bottom-right, top-right.
                     for (int corner : {0, 1, 3, 2})
                         list.Add(vertices[corner]);
                     // The corners stay unshifted, so they are clipped on the pixels' edges; the
                     // shift goes along as an argument.
                     d3d.DrawPolyClipped(part.texture, *clipRect, list, -adjust);
                 });
}

void TextureData::BltTriangles(D3DInterface& d3d, const TriVertex triangles[][3], int numTriangles,
                               uint32_t color, float tx, float ty)
{
    // No pieces (an empty image or a failed creation) or no triangles means nothing to draw.
    if (mPieces.empty() || numTriangles <= 0)
        return;
    const auto vertexOf = [&](const TriVertex& from)
    {
        // A vertex colour of 0 takes the call's colour. u and v, fractions of the image, become
        // piece units: a 200-wide image in one 256 texture has mUnitsAcross 0.78125, so u = 1
        // lands at texel 200.
        return D3DVertex{from.x + tx, from.y + ty, from.color ? from.color : color,
                         from.u * mUnitsAcross, from.v * mUnitsDown};
    };
    // One piece holds the whole image: triangles go out in lists of at most kBatchTriangles, the
    // last batch flushed at the final triangle.
    if (mUnitsAcross <= 1 && mUnitsDown <= 1)
    {
        platform::Texture3D* texture = mPieces.front().mTexture.get();
        D3DVertex batch[kBatchTriangles * 3];
        int count = 0;
        for (int i = 0; i < numTriangles; ++i)
        {
            for (int corner = 0; corner < 3; ++corner)
                batch[count++] = vertexOf(triangles[i][corner]);
            if (count == kBatchTriangles * 3 || i == numTriangles - 1)
            {
                d3d.DrawTriangleList(texture, batch, count, "DrawPrimitive (TriList)");
                count = 0;
            }
        }
        return;
    }
    // A unit is the first piece's size; pieces in the last column and row have their own sizes and
    // are rescaled below.
    const float firstWidth = float(mPieces.front().mWidth);
    const float firstHeight = float(mPieces.front().mHeight);
    for (int i = 0; i < numTriangles; ++i)
    {
        D3DVertex corners[3];
        for (int corner = 0; corner < 3; ++corner)
            corners[corner] = vertexOf(triangles[i][corner]);
        const auto [minU, maxU] = std::minmax({corners[0].u, corners[1].u, corners[2].u});
        const auto [minV, maxV] = std::minmax({corners[0].v, corners[1].v, corners[2].v});
        // Non-finite coordinates touch no piece.
        if (!std::isfinite(minU + maxU + minV + maxV))
            continue;
        const auto clampTo = [](float value, int count)
        { return int(std::clamp(value, 0.0f, float(count - 1))); };
        // The pieces under the triangle's bounds, floor to ceil, clamped to the grid; a triangle
        // may visit a piece that clipping then empties.
        const int firstCol = clampTo(std::floor(minU), mColumns);
        const int lastCol = clampTo(std::ceil(maxU), mColumns);
        const int firstRow = clampTo(std::floor(minV), mRows);
        const int lastRow = clampTo(std::ceil(maxV), mRows);
        for (int row = firstRow; row <= lastRow; ++row)
        {
            for (int col = firstCol; col <= lastCol; ++col)
            {
                const TextureDataPiece& piece = mPieces[size_t(row * mColumns + col)];
                D3DVertexList list;
                for (D3DVertex vertex : corners)
                {
                    // Piece-local coordinates, 0 to 1 across the piece. With inner pieces 256 and
                    // a last column 64 wide, a local u of 0.171875 (44 texels) becomes 0.171875 *
                    // 256 / 64 = 0.6875 of that texture.
                    vertex.u -= float(col);
                    vertex.v -= float(row);
                    if (col == mColumns - 1)
                        vertex.u *= firstWidth / float(piece.mWidth);
                    if (row == mRows - 1)
                        vertex.v *= firstHeight / float(piece.mHeight);
                    list.Add(vertex);
                }
                D3DInterface::ClipToTextureSquare(list);
                // Clipping to the piece's square can leave nothing; fewer than three vertices draw
                // nothing.
                if (list.Size() >= 3)
                    d3d.DrawTriangleFan(piece.mTexture.get(), list.Data(), list.Size(),
                                        "DrawPrimitive (Tri) 4");
            }
        }
    }
}

} // namespace Dudi
