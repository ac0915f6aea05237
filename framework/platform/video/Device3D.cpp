/*
 * Implements Device3D on top of SDL's 2-D renderer. An SdlRenderer owns the SDL renderer and, for
 * the software device, the surface it draws on. The device and each of its textures share that
 * SdlRenderer through shared_ptr, so a texture can tell when the renderer has been destroyed.
 * SdlDevice3D turns vertices and ARGB colours into SDL calls, and it reads textures back by
 * copying them through a scratch render target. CreateDevice3D uses the window's renderer when
 * that renderer supports target textures and the process is not headless; otherwise it uses a
 * software renderer on an ARGB8888 surface of its own.
 */
#include "Device3D.h"

#include "GlStrings.h"
#include "SdlRenderer.h"
#include "platform/system/Headless.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform
{

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : mRenderer(renderer), mSurface(surface)
{
}

SdlRenderer::~SdlRenderer()
{
    // Textures that still hold this SdlRenderer keep it alive, so the destructor runs only after
    // the last of them is gone.
    Destroy();
}

// Frees the renderer before the surface it may draw onto; clearing both pointers makes a second
// call do nothing.
void SdlRenderer::Destroy()
{
    if (mRenderer)
        SDL_DestroyRenderer(mRenderer);
    mRenderer = nullptr;
    if (mSurface)
        SDL_FreeSurface(mSurface);
    mSurface = nullptr;
}

namespace
{

// A software device's textures are at most this big on a side unless told otherwise.
constexpr int kSoftwareTextureLimit = 2048;

// Any other value, including a set of several format bits, falls back to ARGB8888.
Uint32 SdlFormat(unsigned format)
{
    switch (format)
    {
    case TextureFormat::Argb4444:
        return SDL_PIXELFORMAT_ARGB4444;
    case TextureFormat::Rgb565:
        return SDL_PIXELFORMAT_RGB565;
    default:
        return SDL_PIXELFORMAT_ARGB8888;
    }
}

// A 64-bit FNV-1a digest of text, continued from seed.
uint64_t Digest(const std::string& text, uint64_t seed)
{
    for (unsigned char c : text)
        seed = (seed ^ c) * 1099511628211ull;
    return seed;
}

class SdlTexture3D : public Texture3D
{
public:
    SdlTexture3D(std::shared_ptr<SdlRenderer> renderer, SDL_Texture* texture, int width, int height,
                 unsigned format)
        : mRenderer(std::move(renderer)), mTexture(texture), mWidth(width), mHeight(height),
          mFormat(format)
    {
    }
    ~SdlTexture3D() override
    {
        // A destroyed renderer took its textures with it.
        if (mRenderer->Get())
            SDL_DestroyTexture(mTexture);
    }
    SdlTexture3D(const SdlTexture3D&) = delete;
    SdlTexture3D& operator=(const SdlTexture3D&) = delete;

    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }
    unsigned Format() const override { return mFormat; }
    // Returns null once the renderer is gone, so TextureOf then yields null and the device methods
    // answer InvalidParams.
    SDL_Texture* Get() const { return mRenderer->Get() ? mTexture : nullptr; }

private:
    std::shared_ptr<SdlRenderer> mRenderer;
    SDL_Texture* mTexture;
    int mWidth;
    int mHeight;
    unsigned mFormat;
};

// The static_cast relies on every Texture3D handed to this device coming from
// SdlDevice3D::CreateTexture.
SDL_Texture* TextureOf(Texture3D* texture)
{
    return texture ? static_cast<SdlTexture3D*>(texture)->Get() : nullptr;
}

HResult Result(int sdlResult)
{
    // SDL reports success as 0; any failure code collapses to Generic.
    return sdlResult == 0 ? DisplayResult::Ok : DisplayResult::Generic;
}

// The adapter's own names where the renderer is OpenGL and its context is current.
void ReadDriverTexts(DeviceInfo3D& info)
{
    // Renderer names starting with "opengl" (for example "opengles2") take the GL strings; every
    // other renderer keeps empty texts here.
    if (info.renderer.compare(0, 6, "opengl") != 0)
        return;
    const GlStrings driver = ReadGlStrings();
    info.vendor = driver.vendor;
    info.description = driver.renderer;
    info.driverVersion = driver.version;
}

// What a device drawing with the renderer offers, and the names of its adapter.
DeviceInfo3D DescribeRenderer(SDL_Renderer* renderer, int textureLimit)
{
    DeviceInfo3D info;
    SDL_RendererInfo sdl{};
    if (!renderer || SDL_GetRendererInfo(renderer, &sdl) != 0)
        return info;
    info.renderer = sdl.name ? sdl.name : "";
    info.accelerated = (sdl.flags & SDL_RENDERER_ACCELERATED) != 0;
    info.maxTextureWidth = sdl.max_texture_width;
    info.maxTextureHeight = sdl.max_texture_height;
    // A limit of 0 leaves SDL's values as they are. Otherwise both a missing SDL limit (0) and a
    // larger one are capped, so the software renderer with the limit 2048 reports 2048 by 2048.
    if (textureLimit > 0 && (info.maxTextureWidth == 0 || info.maxTextureWidth > textureLimit))
        info.maxTextureWidth = textureLimit;
    if (textureLimit > 0 && (info.maxTextureHeight == 0 || info.maxTextureHeight > textureLimit))
        info.maxTextureHeight = textureLimit;
    // SDL converts any of them to what the renderer holds natively.
    info.textureFormats = TextureFormat::Argb8888 | TextureFormat::Argb4444 | TextureFormat::Rgb565;
    ReadDriverTexts(info);
    SDL_version version;
    SDL_GetVersion(&version);
    const std::string sdlVersion = "SDL " + std::to_string(version.major) + "." +
                                   std::to_string(version.minor) + "." +
                                   std::to_string(version.patch);
    // When the GL strings gave no vendor, or were never read, SDL and its version stand in as the
    // adapter.
    if (info.vendor.empty())
    {
        info.vendor = "SDL";
        info.description = info.renderer + " renderer";
        info.driverVersion = sdlVersion;
    }
    // The newlines keep fields apart, so moving text from one field to the next changes the
    // digest.
    const std::string identity = info.renderer + '\n' + info.vendor + '\n' + info.description +
                                 '\n' + info.driverVersion;
    // The high half continues the digest from the low half's value over the same text, which gives
    // 16 bytes. Byte i of each half holds its bits 8i to 8i+7.
    const uint64_t low = Digest(identity, 14695981039346656037ull);
    const uint64_t high = Digest(identity, low);
    for (int i = 0; i < 8; ++i)
    {
        info.adapterId[size_t(i)] = uint8_t(low >> (8 * i));
        info.adapterId[size_t(8 + i)] = uint8_t(high >> (8 * i));
    }
    return info;
}

class SdlDevice3D : public Device3D
{
public:
    SdlDevice3D(std::shared_ptr<SdlRenderer> renderer, int textureLimit)
        : mRenderer(std::move(renderer)), mTextureLimit(textureLimit)
    {
    }

    // Recomputed on each call, including the GL strings, which need the renderer's context to be
    // current.
    DeviceInfo3D Info() const override { return DescribeRenderer(Renderer(), mTextureLimit); }

    HResult CreateTexture(int width, int height, unsigned format, bool renderTarget,
                          std::shared_ptr<Texture3D>& out) override
    {
        // Clearing out first means that every failure leaves the caller with no texture.
        out.reset();
        if (!Renderer() || width <= 0 || height <= 0)
            return DisplayResult::InvalidParams;
        // The stored format is changed too, so Format() and ReadTexture report ARGB8888 for render
        // targets.
        if (renderTarget)
            format = TextureFormat::Argb8888;
        SDL_Texture* texture = SDL_CreateTexture(
            Renderer(), SdlFormat(format),
            renderTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width, height);
        // Every creation failure is reported as OutOfVideoMemory, whatever SDL's reason was.
        if (!texture)
            return DisplayResult::OutOfVideoMemory;
        out = std::make_shared<SdlTexture3D>(mRenderer, texture, width, height, format);
        return DisplayResult::Ok;
    }

    HResult WriteTexture(Texture3D& texture, const void* texels, int pitch) override
    {
        SDL_Texture* sdl = TextureOf(&texture);
        return sdl ? Result(SDL_UpdateTexture(sdl, nullptr, texels, pitch))
                   : DisplayResult::InvalidParams;
    }

    HResult ReadTexture(Texture3D& texture, void* texels, int pitch) override
    {
        // Only a render target can be read: the texture is copied into one.
        SDL_Texture* sdl = TextureOf(&texture);
        if (!sdl)
            return DisplayResult::InvalidParams;
        // A static texture cannot be read directly, so it is drawn into this scratch render target
        // of the same size.
        std::shared_ptr<Texture3D> scratch;
        HResult result = CreateTexture(texture.Width(), texture.Height(), TextureFormat::Argb8888,
                                       true, scratch);
        if (result != DisplayResult::Ok)
            return result;
        // The caller's render target and the texture's blend and colour mods are saved so that
        // each of them can be restored below.
        SDL_Texture* previous = SDL_GetRenderTarget(Renderer());
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(sdl, &blend);
        Uint8 red = 255;
        Uint8 green = 255;
        Uint8 blue = 255;
        Uint8 alpha = 255;
        SDL_GetTextureColorMod(sdl, &red, &green, &blue);
        SDL_GetTextureAlphaMod(sdl, &alpha);
        // With no blending and neutral mods, the copy reproduces the texels exactly instead of
        // tinting them or mixing them with the scratch contents.
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(sdl, 255, 255, 255);
        SDL_SetTextureAlphaMod(sdl, 255);
        // Holds 32-bit pixels, so its pitch is Width * 4 bytes.
        std::vector<uint32_t> argb(size_t(texture.Width()) * size_t(texture.Height()));
        result = Result(SDL_SetRenderTarget(Renderer(), TextureOf(scratch.get())));
        if (result == DisplayResult::Ok)
            result = Result(SDL_RenderCopy(Renderer(), sdl, nullptr, nullptr));
        if (result == DisplayResult::Ok)
            result = Result(SDL_RenderReadPixels(Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                 argb.data(), texture.Width() * 4));
        // Restoration runs whether or not the copy and the read succeeded.
        SDL_SetRenderTarget(Renderer(), previous);
        SDL_SetTextureBlendMode(sdl, blend);
        SDL_SetTextureColorMod(sdl, red, green, blue);
        SDL_SetTextureAlphaMod(sdl, alpha);
        if (result != DisplayResult::Ok)
            return result;
        // Converts to the texture's own format, so the caller gets the same layout that
        // WriteTexture takes.
        return Result(SDL_ConvertPixels(texture.Width(), texture.Height(), SDL_PIXELFORMAT_ARGB8888,
                                        argb.data(), texture.Width() * 4,
                                        SdlFormat(texture.Format()), texels, pitch));
    }

    HResult SetRenderTarget(Texture3D* target) override
    {
        if (!Renderer())
            return DisplayResult::SurfaceLost;
        // A null target gives a null SDL texture, which sends drawing back to the renderer's
        // default target.
        return Result(SDL_SetRenderTarget(Renderer(), TextureOf(target)));
    }

    HResult Clear(uint32_t argb) override
    {
        if (!Renderer())
            return DisplayResult::SurfaceLost;
        // Example: 0x80FF0000 becomes red 255, green 0, blue 0 and alpha 128.
        SDL_SetRenderDrawColor(Renderer(), Uint8(argb >> 16), Uint8(argb >> 8), Uint8(argb),
                               Uint8(argb >> 24));
        return Result(SDL_RenderClear(Renderer()));
    }

    HResult DrawTriangles(Texture3D* texture, bool linearFilter, Blend3D blend,
                          const Vertex3D* vertices, int vertexCount, const int* indices,
                          int indexCount) override
    {
        if (!Renderer())
            return DisplayResult::SurfaceLost;
        SDL_Texture* sdl = TextureOf(texture);
        if (texture && !sdl)
            return DisplayResult::InvalidParams;
        // Only Additive selects SDL_BLENDMODE_ADD; Alpha uses SDL_BLENDMODE_BLEND.
        const SDL_BlendMode mode =
            blend == Blend3D::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (sdl)
        {
            // The blend and scale modes are set on the texture itself and stay set after this
            // call.
            SDL_SetTextureBlendMode(sdl, mode);
            SDL_SetTextureScaleMode(sdl, linearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        else
        {
            SDL_SetRenderDrawBlendMode(Renderer(), mode);
        }
        // The member buffer is reused from call to call, so it grows only when more vertices come.
        mVertices.resize(size_t(vertexCount));
        for (int i = 0; i < vertexCount; ++i)
        {
            const Vertex3D& from = vertices[i];
            SDL_Vertex& to = mVertices[size_t(i)];
            // SDL puts pixel centres at half coordinates.
            to.position = SDL_FPoint{from.x + 0.5f, from.y + 0.5f};
            to.color = SDL_Color{Uint8(from.color >> 16), Uint8(from.color >> 8), Uint8(from.color),
                                 Uint8(from.color >> 24)};
            to.tex_coord = SDL_FPoint{from.u, from.v};
        }
        // Null indices are passed through as they are, and SDL then takes every three vertices as
        // a triangle.
        return Result(SDL_RenderGeometry(Renderer(), sdl, mVertices.data(), vertexCount, indices,
                                         indexCount));
    }

    HResult DrawLineStrip(Blend3D blend, const Vertex3D* vertices, int vertexCount) override
    {
        if (!Renderer())
            return DisplayResult::SurfaceLost;
        if (vertexCount < 2)
            return DisplayResult::InvalidParams;
        SDL_SetRenderDrawBlendMode(Renderer(), blend == Blend3D::Additive ? SDL_BLENDMODE_ADD
                                                                          : SDL_BLENDMODE_BLEND);
        // Only the first vertex's colour is used for the whole strip.
        const uint32_t color = vertices[0].color;
        SDL_SetRenderDrawColor(Renderer(), Uint8(color >> 16), Uint8(color >> 8), Uint8(color),
                               Uint8(color >> 24));
        // Each segment lights its first pixel and not its last, as a 3-D device's lines do.
        std::vector<SDL_Point> points;
        for (int i = 0; i + 1 < vertexCount; ++i)
        {
            // floor(v + 0.5) rounds to the nearest pixel, with halves rounding up.
            int x = int(std::floor(vertices[i].x + 0.5f));
            int y = int(std::floor(vertices[i].y + 0.5f));
            const int endX = int(std::floor(vertices[i + 1].x + 0.5f));
            const int endY = int(std::floor(vertices[i + 1].y + 0.5f));
            const int dx = std::abs(endX - x);
            const int dy = -std::abs(endY - y);
            const int stepX = x < endX ? 1 : -1;
            const int stepY = y < endY ? 1 : -1;
            // Bresenham's line. Example: (0,0) to (3,1) starts with dx 3, dy -1 and error 2, plots
            // (0,0), (1,0) and (2,1), and stops at (3,1) without plotting it; the next segment
            // starts there.
            int error = dx + dy;
            while (x != endX || y != endY)
            {
                points.push_back(SDL_Point{x, y});
                const int twice = 2 * error;
                if (twice >= dy)
                {
                    error += dy;
                    x += stepX;
                }
                if (twice <= dx)
                {
                    error += dx;
                    y += stepY;
                }
            }
        }
        // Points stays empty when every segment has zero length, and then nothing is drawn.
        if (points.empty())
            return DisplayResult::Ok;
        return Result(SDL_RenderDrawPoints(Renderer(), points.data(), int(points.size())));
    }

    HResult ReadPixels(const Rect& area, uint32_t* argb, int pitch) override
    {
        if (!Renderer())
            return DisplayResult::SurfaceLost;
        // The rectangle is in pixels of the current render target.
        const SDL_Rect rect{area.x, area.y, area.width, area.height};
        return Result(
            SDL_RenderReadPixels(Renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, argb, pitch));
    }

private:
    // Null once the SdlRenderer has been destroyed; each drawing method checks this and answers
    // SurfaceLost.
    SDL_Renderer* Renderer() const { return mRenderer->Get(); }

    std::shared_ptr<SdlRenderer> mRenderer;
    int mTextureLimit;
    std::vector<SDL_Vertex> mVertices;
};

} // namespace

std::unique_ptr<Device3D> CreateSoftwareDevice3D(int width, int height, int maxTextureSize)
{
    // The canvas becomes the software renderer's target, and ownership passes to SdlRenderer,
    // which frees it in Destroy.
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas)
        return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
    if (!renderer)
    {
        // The canvas is not owned by anything yet, so it is freed here.
        SDL_FreeSurface(canvas);
        return nullptr;
    }
    return std::make_unique<SdlDevice3D>(std::make_shared<SdlRenderer>(renderer, canvas),
                                         maxTextureSize);
}

namespace
{
// The window's renderer when a device may draw with it; null otherwise.
std::shared_ptr<SdlRenderer> WindowRenderer(const Window* window)
{
    if (!window || IsHeadless())
        return nullptr;
    std::shared_ptr<SdlRenderer> renderer = window->Renderer();
    SDL_RendererInfo info{};
    // Support for target textures is required because render-target textures and ReadTexture
    // depend on it.
    if (renderer && renderer->Get() && SDL_GetRendererInfo(renderer->Get(), &info) == 0 &&
        (info.flags & SDL_RENDERER_TARGETTEXTURE))
        return renderer;
    return nullptr;
}
} // namespace

std::unique_ptr<Device3D> CreateDevice3D(const Window* window, int width, int height)
{
    if (std::shared_ptr<SdlRenderer> renderer = WindowRenderer(window))
        return std::make_unique<SdlDevice3D>(std::move(renderer), 0);
    return CreateSoftwareDevice3D(width, height, kSoftwareTextureLimit);
}

DeviceInfo3D IdentifyDevice3D(const Window* window)
{
    if (const std::shared_ptr<SdlRenderer> renderer = WindowRenderer(window))
        return DescribeRenderer(renderer->Get(), 0);
    // The smallest software renderer names it as well as any.
    const std::unique_ptr<Device3D> software = CreateSoftwareDevice3D(1, 1, kSoftwareTextureLimit);
    // If even the 1x1 device cannot be created, an empty DeviceInfo3D is returned.
    return software ? software->Info() : DeviceInfo3D();
}

} // namespace platform
