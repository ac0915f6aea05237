// One memory image as the 3-D device holds it: a grid of textures, because devices limit
// texture sizes and aspect ratios and waste memory on sizes that are not powers of two.
// It picks the piece sizes and the texel format, uploads the image's pixels into the
// pieces (and reads them back), and draws image rectangles, transformed rectangles and
// textured triangles piece by piece.
#pragma once

#include "graphics/D3DVertexList.h"
#include "graphics/Matrix3.h"
#include "core/Rect.h"
#include "graphics/TriVertex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{
class Device3D;
class Texture3D;
} // namespace platform

namespace Dudi
{

class D3DInterface;
class MemoryImage;

// Texture formats as bits, so that a set of them fits in one number.
enum PixelFormat : unsigned
{
    PIXELFORMAT_A8R8G8B8 = 1,
    PIXELFORMAT_A4R4G4B4 = 2,
    PIXELFORMAT_R5G6B5 = 4,
    PIXELFORMAT_PALETTE8 = 8,
};

// An image's texture hints (its mD3DFlags).
enum D3DImageFlags : uint32_t
{
    D3DIMAGEFLAG_MINIMIZE_SUBDIVISIONS = 1,
    D3DIMAGEFLAG_USE_A4R4G4B4 = 4,
    D3DIMAGEFLAG_USE_A8R8G8B8 = 8,
};

// What the device allows of a texture.
struct TextureLimits
{
    int minWidth = 64;
    int minHeight = 64;
    int maxWidth = 64;
    int maxHeight = 64;
    int maxAspectRatio = 1;
};

int NextPowerOfTwo(int n);
bool IsPowerOfTwo(int n);
// Turns an image extent into a piece size within the limits.
void GetBestTextureDimensions(int& width, int& height, bool minimize, uint32_t flags,
                              const TextureLimits& limits);

struct PiecePart;

struct TextureDataPiece
{
    std::shared_ptr<platform::Texture3D> mTexture;
    int mWidth = 0;
    int mHeight = 0;
};

struct TextureData
{
    std::vector<TextureDataPiece> mPieces;
    int mImageWidth = 0;
    int mImageHeight = 0;
    int mColumns = 0;
    int mRows = 0;
    int mPieceWidth = 64;
    int mPieceHeight = 64;
    int32_t mBitsChangedCount = 0;
    int64_t mTextureBytes = 0;
    float mUnitsAcross = 0;
    float mUnitsDown = 0;
    unsigned mPixelFormat = 0;
    uint32_t mImageFlags = 0;

    void ReleaseTextures();
    // Uploads again when the image changed since the last upload, or none succeeded.
    void CheckCreateTextures(MemoryImage* image, D3DInterface& d3d);
    void CreateTextures(MemoryImage* image, D3DInterface& d3d);
    void CreateTextureDimensions(MemoryImage* image, const TextureLimits& limits);
    // The texture of the piece holding image position (x, y); width and height are cut
    // to that piece, and the texture coordinates of the cut rectangle given.
    platform::Texture3D* GetTexture(int x, int y, int& width, int& height, float& u1, float& v1,
                                    float& u2, float& v2);
    // Reads every piece back into the image's ARGB words; false when a read failed.
    bool RecoverBits(MemoryImage* image, D3DInterface& d3d);

    void Blt(D3DInterface& d3d, float x, float y, const Rect& srcRect, uint32_t color);
    void BltTransformed(D3DInterface& d3d, const Matrix3& matrix, const Rect& srcRect,
                        const Rect* clipRect, uint32_t color, float x, float y, bool center);
    void BltTriangles(D3DInterface& d3d, const TriVertex triangles[][3], int numTriangles,
                      uint32_t color, float tx, float ty);

private:
    // Walks the source rectangle piece by piece, rows from the top, pieces from the left.
    template <typename Draw>
    void ForEachPiece(const Rect& srcRect, Draw draw);
};

} // namespace Dudi
