// The 3-D layer's set-up, scene, errors, image textures and primitives.
#include "graphics/D3DInterface.h"

#include "graphics/D3DTester.h"
#include "graphics/DDInterface.h"
#include "graphics/DirectXErrors.h"
#include "graphics/DisplayLock.h"
#include "graphics/DisplayOwner.h"
#include "graphics/MemoryImage.h"
#include "platform/video/Device3D.h"
#include "platform/video/Surface.h"

#include <vector>

namespace Dudi
{
namespace
{

// The texture size is capped at 1024 on each side even when the device reports larger limits.
constexpr int kLargestTexture = 1024;
constexpr int kUnlimitedAspect = 65536;
constexpr uint32_t kClearColor = 0xFF000000;

} // namespace

D3DInterface::D3DInterface(DisplayOwner& owner, DeviceFactory factory)
    : mOwner(owner), mFactory(std::move(factory))
{
    // An empty factory is replaced by one that creates the platform device, so a supplied factory
    // is used only when it is callable.
    if (!mFactory)
        mFactory = [](const platform::Window* window, int width, int height)
        { return platform::CreateDevice3D(window, width, height); };
}

D3DInterface::~D3DInterface()
{
    Cleanup();
}

bool D3DInterface::TestCapability(DDInterface& display, const platform::Window* window)
{
    const DisplaySettings settings = mOwner.GetDisplaySettings();
    // The tester is created once per D3DInterface. A second call, or settings that ask neither to
    // test nor to auto-enable, returns false without testing.
    if (mTester || !(settings.test3D || settings.autoEnable3D))
        return false;
    mTester = std::make_unique<D3DTester>(mOwner, mFactory);
    mTester->SetVidMemoryConstraints(unsigned(settings.minVideoMemory),
                                     unsigned(settings.recommendedVideoMemory));
    mTester->TestD3D(display.mDD.get(), window);
    const bool failed = !mTester->mFailureReason.empty();
    const bool warned = !mTester->mWarning.empty();
    // Auto-enable turns 3-D on only for a result with no failure and no warning. A failure always
    // turns it off, and a warning does so only when the verdict is new.
    if (settings.autoEnable3D && !failed && !warned)
        display.mIs3D = true;
    if (failed || (mTester->mNewVerdict && warned))
        display.mIs3D = false;
    return mTester->mNewVerdict;
}

bool D3DInterface::InitFromDDInterface(DDInterface& display)
{
    // Clearing the text lets the first error of this initialisation be the one kept, since
    // CheckDXError stores only into an empty string.
    mErrorString.clear();
    mDisplay = &display;
    if (!display.mDrawSurface)
    {
        // The call is made with a failing code so that the message is recorded.
        CheckDXError("Query DrawSurface", platform::SystemResult::NoInterface);
        return false;
    }
    mDevice = mFactory(display.mHWnd, display.mWidth, display.mHeight);
    if (!mDevice)
    {
        CheckDXError("CreateDevice IID_IDirect3DHALDevice", platform::DisplayResult::Generic);
        return false;
    }
    ReadCaps();
    // The render target is an ARGB texture of the display's size. If it cannot be created, the
    // device is dropped and initialisation fails.
    if (CheckDXError("CreateDevice IID_IDirect3DHALDevice",
                     mDevice->CreateTexture(display.mWidth, display.mHeight,
                                            platform::TextureFormat::Argb8888, true, mTarget)))
    {
        mDevice.reset();
        return false;
    }
    mLinearFilter = false;
    // The target is cleared to opaque black once and then unbound, so each scene binds it again in
    // PreDraw.
    if (mDevice->SetRenderTarget(mTarget.get()) == platform::DisplayResult::Ok)
        mDevice->Clear(kClearColor);
    mDevice->SetRenderTarget(nullptr);
    return true;
}

void D3DInterface::ReadCaps()
{
    const platform::DeviceInfo3D info = mDevice->Info();
    // A reported maximum width of 0 leaves the default limits in place.
    if (info.maxTextureWidth == 0)
    {
        mLimits = TextureLimits{};
    }
    else
    {
        mLimits.maxWidth = std::min(info.maxTextureWidth, kLargestTexture);
        // A device that reports no maximum height gets its maximum width as the height limit.
        mLimits.maxHeight =
            std::min(info.maxTextureHeight > 0 ? info.maxTextureHeight : info.maxTextureWidth,
                     kLargestTexture);
        // The renderer asks for no least size and no aspect limit.
        mLimits.minWidth = 1;
        mLimits.minHeight = 1;
        mLimits.maxAspectRatio = kUnlimitedAspect;
    }
    // Only these three formats are ever offered to image textures, whatever else the device
    // supports.
    mSupportedPixelFormats =
        info.textureFormats & (PIXELFORMAT_A8R8G8B8 | PIXELFORMAT_A4R4G4B4 | PIXELFORMAT_R5G6B5);
}

void D3DInterface::Cleanup()
{
    // Flushing first moves any scene still open into the draw surface before the device goes away.
    Flush();
    {
        // The set is changed under the display lock, as in CreateImageTexture and RemoveImage.
        const DisplayLock hold(mDisplay);
        for (MemoryImage* image : mImageSet)
        {
            delete image->mD3DData;
            image->mD3DData = nullptr;
        }
        mImageSet.clear();
    }
    mTarget.reset();
    mDevice.reset();
    mSceneBegun = false;
}

bool D3DInterface::CheckDXError(const char* what, platform::HResult result)
{
    // A negative result means failure, as with COM HRESULTs, and zero or above means success.
    if (result >= 0)
        return false;
    const std::string text = std::string(what) + ": " + GetDirectXErrorString(result);
    // The first failure is the one the next present reports.
    if (mErrorString.empty())
        mErrorString = text;
    // Every failure overwrites this setting, so it holds the latest error while mErrorString holds
    // the first.
    mOwner.WriteSettingText("Test3D\\RuntimeError", text);
    return true;
}

bool D3DInterface::TakeRenderTargetFailed()
{
    // Reading the flag also clears it, so each failure is reported once.
    const bool failed = mRenderTargetFailed;
    mRenderTargetFailed = false;
    return failed;
}

bool D3DInterface::PreDraw()
{
    // Nothing is drawn while minimised or without a device.
    if (mOwner.IsMinimizedNow() || !mDevice)
        return false;
    // The target is bound once per scene. Each new scene starts with point filtering and alpha
    // blending.
    if (mSceneBegun)
        return true;
    if (mDevice->SetRenderTarget(mTarget.get()) != platform::DisplayResult::Ok)
    {
        mRenderTargetFailed = true;
        return false;
    }
    mRenderTargetFailed = false;
    mSceneBegun = true;
    mLinearFilter = false;
    mAdditive = false;
    return true;
}

void D3DInterface::Flush()
{
    // Without an open scene there is nothing to copy, and the target is not unbound either.
    if (!mSceneBegun)
        return;
    mSceneBegun = false;
    platform::Surface* surface = mDisplay ? mDisplay->mDrawSurface.get() : nullptr;
    if (surface && mTarget)
    {
        // The frame goes into the draw buffer, which the present shows.
        const int width = std::min(surface->Width(), mTarget->Width());
        const int height = std::min(surface->Height(), mTarget->Height());
        // The pixels arrive as tightly packed ARGB rows of width words, which is why the stride
        // passed is width * 4 bytes.
        std::vector<uint32_t> argb(size_t(width) * size_t(height));
        platform::LockedArea locked;
        // If ReadPixels fails, the error is recorded and the copy skipped, but the target is still
        // unbound below.
        if (!CheckDXError(
                "EndScene ReadPixels",
                mDevice->ReadPixels(platform::Rect{0, 0, width, height}, argb.data(), width * 4)) &&
            surface->Lock(nullptr, platform::LockFlags::Wait | platform::LockFlags::WriteOnly,
                          locked) == platform::DisplayResult::Ok)
        {
            for (int y = 0; y < height; ++y)
            {
                const uint32_t* from = argb.data() + size_t(y) * size_t(width);
                // Rows are stepped by the surface's pitch, which may exceed the row's pixel bytes.
                uint8_t* row = locked.bits + ptrdiff_t(y) * locked.pitch;
                // Surfaces that are not 32 bits deep are written as 16-bit pixels, keeping the low
                // half of Pack's result.
                if (locked.format.bitCount == 32)
                {
                    auto* to = reinterpret_cast<uint32_t*>(row);
                    for (int x = 0; x < width; ++x)
                        to[x] = locked.format.Pack(from[x]);
                }
                else
                {
                    auto* to = reinterpret_cast<uint16_t*>(row);
                    for (int x = 0; x < width; ++x)
                        to[x] = uint16_t(locked.format.Pack(from[x]));
                }
            }
            surface->Unlock();
        }
    }
    mDevice->SetRenderTarget(nullptr);
}

void D3DInterface::SetDrawMode(int drawMode)
{
    // Any non-zero mode selects additive blending, and 0 selects alpha blending.
    mAdditive = drawMode != 0;
}

void D3DInterface::SetLinearFilter(bool linear)
{
    mLinearFilter = linear;
}

bool D3DInterface::CreateImageTexture(MemoryImage* image)
{
    TextureData* data = image->mD3DData;
    const bool created = data == nullptr;
    if (created)
    {
        data = new TextureData;
        image->mD3DData = data;
        const DisplayLock hold(mDisplay);
        mImageSet.insert(image);
    }
    // Bits are purged only on the image's first texture creation, and only once a pixel format was
    // obtained, so a failed creation keeps the memory copy.
    const bool purge = created && image->mPurgeBits;
    data->CheckCreateTextures(image, *this);
    if (purge && data->mPixelFormat != 0)
        image->PurgeBits();
    // A pixel format of 0 means no usable texture was made.
    return data->mPixelFormat != 0;
}

void D3DInterface::RemoveImage(MemoryImage* image)
{
    // An image without texture data was never registered, so there is nothing to remove.
    if (!image->mD3DData)
        return;
    delete image->mD3DData;
    image->mD3DData = nullptr;
    const DisplayLock hold(mDisplay);
    mImageSet.erase(image);
}

bool D3DInterface::RecoverBits(MemoryImage* image)
{
    // Recovery needs both the image's texture data and a live device, otherwise it returns false.
    return image->mD3DData && mDevice && image->mD3DData->RecoverBits(image, *this);
}

void D3DInterface::Draw(platform::Texture3D* texture, const D3DVertex* vertices, int count,
                        const int* indices, int indexCount, const char* what)
{
    // Errors are reported under the caller's label, and drawing continues after them.
    CheckDXError(what, mDevice->DrawTriangles(texture, mLinearFilter,
                                              mAdditive ? platform::Blend3D::Additive
                                                        : platform::Blend3D::Alpha,
                                              vertices, count, indices, indexCount));
}

void D3DInterface::DrawTriangleStrip(platform::Texture3D* texture, const D3DVertex* vertices,
                                     int count, const char* what)
{
    // Four-vertex strips use the platform's quad index list of 6 entries, which is two triangles.
    if (count == 4)
    {
        Draw(texture, vertices, count, platform::QuadIndices(vertices, texture != nullptr), 6,
             what);
        return;
    }
    if (count < 3)
        return;
    std::vector<int> indices;
    indices.reserve(size_t(count - 2) * 3);
    // A strip of n vertices yields n - 2 triangles. For example, 5 vertices give (0,1,2), (1,2,3)
    // and (2,3,4).
    for (int i = 0; i + 2 < count; ++i)
        indices.insert(indices.end(), {i, i + 1, i + 2});
    Draw(texture, vertices, count, indices.data(), int(indices.size()), what);
}

void D3DInterface::DrawTriangleFan(platform::Texture3D* texture, const D3DVertex* vertices,
                                   int count, const char* what)
{
    if (count < 3)
        return;
    std::vector<int> indices;
    indices.reserve(size_t(count - 2) * 3);
    // A fan shares vertex 0. For example, 5 vertices give (0,1,2), (0,2,3) and (0,3,4).
    for (int i = 1; i + 1 < count; ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    Draw(texture, vertices, count, indices.data(), int(indices.size()), what);
}

void D3DInterface::DrawTriangleList(platform::Texture3D* texture, const D3DVertex* vertices,
                                    int count, const char* what)
{
    // No index list is passed; the vertices go to the device as they are.
    Draw(texture, vertices, count, nullptr, 0, what);
}

// Sutherland-Hodgman against one bound at a time. A vertex is inside a lower bound when
// its coordinate is at least the bound, inside an upper bound when strictly below it.
namespace
{

template <bool kMin>
bool Inside(const D3DVertex& vertex, int coord, float bound)
{
    const float value = D3DVertexList::GetCoord(vertex, coord);
    return kMin ? value >= bound : value < bound;
}

D3DVertex Crossing(const D3DVertex& prev, const D3DVertex& cur, int coord, float bound)
{
    const double from = D3DVertexList::GetCoord(prev, coord);
    const double to = D3DVertexList::GetCoord(cur, coord);
    // The denominator is never zero, because this is only reached when exactly one endpoint is
    // inside, so the two coordinates differ. For example, from 2 to 6 with bound 4 gives t = 0.5.
    return D3DVertexList::Interpolate(prev, cur, float((bound - from) / (to - from)));
}

template <bool kMin>
void ClipEdge(const D3DVertex& prev, const D3DVertex& cur, int coord, float bound,
              D3DVertexList& out)
{
    const bool prevInside = Inside<kMin>(prev, coord, bound);
    const bool curInside = Inside<kMin>(cur, coord, bound);
    // Both inside emits the end vertex. Leaving emits only the crossing, entering emits the
    // crossing and then the end vertex, and both outside emits nothing.
    if (prevInside && curInside)
    {
        out.Add(cur);
    }
    else if (prevInside)
    {
        out.Add(Crossing(prev, cur, coord, bound));
    }
    else if (curInside)
    {
        out.Add(Crossing(prev, cur, coord, bound));
        out.Add(cur);
    }
}

template <bool kMin>
void ClipVertexList(const D3DVertexList& in, int coord, float bound, D3DVertexList& out)
{
    out.Clear();
    const int count = in.Size();
    // With fewer than two vertices there is no edge, so the output stays empty.
    if (count < 2)
        return;
    // The closing edge from the last vertex back to the first is handled first, so the output
    // begins with in[0] or its crossing.
    ClipEdge<kMin>(in[count - 1], in[0], coord, bound, out);
    for (int i = 0; i + 1 < count; ++i)
        ClipEdge<kMin>(in[i], in[i + 1], coord, bound, out);
}

// The four passes: coordinate x (or u) from minX up to maxX, y (or v) from minY to maxY.
void ClipToBox(D3DVertexList& list, D3DVertexList& scratch, int coordX, int coordY, float minX,
               float minY, float maxX, float maxY)
{
    // Each pass reads one list and writes the other, so after four passes the result is back in
    // list.
    ClipVertexList<true>(list, coordX, minX, scratch);
    ClipVertexList<true>(scratch, coordY, minY, list);
    ClipVertexList<false>(list, coordX, maxX, scratch);
    ClipVertexList<false>(scratch, coordY, maxY, list);
}

} // namespace

void D3DInterface::DrawPolyClipped(platform::Texture3D* texture, const Rect& clipRect,
                                   const D3DVertexList& list, float shift)
{
    D3DVertexList work = list;
    D3DVertexList scratch;
    // The clip uses screen x and y, coordinates 0 and 1. The right and bottom edges are exclusive.
    ClipToBox(work, scratch, 0, 1, float(clipRect.mX), float(clipRect.mY),
              float(clipRect.mX + clipRect.mWidth), float(clipRect.mY + clipRect.mHeight));
    // Fewer than three vertices left means the polygon was clipped away.
    if (work.Size() < 3)
        return;
    for (int i = 0; i < work.Size(); ++i)
    {
        // The shift comes after clipping, so clipping uses the unshifted positions.
        work[i].x += shift;
        work[i].y += shift;
    }
    DrawTriangleFan(texture, work.Data(), work.Size(), "DrawPrimitive (Tri) 2");
}

void D3DInterface::ClipToTextureSquare(D3DVertexList& list)
{
    D3DVertexList scratch;
    // Coordinates 3 and 4, as GetCoord numbers them, are clipped to the unit square: at least 0
    // and below 1.
    ClipToBox(list, scratch, 3, 4, 0, 0, 1, 1);
}

} // namespace Dudi
