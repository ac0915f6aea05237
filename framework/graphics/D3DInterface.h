// The display's 3-D drawing layer. While the display draws in 3-D, everything drawn into
// its draw buffer becomes a handful of triangles or lines on the 3-D device, whose render
// target stands in for the draw buffer; images become textures split into pieces. The
// frame's scene opens with its first primitive and ends at the present, which copies the
// render target into the draw buffer. A failed device call is kept as the layer's error
// text, stored in the settings for the next start, and makes the next present switch
// 3-D off. The layer also owns the display's capability test.
#pragma once

#include "graphics/D3DVertexList.h"
#include "graphics/Display3D.h"
#include "graphics/TextureData.h"
#include "platform/window/WinCodes.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace platform
{
class Device3D;
class Texture3D;
} // namespace platform

namespace Dudi
{

class D3DTester;
class DisplayOwner;

class D3DInterface : public Display3D
{
public:
    // Makes the device that draws for the window into a target of width x height.
    using DeviceFactory = std::function<std::unique_ptr<platform::Device3D>(
        const platform::Window* window, int width, int height)>;

    // Settings, the minimised state and the demo come from the owner; without a factory
    // the platform's device for the window is used.
    explicit D3DInterface(DisplayOwner& owner, DeviceFactory factory = nullptr);
    ~D3DInterface() override;

    bool TestCapability(DDInterface& display, const platform::Window* window) override;
    bool InitFromDDInterface(DDInterface& display) override;
    void Cleanup() override;
    std::string ErrorText() override { return mErrorString; }
    void Flush() override;
    void RemoveImage(MemoryImage* image) override;
    bool RecoverBits(MemoryImage* image) override;
    const D3DTester* Tester() const override { return mTester.get(); }
    bool TakeRenderTargetFailed() override;

    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double startX, double startY, double endX, double endY, const Color& color,
                  int drawMode) override;
    void FillPoly(const Point vertices[], int numVertices, const Rect* clipRect, const Color& color,
                  int drawMode, int tx, int ty, bool convex) override;
    void Blt(Image* image, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
             bool linearFilter) override;
    void BltClipF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                  const Color& color, int drawMode) override;
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
                    const Color& color, int drawMode, double rot, float rotCenterX,
                    float rotCenterY) override;
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                    const Color& color, int drawMode, bool fastStretch, bool mirror) override;
    void BltTransformed(Image* image, const Rect& clipRect, const Color& color, int drawMode,
                        const Rect& srcRect, const Matrix3& matrix, bool linearFilter, float x,
                        float y, bool center) override;
    void DrawTrianglesTex(Image* texture, const TriVertex triangles[][3], int numTriangles,
                          const Color& color, int drawMode, float tx, float ty,
                          bool linearFilter) override;
    void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color,
                   int drawMode) override;

    // Opens the frame's scene; false while nothing may be drawn.
    bool PreDraw();
    void SetDrawMode(int drawMode);
    void SetLinearFilter(bool linear);
    // False for a success; otherwise keeps "what: name" as the error text (the first one
    // until a present reports it), stores it in the settings and is true.
    bool CheckDXError(const char* what, platform::HResult result);
    bool CreateImageTexture(MemoryImage* image);

    // The primitives, in the display's pixel convention (pixel centres at whole numbers).
    void DrawTriangleStrip(platform::Texture3D* texture, const D3DVertex* vertices, int count,
                           const char* what);
    void DrawTriangleFan(platform::Texture3D* texture, const D3DVertex* vertices, int count,
                         const char* what);
    void DrawTriangleList(platform::Texture3D* texture, const D3DVertex* vertices, int count,
                          const char* what);
    // Clips the polygon to the rectangle and draws what is left as a fan, moved by shift
    // across and down (a textured quad is clipped on its pixels' edges and drawn half a
    // pixel before them).
    void DrawPolyClipped(platform::Texture3D* texture, const Rect& clipRect,
                         const D3DVertexList& list, float shift = 0);
    // Cuts the polygon to the texture's own square (0 <= u, v < 1), in place.
    static void ClipToTextureSquare(D3DVertexList& list);

    platform::Device3D* Device() const { return mDevice.get(); }
    const TextureLimits& Limits() const { return mLimits; }
    unsigned SupportedPixelFormats() const { return mSupportedPixelFormats; }
    void RemoveSupportedPixelFormat(unsigned format) { mSupportedPixelFormats &= ~format; }
    uint32_t DiffuseColor() const { return mDiffuse; }
    bool IsSceneBegun() const { return mSceneBegun; }
    const std::set<MemoryImage*>& ImageSet() const { return mImageSet; }

private:
    // Reads the device's limits and texture formats.
    void ReadCaps();
    void Draw(platform::Texture3D* texture, const D3DVertex* vertices, int count,
              const int* indices, int indexCount, const char* what);
    // The untextured primitives' common start: false when nothing may be drawn.
    bool PrepareUntextured(int drawMode);
    // The textured operations' common start: the image's textures, or null.
    TextureData* PrepareTextured(Image* image, int drawMode, bool linearFilter, const Color& color);
    void Transformed(Image* image, const Rect* clipRect, const Color& color, int drawMode,
                     const Rect& srcRect, const Matrix3& matrix, bool linearFilter, float x,
                     float y, bool center);

    DisplayOwner& mOwner;
    DeviceFactory mFactory;
    DDInterface* mDisplay = nullptr;
    std::unique_ptr<platform::Device3D> mDevice;
    // Stands in for the draw buffer while a scene is open.
    std::shared_ptr<platform::Texture3D> mTarget;
    bool mSceneBegun = false;
    std::set<MemoryImage*> mImageSet;
    std::string mErrorString;
    TextureLimits mLimits;
    unsigned mSupportedPixelFormats = 0;
    bool mLinearFilter = false;
    bool mAdditive = false;
    uint32_t mDiffuse = 0xFFFFFFFF;
    bool mRenderTargetFailed = false;
    std::unique_ptr<D3DTester> mTester;
};

} // namespace Dudi
