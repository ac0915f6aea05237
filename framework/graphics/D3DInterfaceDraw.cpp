// The 3-D layer's drawing operations: untextured lines, rectangles and polygons, and image
// drawing, where every stretch, mirror and rotation becomes a transformed rectangle.
#include "graphics/D3DInterface.h"

#include "graphics/MemoryImage.h"
#include "graphics/Transform2D.h"
#include "platform/video/Device3D.h"

namespace Dudi
{

// Untextured drawing sets the draw mode only after PreDraw succeeds. If the frame refuses drawing,
// this path leaves the mode as it was and the caller draws nothing.
bool D3DInterface::PrepareUntextured(int drawMode)
{
    if (!PreDraw())
        return false;
    SetDrawMode(drawMode);
    return true;
}

// Only a MemoryImage can be drawn here. Any other Image, a refused PreDraw or a failed texture
// upload returns null, and the caller draws nothing. The checks short-circuit, so the texture is
// created only once the scene is open. The filter and the diffuse tint that every textured path
// passes on are set only on success.
TextureData* D3DInterface::PrepareTextured(Image* image, int drawMode, bool linearFilter,
                                           const Color& color)
{
    auto* memoryImage = dynamic_cast<MemoryImage*>(image);
    if (!memoryImage || !PreDraw() || !CreateImageTexture(memoryImage))
        return nullptr;
    SetDrawMode(drawMode);
    SetLinearFilter(linearFilter);
    mDiffuse = color.ToInt();
    return memoryImage->mD3DData;
}

void D3DInterface::DrawLine(double startX, double startY, double endX, double endY,
                            const Color& color, int drawMode)
{
    if (!PrepareUntextured(drawMode))
        return;
    // Lines skip the shared Draw path and go straight to the device as a line strip. The blend is
    // additive or alpha according to mAdditive, and a failure is kept through CheckDXError like
    // any other. A line from (0, 0) to (10, 0) ends with a short segment from (10, 0) to (10.5,
    // 0.5).
    const uint32_t packed = color.ToInt();
    // The third point lights the end pixel, which a line leaves out.
    const D3DVertex vertices[3] = {
        {float(startX), float(startY), packed, 0, 0},
        {float(endX), float(endY), packed, 0, 0},
        {float(endX + 0.5), float(endY + 0.5), packed, 0, 0},
    };
    CheckDXError(
        "DrawPrimitive (Line)",
        mDevice->DrawLineStrip(mAdditive ? platform::Blend3D::Additive : platform::Blend3D::Alpha,
                               vertices, 3));
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (!PrepareUntextured(drawMode))
        return;
    const uint32_t packed = color.ToInt();
    // Pixel centres sit on whole numbers, so the quad's edges go half a pixel out. A rect at (2,
    // 3) sized 4 x 1 spans x 1.5 to 5.5 and y 2.5 to 3.5, covering pixels 2 to 5 of row 3.
    const float x0 = float(rect.mX) - 0.5f;
    const float y0 = float(rect.mY) - 0.5f;
    const float x1 = x0 + float(rect.mWidth);
    const float y1 = y0 + float(rect.mHeight);
    // The strip order (top-left, bottom-left, top-right, bottom-right) makes two triangles that
    // share a diagonal. A zero width or height gives degenerate triangles, which draw nothing.
    const D3DVertex vertices[4] = {{x0, y0, packed, 0, 0},
                                   {x0, y1, packed, 0, 0},
                                   {x1, y0, packed, 0, 0},
                                   {x1, y1, packed, 0, 0}};
    DrawTriangleStrip(nullptr, vertices, 4, "DrawPrimitive (Rect)");
}

void D3DInterface::FillPoly(const Point vertices[], int numVertices, const Rect* clipRect,
                            const Color& color, int drawMode, int tx, int ty, bool /*convex*/)
{
    // Fewer than three points enclose no area. The convex hint is ignored, and every polygon is
    // drawn as a fan from its first vertex.
    if (numVertices < 3 || !PrepareUntextured(drawMode))
        return;
    const uint32_t packed = color.ToInt();
    D3DVertexList list;
    // The offset is added to each vertex before clipping, so the clip rectangle is in the same
    // coordinates as the drawn result.
    for (int i = 0; i < numVertices; ++i)
        list.Add(D3DVertex{float(tx + vertices[i].mX), float(ty + vertices[i].mY), packed, 0, 0});
    if (clipRect)
        DrawPolyClipped(nullptr, *clipRect, list);
    else
        DrawTriangleFan(nullptr, list.Data(), list.Size(), "DrawPrimitive (FillPoly)");
}

void D3DInterface::Blt(Image* image, float x, float y, const Rect& srcRect, const Color& color,
                       int drawMode, bool linearFilter)
{
    // Untransformed drawing hands the position and source rectangle to the image's texture pieces,
    // tinted by the colour that PrepareTextured stored.
    if (TextureData* data = PrepareTextured(image, drawMode, linearFilter, color))
        data->Blt(*this, x, y, srcRect, mDiffuse);
}

// Every transformed variant goes through here. clipRect may be null (BltMirror passes none), and
// x, y and center travel with the matrix to the texture data.
void D3DInterface::Transformed(Image* image, const Rect* clipRect, const Color& color, int drawMode,
                               const Rect& srcRect, const Matrix3& matrix, bool linearFilter,
                               float x, float y, bool center)
{
    if (TextureData* data = PrepareTextured(image, drawMode, linearFilter, color))
        data->BltTransformed(*this, matrix, srcRect, clipRect, mDiffuse, x, y, center);
}

void D3DInterface::BltTransformed(Image* image, const Rect& clipRect, const Color& color,
                                  int drawMode, const Rect& srcRect, const Matrix3& matrix,
                                  bool linearFilter, float x, float y, bool center)
{
    Transformed(image, &clipRect, color, drawMode, srcRect, matrix, linearFilter, x, y, center);
}

void D3DInterface::BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                             int drawMode)
{
    // Source column c lands at x + width - c.
    Transform2D transform;
    // With a width of 10, column 0 lands at x + 10 and column 9 at x + 1, so the mirrored copy
    // covers x to x + 10 just as an unmirrored one would. It is drawn unclipped and without
    // filtering.
    transform.Translate(float(-srcRect.mWidth), 0);
    transform.Scale(-1, 1);
    transform.Translate(float(x), float(y));
    Transformed(image, nullptr, color, drawMode, srcRect, transform, false, 0, 0, false);
}

void D3DInterface::BltClipF(Image* image, float x, float y, const Rect& srcRect,
                            const Rect& clipRect, const Color& color, int drawMode)
{
    // A pure translation keeps fractional positions; the image is drawn with linear filtering and
    // clipped.
    Transform2D transform;
    transform.Translate(x, y);
    Transformed(image, &clipRect, color, drawMode, srcRect, transform, true, 0, 0, false);
}

void D3DInterface::StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect,
                              const Rect& clipRect, const Color& color, int drawMode,
                              bool fastStretch, bool mirror)
{
    // An empty source is skipped, since it would divide by zero below.
    if (srcRect.mWidth == 0 || srcRect.mHeight == 0)
        return;
    const float scaleX = float(destRect.mWidth) / float(srcRect.mWidth);
    const float scaleY = float(destRect.mHeight) / float(srcRect.mHeight);
    Transform2D transform;
    if (mirror)
    {
        // Moving left by the source width before the negative scale keeps the image inside
        // destRect. A source 10 wide into a destination 20 wide gives scaleX 2, with column 0 at
        // destRect.mX + 20 and column 10 at destRect.mX.
        transform.Translate(float(-srcRect.mWidth), 0);
        transform.Scale(-scaleX, scaleY);
    }
    else
    {
        transform.Scale(scaleX, scaleY);
    }
    transform.Translate(float(destRect.mX), float(destRect.mY));
    // fastStretch turns linear filtering off; otherwise the stretch is filtered.
    Transformed(image, &clipRect, color, drawMode, srcRect, transform, !fastStretch, 0, 0, false);
}

void D3DInterface::BltRotated(Image* image, float x, float y, const Rect& srcRect,
                              const Rect& clipRect, const Color& color, int drawMode, double rot,
                              float rotCenterX, float rotCenterY)
{
    Transform2D transform;
    // The rotation centre is moved to the origin, rotated, and moved back to (x + rotCenterX, y +
    // rotCenterY). That point of the image stays where an unrotated Blt at (x, y) would have put
    // it.
    transform.Translate(-rotCenterX, -rotCenterY);
    transform.RotateRad(float(rot));
    transform.Translate(x + rotCenterX, y + rotCenterY);
    Transformed(image, &clipRect, color, drawMode, srcRect, transform, true, 0, 0, false);
}

void D3DInterface::DrawTrianglesTex(Image* texture, const TriVertex triangles[][3],
                                    int numTriangles, const Color& color, int drawMode, float tx,
                                    float ty, bool linearFilter)
{
    // The texture data offsets the triangles by tx and ty and tints them with the stored diffuse
    // colour.
    if (TextureData* data = PrepareTextured(texture, drawMode, linearFilter, color))
        data->BltTriangles(*this, triangles, numTriangles, mDiffuse, tx, ty);
}

} // namespace Dudi
