// Memory images: matrix and textured-triangle drawing, handed to the software triangle
// rasteriser as plain vertices, texels and destination pixels. The helpers serve any
// 32-bit or 16-bit destination the rasteriser knows, not only memory images.
#include "graphics/MemoryImage.h"

#include "graphics/SourcePixels.h"

#include "raster/SWTriStrip.h"

namespace Dudi
{
namespace
{

// Copies the colour's channels into the rasteriser's tint in alpha, red, green, blue order.
SWTriTint TintOf(const Color& color)
{
    return {color.mAlpha, color.mRed, color.mGreen, color.mBlue};
}

SWTriClipRect ClipOf(const Rect& rect)
{
    return {rect.mX, rect.mY, rect.mWidth, rect.mHeight};
}

// The texels as the rasteriser reads them, with the transparency flags brought up to date.
SWTriTexture TextureOf(MemoryImage& image)
{
    // This must come before GetBits and the flag reads below, because those are the values it
    // brings up to date.
    image.CommitBits();
    SWTriTexture texture;
    texture.bits = image.GetBits();
    texture.width = image.mWidth;
    texture.height = image.mHeight;
    texture.hasAlpha = image.mHasAlpha;
    texture.hasTrans = image.mHasTrans;
    return texture;
}

} // namespace

// XRGB8888 is chosen only when mForcedMode is set and the image has neither alpha nor transparent
// pixels. Any alpha or transparency keeps ARGB8888.
int MemoryImage::TriangleFormat() const
{
    return mForcedMode && !mHasAlpha && !mHasTrans ? SWTRI_FORMAT_XRGB8888 : SWTRI_FORMAT_ARGB8888;
}

// The source is marked drawn even when it is not a memory image or has no source pixels, and then
// nothing is drawn. The unnamed int is ignored. The pitch is this image's width times four bytes.
void MemoryImage::BltMatrix(Image* image, float x, float y, const Matrix3& matrix,
                            const Rect& clipRect, const Color& color, int, const Rect& srcRect,
                            bool blend)
{
    image->mDrawn = true;
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (!source || !HasSourcePixels(*source))
        return;
    BltMatrixHelper(srcRect, image, x, y, matrix, clipRect, color, GetBits(), mWidth * 4,
                    TriangleFormat(), blend);
    BitsChanged();
}

// Unlike BltMatrix, a null or non-memory texture does not stop the draw. The helper then hands the
// rasteriser no texture.
void MemoryImage::BltTrianglesTex(Image* texture, const TriVertex triangles[][3], int numTriangles,
                                  const Rect& clipRect, const Color& color, int, float tx, float ty,
                                  bool blend)
{
    if (texture)
        texture->mDrawn = true;
    BltTrianglesTexHelper(texture, numTriangles, triangles, clipRect, color, GetBits(), mWidth * 4,
                          TriangleFormat(), tx, ty, blend);
    BitsChanged();
}

void MemoryImage::BltMatrixHelper(const Rect& srcRect, Image* image, float x, float y,
                                  const Matrix3& matrix, const Rect& clipRect, const Color& color,
                                  void* bits, int pitch, int format, bool blend)
{
    auto* source = dynamic_cast<MemoryImage*>(image);
    // Empty sources are rejected before the divisions below, which use the source's width and
    // height as divisors.
    if (!source || source->mWidth <= 0 || source->mHeight <= 0)
        return;
    const SWTriTexture texture = TextureOf(*source);
    if (!texture.bits)
        return;

    // The quad is centred on the origin so that the matrix turns and scales it about the
    // source rectangle's middle; the half-pixel shift puts texel centres on pixel centres.
    const float halfWidth = float(srcRect.mWidth) / 2;
    const float halfHeight = float(srcRect.mHeight) / 2;
    // The texture coordinates are the source rectangle's edges as fractions of the whole image.
    // For example, srcRect x 16, width 32 in a 64-wide image gives left 0.25 and right 0.75.
    const float left = float(srcRect.mX) / float(source->mWidth);
    const float right = float(srcRect.mX + srcRect.mWidth) / float(source->mWidth);
    const float top = float(srcRect.mY) / float(source->mHeight);
    const float bottom = float(srcRect.mY + srcRect.mHeight) / float(source->mHeight);
    const SWTriVertex corners[4] = {
        {-halfWidth, -halfHeight, left, top, 0xFFFFFFFF},
        {halfWidth, -halfHeight, right, top, 0xFFFFFFFF},
        {-halfWidth, halfHeight, left, bottom, 0xFFFFFFFF},
        {halfWidth, halfHeight, right, bottom, 0xFFFFFFFF},
    };
    SWTriVertex strip[4];
    for (int i = 0; i < 4; ++i)
    {
        // Each corner carries 1 as its third component. Once transformed it is moved to (x, y).
        // With an identity matrix, a 10-wide rectangle at x 100 spans 94.5 to 104.5.
        const Vector3 placed = matrix.TransformVector({corners[i].x, corners[i].y, 1.0f});
        // Copying the corner first keeps its u, v and white colour; only the position is replaced.
        strip[i] = corners[i];
        strip[i].x = placed.x + x - 0.5f;
        strip[i].y = placed.y + y - 0.5f;
    }
    // The strip order (top-left, top-right, bottom-left, bottom-right) gives two triangles sharing
    // one diagonal. The last argument is false here, whereas the triangle helper passes whether
    // any vertex had a colour.
    SWTri_DrawStrip(ClipOf(clipRect), TintOf(color), strip, 4, &texture, bits, pitch, format, blend,
                    false);
}

void MemoryImage::BltTrianglesTexHelper(Image* texture, int numTriangles,
                                        const TriVertex triangles[][3], const Rect& clipRect,
                                        const Color& color, void* bits, int pitch, int format,
                                        float tx, float ty, bool blend)
{
    // A texture that is not a memory image leaves image null, so its triangles go out untextured.
    // A memory image whose bits come back null ends the call instead.
    auto* image = dynamic_cast<MemoryImage*>(texture);
    SWTriTexture texels;
    if (image)
        texels = TextureOf(*image);
    if (image && !texels.bits)
        return;
    const SWTriClipRect clip = ClipOf(clipRect);
    const SWTriTint tint = TintOf(color);
    // Each triangle is sent as its own three-vertex strip, shifted by (tx, ty).
    for (int i = 0; i < numTriangles; ++i)
    {
        SWTriVertex corners[3];
        bool coloured = false;
        for (int k = 0; k < 3; ++k)
        {
            const TriVertex& vertex = triangles[i][k];
            corners[k] = {vertex.x + tx, vertex.y + ty, vertex.u, vertex.v, vertex.color};
            // A triangle counts as coloured when any of its three vertex colours is nonzero.
            coloured = coloured || vertex.color != 0;
        }
        SWTri_DrawStrip(clip, tint, corners, 3, image ? &texels : nullptr, bits, pitch, format,
                        blend, coloured);
    }
}

} // namespace Dudi
