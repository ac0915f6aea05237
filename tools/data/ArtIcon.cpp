// The game's icon: a tile of lit water under a stall's awning, the board's yellow fish
// swimming across it over a strip of sand. The desktop shows it at 16 to 64 pixels, so it
// keeps to few, large shapes of strong contrast: a fish seen side-on, tail and all, warm
// on the cool water, reads at any size.
#include "Art.h"

#include <cmath>

namespace datagen
{

namespace
{

// The drawing is laid out on 64 units, whatever the icon's size.
constexpr double kUnits = 64;
constexpr double kRadius = 14;

void Tile(cairo_t* cr)
{
    RoundedRect(cr, 1, 1, kUnits - 2, kUnits - 2, kRadius);
}

void Water(cairo_t* cr)
{
    Tile(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kUnits);
    const Rgb stops[] = {Palette::kWaterTop, Palette::kWaterUpper, Palette::kWaterLower};
    for (int i = 0; i < 3; ++i)
        cairo_pattern_add_color_stop_rgb(p, i / 2.0, stops[i].r, stops[i].g, stops[i].b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Two shafts of light slanting down from the top left.
void Rays(cairo_t* cr)
{
    const double shafts[][2] = {{4, 9}, {20, 6}};
    for (const auto& [x, w] : shafts)
    {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + w, 0);
        cairo_line_to(cr, x + w * 1.6 + 26, 56);
        cairo_line_to(cr, x + 26, 56);
        cairo_close_path(cr);
        FadingGradient(cr, 0, 0, 0, 56, Palette::kLight, 0.3);
        cairo_fill(cr);
    }
}

void Sand(cairo_t* cr)
{
    cairo_move_to(cr, 0, 52);
    cairo_curve_to(cr, 16, 47, 30, 53, 44, 50);
    cairo_curve_to(cr, 52, 48, 58, 48, kUnits, 49);
    cairo_line_to(cr, kUnits, kUnits);
    cairo_line_to(cr, 0, kUnits);
    cairo_close_path(cr);
    VerticalGradient(cr, 47, kUnits, Palette::kSand, Palette::kSandShadow);
    cairo_fill(cr);
}

// The stall's awning across the top: coral and cream stripes ending in scallops.
void Awning(cairo_t* cr)
{
    constexpr int kStripes = 5;
    constexpr double kDepth = 8;
    const double width = kUnits / kStripes;
    auto shape = [&](cairo_t* c)
    {
        cairo_rectangle(c, 0, 0, kUnits, kDepth);
        for (int i = 0; i < kStripes; ++i)
        {
            cairo_new_sub_path(c);
            cairo_arc(c, width * (i + 0.5), kDepth, width / 2, 0, M_PI);
        }
    };
    SoftShadow(cr, shape, 2, 2, 0.3);
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    for (int i = 0; i < kStripes; ++i)
    {
        cairo_rectangle(cr, i * width, 0, width, kDepth + width);
        SetColour(cr, i % 2 == 0 ? Palette::kCoral : Palette::kStripe);
        cairo_fill(cr);
    }
    ClothLight(cr, 0, 0, 0, kDepth + width / 2, 0.3, 0.2);
    cairo_restore(cr);
    for (int i = 0; i < kStripes; ++i)
    {
        cairo_new_sub_path(cr);
        cairo_arc(cr, width * (i + 0.5), kDepth, width / 2, 0, M_PI);
    }
    SetColour(cr, Shade(Palette::kCoral, -0.45));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void Bubble(cairo_t* cr, double x, double y, double r)
{
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColour(cr, Palette::kLight, 0.3);
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::kLight, 0.95);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.3, 0, 2 * M_PI);
    SetColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

} // namespace

void PaintAppIcon(cairo_t* cr, int size)
{
    cairo_save(cr);
    cairo_scale(cr, size / kUnits, size / kUnits);
    cairo_save(cr);
    Tile(cr);
    cairo_clip(cr);
    Water(cr);
    Rays(cr);
    Sand(cr);
    Bubble(cr, 53, 30, 3.2);
    Bubble(cr, 56, 21, 2.2);
    cairo_save(cr);
    cairo_translate(cr, 3, 10);
    PaintCreature(cr, "yellow", 52, 0.25);
    cairo_restore(cr);
    Awning(cr);
    cairo_restore(cr);
    // The light from the top left on the tile, and its rim.
    Tile(cr);
    Glint(cr, kUnits / 2, kUnits / 2, kUnits / 2, 0.25);
    Outline(cr, Palette::kWaterLower, 2);
    cairo_new_path(cr);
    cairo_restore(cr);
}

} // namespace datagen
