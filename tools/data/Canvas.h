// Drawing helpers shared by every painter of the game's pictures: the palette, a
// cairo surface that writes itself as PNG with fixed bytes, soft shadows, rounded
// shapes and a seeded random source, so that every picture looks drawn by one hand.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace datagen
{

struct Rgb
{
    double r = 0, g = 0, b = 0;
};

inline bool operator==(Rgb a, Rgb b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// 0xRRGGBB.
constexpr Rgb Hex(uint32_t rgb)
{
    return {double((rgb >> 16) & 0xFF) / 255.0, double((rgb >> 8) & 0xFF) / 255.0,
            double(rgb & 0xFF) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
// Towards white (amount > 0) or black (amount < 0), amount -1..1.
Rgb Shade(Rgb colour, double amount);
Rgb Greyed(Rgb colour);

// The palette of the look.
namespace Palette
{
constexpr Rgb kWaterTop = Hex(0x2A9BC4);
constexpr Rgb kWaterUpper = Hex(0x13628F);
constexpr Rgb kWaterLower = Hex(0x0A3560);
constexpr Rgb kWaterDeep = Hex(0x061C36);
constexpr Rgb kLight = Hex(0xBFEFFF);
constexpr Rgb kSand = Hex(0xE2C48A);
constexpr Rgb kSandShadow = Hex(0xB08F58);
constexpr Rgb kCoral = Hex(0xFF6F61);
constexpr Rgb kCoralLight = Hex(0xFF9A76);
constexpr Rgb kCoralDark = Hex(0xC0392B);
constexpr Rgb kStripe = Hex(0xF4E4C1);
constexpr Rgb kPanel = Hex(0x0E2A47);
constexpr Rgb kPanelBorder = Hex(0xF5B942);
constexpr Rgb kPanelGlow = Hex(0x1E4F7A);
constexpr Rgb kButtonTop = Hex(0xF5B942);
constexpr Rgb kButtonBottom = Hex(0xD98E04);
constexpr Rgb kDisabled = Hex(0x8A8F99);
constexpr Rgb kTextLight = Hex(0xFFF6E0);
constexpr Rgb kTextDark = Hex(0x0E2A47);
constexpr Rgb kInk = Hex(0x061C36);
} // namespace Palette

void SetColour(cairo_t* cr, Rgb colour, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Strokes the current path (kept) in a darker shade of fill, 2 px wide.
void Outline(cairo_t* cr, Rgb fill, double width = 2.0);
// A vertical gradient from top to bottom colour over y0..y1, set as the source.
void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// A linear gradient from (x0, y0) to (x1, y1) of the colour, from alpha to clear, set as
// the source.
void FadingGradient(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb colour,
                    double alpha);
// Light falling on cloth, painted over the clip: white at light alpha at (x0, y0) turning
// into black at shade alpha at (x1, y1).
void ClothLight(cairo_t* cr, double x0, double y0, double x1, double y1, double light,
                double shade);
// A highlight from the light in the top left: a soft white glint over the path's
// upper-left part. The path is kept.
void Glint(cairo_t* cr, double cx, double cy, double radius, double strength = 0.55);

// The soft shadow of the shape that path() lays out: offset to the lower right,
// blurred, black at 35 %.
void SoftShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double offset = 3,
                int blur = 4, double alpha = 0.35);
// Blurs an ARGB32 or A8 surface in place (three box passes, radius in pixels).
void BlurSurface(cairo_surface_t* surface, int radius);

// A small fixed-seed generator: the same sequence on every run and machine.
class Random
{
public:
    explicit Random(uint32_t seed) : mState(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next();
    double Uniform(double low, double high);
    int Below(int count) { return int(Next() % uint32_t(count)); }

private:
    uint32_t mState;
};
// Smooth value noise in 0..1 at (x, y) for a seed.
double ValueNoise(double x, double y, uint32_t seed);

// An ARGB32 surface with its context.
class Canvas
{
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return mCr; }
    cairo_surface_t* surface() const { return mSurface; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

private:
    int mWidth;
    int mHeight;
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

// Writes the surface as an 8-bit PNG with straight alpha (RGB when every pixel is
// opaque), with no time or text chunks, so equal pixels give equal bytes. False with the
// reason in error.
bool WritePng(cairo_surface_t* surface, const std::string& path, std::string& error);

} // namespace datagen
