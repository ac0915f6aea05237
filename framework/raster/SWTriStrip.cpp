// The triangle front end: strip order, Sutherland-Hodgman clipping in floats, conversion to
// fixed point and the fan of triangles handed to the routine table.
#include "raster/SWTriStrip.h"

#include "core/FixedMath.h"
#include "raster/SWTriTable.h"

#include <cmath>

namespace Dudi
{

namespace
{

// Clipping one triangle against four edges creates at most 8 vertices; the pool is reset
// for every triangle. Like all drawing, the rasteriser runs on the primary thread only.
constexpr int kListRoom = 64;
SWTriVertex gSWTriClipPool[kListRoom];
int gSWTriClipPoolUsed = 0;

uint32_t LerpColor(uint32_t from, uint32_t to, float t)
{
    uint32_t result = 0;
    for (unsigned shift = 0; shift < 32; shift += 8)
    {
        const int a = int((from >> shift) & 0xFF);
        const int b = int((to >> shift) & 0xFF);
        result |= uint32_t(int(float(a) + t * float(b - a))) << shift;
    }
    return result;
}

// The cut point at t along the edge from the outside vertex towards the inside one; always
// in that direction, so the triangles on both sides of a shared edge get the same point.
void LerpAt(const SWTriVertex& outside, const SWTriVertex& inside, SWTriVertex& out, float t)
{
    out.x = outside.x + (inside.x - outside.x) * t;
    out.y = outside.y + (inside.y - outside.y) * t;
    out.u = outside.u + (inside.u - outside.u) * t;
    out.v = outside.v + (inside.v - outside.v) * t;
    out.color = LerpColor(outside.color, inside.color, t);
}

void SWTri_LerpAtX(const SWTriVertex& outside, const SWTriVertex& inside, SWTriVertex& out,
                   float boundary)
{
    LerpAt(outside, inside, out, (boundary - outside.x) / (inside.x - outside.x));
}

void SWTri_LerpAtY(const SWTriVertex& outside, const SWTriVertex& inside, SWTriVertex& out,
                   float boundary)
{
    LerpAt(outside, inside, out, (boundary - outside.y) / (inside.y - outside.y));
}

// One clipping stage over a null-terminated vertex list, keeping the side of the boundary
// where the coordinate is at least (or at most) the boundary; vertices on it are inside.
// Returns the count of the output list, which is null-terminated too.
template <float SWTriVertex::*kAxis, bool kKeepAbove>
int ClipStage(const SWTriVertex** out, const SWTriVertex* const* in, float boundary)
{
    auto inside = [boundary](const SWTriVertex& vertex)
    { return kKeepAbove ? vertex.*kAxis >= boundary : vertex.*kAxis <= boundary; };
    constexpr auto lerp = kAxis == &SWTriVertex::x ? SWTri_LerpAtX : SWTri_LerpAtY;
    int count = 0;
    for (int i = 0; in[i] != nullptr; ++i)
    {
        const SWTriVertex* s = in[i];
        const SWTriVertex* n = in[i + 1] != nullptr ? in[i + 1] : in[0];
        const bool sInside = inside(*s);
        if (sInside)
        {
            out[count++] = s;
        }
        if (sInside != inside(*n))
        {
            SWTriVertex* cut = &gSWTriClipPool[gSWTriClipPoolUsed++];
            lerp(sInside ? *n : *s, sInside ? *s : *n, *cut, boundary);
            out[count++] = cut;
        }
    }
    out[count] = nullptr;
    return count;
}

constexpr auto SWTri_ClipLeft = ClipStage<&SWTriVertex::x, true>;
constexpr auto SWTri_ClipRight = ClipStage<&SWTriVertex::x, false>;
constexpr auto SWTri_ClipTop = ClipStage<&SWTriVertex::y, true>;
constexpr auto SWTri_ClipBottom = ClipStage<&SWTriVertex::y, false>;

// The clipped polygon in out (null-terminated); its vertex count, 0 when it vanished.
int SWTri_ClipTriangle(const SWTriVertex* a, const SWTriVertex* b, const SWTriVertex* c,
                       const SWTriVertex** out, float left, float right, float top, float bottom)
{
    gSWTriClipPoolUsed = 0;
    const SWTriVertex* input[kListRoom] = {a, b, c, nullptr};
    const SWTriVertex* work[kListRoom];
    if (SWTri_ClipLeft(work, input, left) < 3 || SWTri_ClipRight(input, work, right) < 3 ||
        SWTri_ClipTop(work, input, top) < 3)
    {
        return 0;
    }
    const int count = SWTri_ClipBottom(out, work, bottom);
    return count < 3 ? 0 : count;
}

bool IsDrawable(const SWTriVertex& vertex, bool textured)
{
    return std::isfinite(vertex.x) && std::isfinite(vertex.y) &&
           (!textured || (std::isfinite(vertex.u) && std::isfinite(vertex.v)));
}

float Clamp(float value, float low, float high)
{
    return value < low ? low : value > high ? high : value;
}

} // namespace

void SWTri_DrawStrip(const SWTriClipRect& clip, const SWTriTint& colour,
                     const SWTriVertex* vertices, int count, const SWTriTexture* texture,
                     void* bits, int32_t pitch, int format, bool linearBlend, bool vertexColours)
{
    const float left = float(clip.x);
    const float top = float(clip.y);
    const float right = float(int64_t(clip.x) + clip.width - 1);
    const float bottom = float(int64_t(clip.y) + clip.height - 1);

    const bool tint =
        colour.alpha != 255 || colour.red != 255 || colour.green != 255 || colour.blue != 255;
    const bool textured = texture != nullptr;
    const bool alpha = textured && (texture->hasAlpha || texture->hasTrans || linearBlend);
    const bool bilinear = linearBlend;
    const bool gouraud = vertexColours;
    if (count < 3)
    {
        return;
    }

    SWTriTexInfo texInfo{};
    float texWidth = 0;
    float texHeight = 0;
    if (textured)
    {
        texInfo.bits = texture->bits;
        texInfo.width = uint32_t(texture->width);
        texInfo.texelCount = uint32_t(texture->width) * uint32_t(texture->height);
        texWidth = float(texture->width);
        texHeight = float(texture->height);
    }

    for (int k = 0; k + 2 < count; ++k)
    {
        const SWTriVertex& a = vertices[k];
        const SWTriVertex& b = vertices[k % 2 == 0 ? k + 1 : k + 2];
        const SWTriVertex& c = vertices[k % 2 == 0 ? k + 2 : k + 1];
        // A coordinate that is not a number passes every clip test, so such triangles are
        // refused here.
        if (!IsDrawable(a, textured) || !IsDrawable(b, textured) || !IsDrawable(c, textured))
        {
            continue;
        }
        const SWTriVertex* polygon[kListRoom];
        const int corners = SWTri_ClipTriangle(&a, &b, &c, polygon, left, right, top, bottom);
        if (corners < 3)
        {
            continue;
        }

        SWTriFixedVertex fixed[kListRoom];
        for (int i = 0; i < corners; ++i)
        {
            const SWTriVertex& vertex = *polygon[i];
            SWTriFixedVertex& out = fixed[i];
            out = {};
            // Cut points of far-away vertices can land off the boundary by the float error of
            // their size; they are held to the clip rectangle so no pixel outside it is drawn.
            out.x = Fixed::TruncSaturated(double(Clamp(vertex.x, left, right)) * 65536.0);
            out.y = Fixed::TruncSaturated(double(Clamp(vertex.y, top, bottom)) * 65536.0);
            if (textured)
            {
                out.u = Fixed::TruncSaturated(double(vertex.u * texWidth) * 65536.0);
                out.v = Fixed::TruncSaturated(double(vertex.v * texHeight) * 65536.0);
            }
            if (gouraud)
            {
                out.a = int32_t(((vertex.color >> 24) & 0xFF) << 16);
                out.r = int32_t(((vertex.color >> 16) & 0xFF) << 16);
                out.g = int32_t(((vertex.color >> 8) & 0xFF) << 16);
                out.b = int32_t((vertex.color & 0xFF) << 16);
            }
        }

        // The fan (0, 1, 2), (0, 2, 3), ... reuses one window of three records; the routines
        // leave the records as they were.
        SWTriFixedVertex window[3] = {fixed[0], fixed[1], fixed[2]};
        for (int i = 2; i < corners; ++i)
        {
            window[1] = fixed[i - 1];
            window[2] = fixed[i];
            SWTri_Dispatch(textured, alpha, gouraud, tint, window, bits, uint32_t(pitch), &texInfo,
                           &colour, format, bilinear);
        }
    }
}

} // namespace Dudi
