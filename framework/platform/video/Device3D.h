// The 3-D device: textured, vertex-coloured triangles and lines drawn with alpha or
// additive blending into a render target, textures in a few pixel formats, and
// read-back of what was drawn. It is SDL's 2-D renderer: on a desktop the window's own
// renderer (OpenGL where the machine has it), off screen and in tests SDL's software
// renderer on a surface of its own, which draws the same pixels on every machine.
//
// Coordinates follow the display code's convention: the centre of the top-left pixel
// is (0, 0), so a rectangle from (x - 0.5, y - 0.5) covers its pixels exactly.
#pragma once

#include "Rect.h"
#include "platform/window/WinCodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform
{

class Window;

// Texture formats as bits, so that a set of them fits in one number.
namespace TextureFormat
{
constexpr unsigned Argb8888 = 1;
constexpr unsigned Argb4444 = 2;
constexpr unsigned Rgb565 = 4;
} // namespace TextureFormat

enum class Blend3D
{
    // source x source alpha + destination x (1 - source alpha)
    Alpha,
    // source x source alpha + destination
    Additive,
};

struct Vertex3D
{
    float x = 0;
    float y = 0;
    // 0xAARRGGBB; multiplies the texel (or is the colour without a texture).
    uint32_t color = 0xFFFFFFFF;
    float u = 0;
    float v = 0;
};

// The two triangles of a quad whose corners come as a strip (v0, v1, v2, v3: the
// diagonals are v0-v3 and v1-v2). SDL's software renderer takes two triangles that share
// the diagonal from top left to bottom right on screen for an upright rectangle and copies
// it as one, texel for texel, whatever the texture's orientation and the blend. So an
// upright textured rectangle, whose texture runs along its sides, is cut along that
// diagonal (the general triangle path drifts by a texel across wide textures), and every
// other quad along the other one.
inline const int* QuadIndices(const Vertex3D corners[4], bool textured)
{
    static constexpr int kMainDiagonal[6] = {0, 1, 3, 0, 3, 2};
    static constexpr int kOtherDiagonal[6] = {0, 1, 2, 2, 1, 3};
    const bool upright = corners[0].x == corners[1].x && corners[0].y == corners[2].y &&
                         corners[2].x == corners[3].x && corners[1].y == corners[3].y &&
                         corners[0].u == corners[1].u && corners[0].v == corners[2].v &&
                         corners[2].u == corners[3].u && corners[1].v == corners[3].v;
    const bool mainFalls = (corners[3].x - corners[0].x) * (corners[3].y - corners[0].y) >= 0;
    return (textured && upright) == mainFalls ? kMainDiagonal : kOtherDiagonal;
}

struct DeviceInfo3D
{
    // The renderer's name ("software", "opengl", ...).
    std::string renderer;
    // The graphics adapter as the driver names it ("Mesa", "llvmpipe (LLVM 15.0.6)"...);
    // the renderer's name when it has no driver of its own.
    std::string vendor;
    std::string description;
    std::string driverVersion;
    // Changes with the adapter and its driver: a digest of the four texts above.
    std::array<uint8_t, 16> adapterId{};
    bool accelerated = false;
    // 0 when the renderer sets no limit.
    int maxTextureWidth = 0;
    int maxTextureHeight = 0;
    // TextureFormat bits.
    unsigned textureFormats = 0;
};

class Texture3D
{
public:
    virtual ~Texture3D() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual unsigned Format() const = 0;
};

class Device3D
{
public:
    virtual ~Device3D() = default;

    virtual DeviceInfo3D Info() const = 0;

    // A texture of one TextureFormat; a render target is always Argb8888.
    virtual HResult CreateTexture(int width, int height, unsigned format, bool renderTarget,
                                  std::shared_ptr<Texture3D>& out) = 0;
    // Texels in the texture's own format, pitch bytes from row to row.
    virtual HResult WriteTexture(Texture3D& texture, const void* texels, int pitch) = 0;
    virtual HResult ReadTexture(Texture3D& texture, void* texels, int pitch) = 0;

    // Where drawing goes: a render-target texture, or the window (null).
    virtual HResult SetRenderTarget(Texture3D* target) = 0;
    virtual HResult Clear(uint32_t argb) = 0;
    // A triangle list (indices null: every three vertices) or indexed triangles.
    virtual HResult DrawTriangles(Texture3D* texture, bool linearFilter, Blend3D blend,
                                  const Vertex3D* vertices, int vertexCount, const int* indices,
                                  int indexCount) = 0;
    // Connected lines through the points, in the colour of the first vertex; each
    // segment lights the pixel of its start and not that of its end.
    virtual HResult DrawLineStrip(Blend3D blend, const Vertex3D* vertices, int vertexCount) = 0;
    // The render target's pixels of area as ARGB, pitch bytes from row to row.
    virtual HResult ReadPixels(const Rect& area, uint32_t* argb, int pitch) = 0;
};

// A device drawing off screen with SDL's software renderer on a surface of the given
// size; its textures may be at most maxTextureSize on a side (0: no limit).
std::unique_ptr<Device3D> CreateSoftwareDevice3D(int width, int height, int maxTextureSize);
// The window's own renderer; the software device when the window has none or the
// process runs headless.
std::unique_ptr<Device3D> CreateDevice3D(const Window* window, int width, int height);
// What CreateDevice3D would give for the window, as its Info() names it, without a device
// of its own: no render target, no textures, nothing drawn.
DeviceInfo3D IdentifyDevice3D(const Window* window);

} // namespace platform
