// Full-screen pictures: deep water lit from the top left, rays and bubbles, a sandy
// floor with coral at the edges and, in the bazaar scenes, market stalls under striped
// awnings with warm lanterns.
#include "Art.h"
#include "LevelTrail.h"

#include <cmath>
#include <vector>

namespace datagen
{

namespace
{

// Fills the whole picture with a top-to-bottom gradient of four water colours at offsets 0, 1/3,
// 2/3 and 1, each darkened by the same amount, so a darkness of 0 keeps the palette as it is and
// the Kelp scene's 0.12 dims every stop alike.
void Water(cairo_t* cr, int width, int height, double darkness)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, height);
    const Rgb stops[] = {Palette::kWaterTop, Palette::kWaterUpper, Palette::kWaterLower,
                         Palette::kWaterDeep};
    for (int i = 0; i < 4; ++i)
    {
        const Rgb c = Shade(stops[i], -darkness);
        cairo_pattern_add_color_stop_rgb(p, i / 3.0, c.r, c.g, c.b);
    }
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Slanted shafts of light from the surface, brighter at the top, soft at their edges,
// added over the water.
void Rays(cairo_t* cr, int width, int height, Random& random)
{
    // Rays go on their own canvas so the blur softens only them and not the water already painted
    // on cr.
    Canvas rays(width, height);
    cairo_t* r = rays.cr();
    for (int i = 0; i < 7; ++i)
    {
        // Each ray is a quadrilateral that starts w wide at the surface and widens to 1.8·w,
        // shifted right by 0.45·height. With a height of 768, the slant is 345.6 and the bottom
        // edge sits at 652.8.
        const double x = random.Uniform(-100, width * 0.85);
        const double w = random.Uniform(40, 120);
        const double slant = height * 0.45;
        cairo_move_to(r, x, 0);
        cairo_line_to(r, x + w, 0);
        cairo_line_to(r, x + w * 1.8 + slant, height * 0.85);
        cairo_line_to(r, x + slant, height * 0.85);
        cairo_close_path(r);
        FadingGradient(r, 0, 0, 0, height * 0.85, Palette::kLight, random.Uniform(0.05, 0.13));
        cairo_fill(r);
    }
    // Drawing the blurred layer with the ADD operator only brightens what lies beneath, so the
    // rays light the water without hiding it.
    BlurSurface(rays.surface(), 14);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source_surface(cr, rays.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A bubble is a faint disc at a quarter of alpha with a rim at full alpha, plus a white spot
// offset up and left to catch the light from the top left.
void Bubble(cairo_t* cr, double x, double y, double r, double alpha)
{
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColour(cr, Palette::kLight, alpha * 0.25);
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::kLight, alpha);
    // The rim is never thinner than 1: for r = 2, 0.15·r is 0.3, so the width becomes 1.
    cairo_set_line_width(cr, std::max(1.0, r * 0.15));
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.25, 0, 2 * M_PI);
    SetColour(cr, {1, 1, 1}, alpha);
    cairo_fill(cr);
}

void Bubbles(cairo_t* cr, int width, int height, Random& random, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const double x = random.Uniform(0, width);
        // Bubbles keep to the top 80% of the height, above most of the sand floor.
        const double y = random.Uniform(0, height * 0.8);
        Bubble(cr, x, y, random.Uniform(2, 9), random.Uniform(0.25, 0.6));
    }
}

// Far reef hills, blue with distance.
void Hills(cairo_t* cr, int width, double base, double amplitude, Rgb colour, uint32_t seed)
{
    // The outline starts and ends 200 below base, so the filled hill reaches down behind the sand
    // that Sand paints later.
    cairo_move_to(cr, 0, base + 200);
    for (int x = 0; x <= width; x += 8)
    {
        // The height is a broad noise with a 140-pixel scale plus a finer one with a 45-pixel
        // scale at 0.4 of the amplitude, sampled every 8 pixels. The seed and seed + 1 keep the
        // two noises apart.
        const double y = base - amplitude * ValueNoise(x / 140.0, 0.5, seed) -
                         amplitude * 0.4 * ValueNoise(x / 45.0, 2.5, seed + 1);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, width, base + 200);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
}

// The sandy floor from y down, with ripples and speckles.
void Sand(cairo_t* cr, int width, int height, double top, uint32_t seed)
{
    // The floor outline is rebuilt whenever it is needed because a fill or a clip uses up the
    // current path. It is used once to fill the sand and once to clip the ripples, speckles and
    // fade to it.
    auto floor = [&](cairo_t* c)
    {
        cairo_move_to(c, 0, height);
        for (int x = 0; x <= width; x += 8)
            cairo_line_to(
                c, x, top + 22 * std::sin(x / 170.0 + seed) + 14 * ValueNoise(x / 60.0, 1, seed));
        cairo_line_to(c, width, height);
        cairo_close_path(c);
    };
    floor(cr);
    VerticalGradient(cr, top - 30, height, Palette::kSand, Palette::kSandShadow);
    cairo_fill(cr);
    cairo_save(cr);
    floor(cr);
    cairo_clip(cr);
    // Ripples.
    for (double y = top + 20; y < height; y += 18)
    {
        cairo_move_to(cr, 0, y);
        for (int x = 0; x <= width; x += 16)
            cairo_line_to(cr, x,
                          y + 4 * std::sin(x / 38.0 + y) + 3 * ValueNoise(x / 30.0, y, seed));
        SetColour(cr, Palette::kSandShadow, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // A local generator seeded from seed places the same 500 speckles on every call. Two out of
    // three (i % 3 non-zero) use the shadow colour, and every third uses kStripe.
    Random random(seed);
    for (int i = 0; i < 500; ++i)
    {
        cairo_arc(cr, random.Uniform(0, width), random.Uniform(top, height),
                  random.Uniform(0.6, 1.8), 0, 2 * M_PI);
        SetColour(cr, i % 3 ? Palette::kSandShadow : Palette::kStripe, 0.6);
        cairo_fill(cr);
    }
    // The floor darkens towards the back and fades into the water at its edge.
    FadingGradient(cr, 0, top - 30, 0, top + 60, Palette::kWaterLower, 0.55);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A branching coral from its foot at (x, y), growing up.
void CoralBranch(cairo_t* cr, double x, double y, double angle, double length, double width,
                 int depth, Random& random)
{
    // The angle is measured from straight up: 0 grows vertically, and a positive angle leans to
    // the right.
    const double ex = x + std::sin(angle) * length;
    const double ey = y - std::cos(angle) * length;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x + std::sin(angle + 0.3) * length * 0.5,
                   y - std::cos(angle + 0.3) * length * 0.5, ex, ey + length * 0.2, ex, ey);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // With the depth of 3 that Coral passes, each stroke splits into two until depth 0, which
    // makes 1 + 2 + 4 + 8 = 15 strokes. Each level is 0.72 as wide and 0.55–0.8 as long.
    if (depth == 0)
        return;
    const int branches = 2;
    for (int i = 0; i < branches; ++i)
        CoralBranch(cr, ex, ey, angle + (i == 0 ? -1 : 1) * random.Uniform(0.3, 0.7),
                    length * random.Uniform(0.55, 0.8), width * 0.72, depth - 1, random);
}

void Coral(cairo_t* cr, double x, double y, double scale, Rgb colour, Random& random)
{
    cairo_save(cr);
    // The outline in the darker shade, then the body, then a lit edge.
    const uint32_t seed = random.Next();
    for (int layer = 0; layer < 3; ++layer)
    {
        Random branch(seed);
        // Only the outline layer gets 4 extra width, so it shows as a dark border around the body.
        // The highlight is narrower (5·scale), half transparent and moved 1.5 up and left.
        const double widen = layer == 0 ? 4 : 0;
        cairo_save(cr);
        if (layer == 2)
            cairo_translate(cr, -1.5, -1.5);
        SetColour(cr,
                  layer == 0   ? Shade(colour, -0.45)
                  : layer == 1 ? colour
                               : Shade(colour, 0.3),
                  layer == 2 ? 0.5 : 1.0);
        CoralBranch(cr, x, y, branch.Uniform(-0.2, 0.2), 60 * scale,
                    (layer == 2 ? 5 : 14) * scale + widen, 3, branch);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// Each weed is a closed leaf that runs from x − 6 to x + 6 at its foot up to a tip at x + sway.
// The control points are bent by fractions of the same sway, so the whole blade leans one way.
void Weed(cairo_t* cr, double x, double y, double height, Rgb colour, Random& random)
{
    const double sway = random.Uniform(-30, 30);
    cairo_move_to(cr, x - 6, y);
    cairo_curve_to(cr, x - 20 + sway * 0.3, y - height * 0.4, x + 18 + sway * 0.6, y - height * 0.7,
                   x + sway, y - height);
    cairo_curve_to(cr, x + 10 + sway * 0.6, y - height * 0.7, x - 8 + sway * 0.3, y - height * 0.4,
                   x + 6, y);
    cairo_close_path(cr);
    SetColour(cr, colour, 0.95);
    cairo_fill_preserve(cr);
    Outline(cr, colour, 1.5);
    // The path is cleared so the next shape does not join onto this leaf.
    cairo_new_path(cr);
}

// A lantern hanging from (x, y): a warm glow around a round paper body.
void Lantern(cairo_t* cr, double x, double y, Rgb colour)
{
    // The glow is a radial fade from 4 to 60 around the body's centre, 22 below the hanging point,
    // going from partly opaque to fully transparent.
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y + 22, 4, x, y + 22, 60);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.45, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.45, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, x, y + 22, 60, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + 10);
    SetColour(cr, Palette::kInk, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_save(cr);
    // The unit circle is scaled to an 11 by 13 ellipse. Cairo keeps path points in device space,
    // so the ellipse survives the restore, while the fill that follows uses the unscaled matrix.
    cairo_translate(cr, x, y + 22);
    cairo_scale(cr, 11, 13);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* body = cairo_pattern_create_radial(x - 3, y + 18, 1, x, y + 22, 13);
    cairo_pattern_add_color_stop_rgb(body, 0, 1, 0.95, 0.75);
    cairo_pattern_add_color_stop_rgb(body, 1, colour.r, colour.g, colour.b);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    Outline(cr, colour, 1.5);
    cairo_new_path(cr);
    // The two caps sit at the body's top and bottom. The body spans y + 9 to y + 35, and the
    // 3-high bands cover y + 9…y + 12 and y + 33…y + 36.
    for (double dy : {10.0, 34.0})
    {
        cairo_rectangle(cr, x - 5, y + dy - 1, 10, 3);
        SetColour(cr, Hex(0x5A3A1E));
        cairo_fill(cr);
    }
}

// A striped awning of width w with a scalloped edge, top-left at (x, y).
void Awning(cairo_t* cr, double x, double y, double w, double h, Rgb colour)
{
    // There are at least 3 stripes, otherwise about one every 34 pixels. For the stall awning, w =
    // 222, which gives int(6.53) = 6 stripes, each 37 wide.
    const int stripes = std::max(3, int(w / 34));
    const double sw = w / stripes;
    auto shape = [&](cairo_t* c)
    {
        cairo_move_to(c, x + 8, y);
        cairo_line_to(c, x + w - 8, y);
        cairo_line_to(c, x + w, y + h);
        // The scalloped hem is traced from right to left, one downward curve of depth 0.45·sw per
        // stripe, ending at the left edge so the path can close back to the top.
        for (int i = stripes - 1; i >= 0; --i)
        {
            const double sx = x + i * sw;
            cairo_curve_to(c, sx + sw * 0.75, y + h + sw * 0.45, sx + sw * 0.25, y + h + sw * 0.45,
                           sx, y + h);
        }
        cairo_close_path(c);
    };
    SoftShadow(cr, shape, 4, 5, 0.35);
    shape(cr);
    SetColour(cr, colour);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Only the even stripes are painted in the stripe colour. The odd ones keep the base colour,
    // and the clip trims each stripe to the awning's slanted top and scalloped hem.
    for (int i = 0; i < stripes; i += 2)
    {
        const double sx = x + i * sw;
        cairo_move_to(cr, sx + 8 * (1 - i / double(stripes)), y);
        cairo_line_to(cr, sx + sw, y);
        cairo_line_to(cr, sx + sw, y + h + sw);
        cairo_line_to(cr, sx, y + h + sw);
        cairo_close_path(cr);
        SetColour(cr, Palette::kStripe);
        cairo_fill(cr);
    }
    // Light from the top left over the cloth.
    ClothLight(cr, x, y, x + w, y + h, 0.25, 0.15);
    cairo_restore(cr);
    // The outline is drawn after the restore so it is not clipped and sits over the hem.
    shape(cr);
    Outline(cr, colour, 2);
    cairo_new_path(cr);
}

// A market stall: two posts, a counter with jars and a striped awning, its foot at y.
void Stall(cairo_t* cr, double x, double y, double w, double h, Rgb awning, Random& random)
{
    const Rgb wood = Hex(0x8A5A2B);
    // The posts sit 6 inside each end. The second starts at x + w − 16 because posts are 10 wide,
    // which leaves the same 6-pixel gap on the right.
    for (double px : {x + 6, x + w - 16})
    {
        auto post = [&](cairo_t* c) { RoundedRect(c, px, y - h, 10, h, 3); };
        SoftShadow(cr, post, 3, 4, 0.3);
        post(cr);
        SetColour(cr, wood);
        cairo_fill_preserve(cr);
        Outline(cr, wood, 2);
        cairo_new_path(cr);
    }
    auto counter = [&](cairo_t* c) { RoundedRect(c, x - 6, y - h * 0.38, w + 12, h * 0.38, 6); };
    SoftShadow(cr, counter, 3, 4, 0.35);
    counter(cr);
    VerticalGradient(cr, y - h * 0.38, y, Shade(wood, 0.15), Shade(wood, -0.2));
    cairo_fill_preserve(cr);
    Outline(cr, wood, 2);
    cairo_new_path(cr);
    // Plank lines run every 14 pixels below the counter top while they are more than 4 above the
    // foot. With h = 170, the counter is 64.6 high, which gives 4 lines.
    for (double plank = y - h * 0.38 + 14; plank < y - 4; plank += 14)
    {
        cairo_move_to(cr, x, plank);
        cairo_line_to(cr, x + w, plank);
    }
    SetColour(cr, Shade(wood, -0.4), 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Goods on the counter: jars, shells and pearls.
    const double shelf = y - h * 0.38;
    // The random step of 24–34 sets the spacing between goods, so the number of items varies. Each
    // draw here advances the shared generator, which moves everything painted after this stall.
    for (double gx = x + 10; gx < x + w - 20; gx += random.Uniform(24, 34))
    {
        const int kind = random.Below(3);
        if (kind == 0)
        {
            const Rgb jar = random.Below(2) ? Palette::kCoralLight : Hex(0x4FB3E0);
            auto shape = [&](cairo_t* c) { RoundedRect(c, gx, shelf - 26, 18, 26, 6); };
            SoftShadow(cr, shape, 2, 3, 0.3);
            shape(cr);
            SetColour(cr, jar);
            cairo_fill_preserve(cr);
            Glint(cr, gx + 9, shelf - 13, 12, 0.4);
            Outline(cr, jar, 1.5);
            cairo_new_path(cr);
        }
        else if (kind == 1)
        {
            cairo_save(cr);
            cairo_translate(cr, gx - 4, shelf - 26);
            PaintCreature(cr, "shell", 28, 0);
            cairo_restore(cr);
        }
        else
        {
            for (int k = 0; k < 3; ++k)
            {
                const double px = gx + 4 + k * 7, py = shelf - 5 - (k == 1 ? 6 : 0);
                cairo_arc(cr, px, py, 4.5, 0, 2 * M_PI);
                SetColour(cr, Hex(0xF4EEF8));
                cairo_fill_preserve(cr);
                Glint(cr, px, py, 5, 0.6);
                Outline(cr, Hex(0xC9BFD8), 1);
                cairo_new_path(cr);
            }
        }
    }
    // The awning overhangs the stall by 16 on each side and sits 8 above the posts, and the
    // lantern hangs 36 below the post tops at the centre.
    Awning(cr, x - 16, y - h - 8, w + 32, 34, awning);
    Lantern(cr, x + w * 0.5, y - h + 36, Palette::kCoral);
}

void EdgeCoral(cairo_t* cr, int width, int height, Random& random)
{
    const Rgb colours[] = {Palette::kCoral, Palette::kCoralLight, Palette::kCoralDark};
    for (int i = 0; i < 5; ++i)
    {
        // On each side, five corals and six weeds are placed within 160 and 220 pixels of the left
        // and right edges. The colours rotate so the two sides never use the same one at the same
        // index.
        Coral(cr, random.Uniform(0, 160), height - random.Uniform(10, 60), random.Uniform(0.8, 1.4),
              colours[i % 3], random);
        Coral(cr, width - random.Uniform(0, 160), height - random.Uniform(10, 60),
              random.Uniform(0.8, 1.4), colours[(i + 1) % 3], random);
    }
    for (int i = 0; i < 6; ++i)
    {
        Weed(cr, random.Uniform(0, 220), height, random.Uniform(90, 200), Hex(0x2E8B6E), random);
        Weed(cr, width - random.Uniform(0, 220), height, random.Uniform(90, 200), Hex(0x3FA66B),
             random);
    }
}

} // namespace

void PaintSwimmer(cairo_t* cr, const char* kind, double x, double y, double size, double tint,
                  bool flip)
{
    // Far swimmers are small and drawn through blue water.
    cairo_push_group(cr);
    cairo_translate(cr, x, y);
    if (flip)
    {
        // Moving by size before mirroring flips the creature about x + size/2, so a creature drawn
        // within 0…size keeps its place.
        cairo_translate(cr, size, 0);
        cairo_scale(cr, -1, 1);
    }
    PaintCreature(cr, kind, size, 0.25);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 1 - tint * 0.5);
}

void PaintScene(cairo_t* cr, Scene scene, int width, int height)
{
    // The generator is seeded only from the scene, so a scene repaints identically every time.
    // Puzzle pieces rely on this, since each piece repaints the whole scene and the pieces must
    // agree. Reordering any draw below changes everything drawn after it.
    Random random(uint32_t(scene) * 7919u + 17u);
    const double darkness = scene == Scene::Kelp ? 0.12 : 0.0;
    Water(cr, width, height, darkness);
    Rays(cr, width, height, random);
    // Two ranges of hills are painted, the nearer one lower and darker. Each has a seed offset by
    // the scene, so every scene has its own skyline.
    Hills(cr, width, height * 0.72, 90, Mix(Palette::kWaterUpper, Palette::kWaterLower, 0.5),
          11 + uint32_t(scene));
    Hills(cr, width, height * 0.8, 70, Mix(Palette::kWaterLower, Palette::kWaterDeep, 0.3),
          23 + uint32_t(scene));
    Sand(cr, width, height, height * 0.82, 5 + uint32_t(scene));

    switch (scene)
    {
    case Scene::Menu:
    case Scene::Market:
    {
        PaintSwimmer(cr, "yellow_tang", 620, 150, 40, 1, true);
        PaintSwimmer(cr, "yellow", 180, 230, 30, 1, false);
        const Rgb awnings[] = {Palette::kCoral, Palette::kCoralDark, Palette::kCoralLight};
        const double xs[] = {60, 330, 600};
        for (int i = 0; i < 3; ++i)
            Stall(cr, xs[i] + (scene == Scene::Market ? 40 : 0), height * 0.9, 190, 170, awnings[i],
                  random);
        break;
    }
    case Scene::Reef:
        PaintSwimmer(cr, "yellow", 700, 200, 36, 1, true);
        EdgeCoral(cr, width, height, random);
        break;
    case Scene::Kelp:
        for (int i = 0; i < 14; ++i)
            Weed(cr, random.Uniform(0, width), height, random.Uniform(250, 520),
                 Shade(Hex(0x2E8B6E), random.Uniform(-0.3, 0.1)), random);
        break;
    case Scene::Loading:
    case Scene::LevelMap:
        EdgeCoral(cr, width, height, random);
        break;
    case Scene::OpenSea:
        break;
    }
    // Bubbles are painted last, after every scene branch, so they float over the stalls, coral and
    // weeds.
    Bubbles(cr, width, height, random, 40);
}

// The path is built twice because each stroke consumes it. A wide dark stroke goes first, then a
// sand stroke 6 narrower, which leaves a 3-pixel dark edge on each side.
void StrokeSandyWay(cairo_t* cr, const std::function<void(cairo_t*)>& path, double width, Rgb sand)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    path(cr);
    SetColour(cr, Palette::kSandShadow, 0.9);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    path(cr);
    SetColour(cr, sand);
    cairo_set_line_width(cr, width - 6);
    cairo_stroke(cr);
}

void PaintLevelMap(cairo_t* cr, int width, int height,
                   const std::vector<std::pair<double, double>>& stops)
{
    PaintScene(cr, Scene::LevelMap, width, height);
    // With fewer than two stops there is no leg to draw, so only the background is painted.
    if (stops.size() < 2)
        return;
    // A trail of sand through the stops, drawn as a smooth curve with a dark edge and
    // dotted footprints.
    const std::vector<TrailLeg> legs = LevelTrail(stops);
    auto trail = [&](cairo_t* c)
    {
        cairo_move_to(c, stops[0].first, stops[0].second);
        for (const TrailLeg& leg : legs)
            cairo_curve_to(c, leg.control1.first, leg.control1.second, leg.control2.first,
                           leg.control2.second, leg.to.first, leg.to.second);
    };
    StrokeSandyWay(cr, trail, 30, Palette::kSand);
    trail(cr);
    const double dash[] = {2, 14};
    // The round line cap set by StrokeSandyWay is still in effect, so each 2-long dash with a
    // 5-wide line becomes a round footprint dot every 16 pixels. The dash is then cleared so later
    // strokes on cr stay solid.
    cairo_set_dash(cr, dash, 2, 0);
    SetColour(cr, Palette::kSandShadow);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void PaintForeground(cairo_t* cr, int width, int height)
{
    // The fixed seed keeps the foreground coral the same on every call.
    Random random(401);
    EdgeCoral(cr, width, height, random);
}

} // namespace datagen

namespace datagen
{

namespace
{

// kKnobReach works out to 12, so a knob's centre lies 12 beyond its edge when it points out of the
// piece and 12 inside when it is a socket.
constexpr double kKnobRadius = 20;
// How far a knob's centre lies beyond the edge it sits on.
constexpr double kKnobReach = kKnobRadius * 0.6;

// +1 when the knob on the edge after cell (col, row) points right or down into the next
// cell, -1 when it points back; neighbouring edges alternate.
int VerticalEdgeSign(int col, int row)
{
    return (col + row) % 2 == 0 ? 1 : -1;
}
int HorizontalEdgeSign(int col)
{
    // This depends only on the column, so every horizontal edge in a column points the same way.
    return col % 2 == 0 ? -1 : 1;
}

struct Knob
{
    double x;
    double y;
    bool outward; // a knob of this piece, else a socket cut into it
};

// The knobs and sockets of a piece, in the piece picture's coordinates.
std::vector<Knob> PieceKnobs(int col, int row)
{
    const double m = kPuzzleMargin;
    const double w = kPuzzleCellWidth;
    const double h = kPuzzleCellHeight;
    std::vector<Knob> knobs;
    if (col > 0)
    {
        const int sign = VerticalEdgeSign(col - 1, row);
        // The left edge uses the sign of the previous cell's right edge. Plus one means that knob
        // points into this piece, so the centre lands at m + 12 and is a socket here. For example,
        // col 1, row 0 takes VerticalEdgeSign(0, 0) = 1, which is a socket matching the outward
        // knob of piece (0, 0) at its m + w + 12.
        knobs.push_back({m + sign * kKnobReach, m + h / 2, sign < 0});
    }
    if (col < kPuzzleCols - 1)
    {
        const int sign = VerticalEdgeSign(col, row);
        knobs.push_back({m + w + sign * kKnobReach, m + h / 2, sign > 0});
    }
    if (row > 0)
    {
        const int sign = HorizontalEdgeSign(col);
        knobs.push_back({m + w / 2, m + sign * kKnobReach, sign < 0});
    }
    if (row < kPuzzleRows - 1)
    {
        const int sign = HorizontalEdgeSign(col);
        knobs.push_back({m + w / 2, m + h + sign * kKnobReach, sign > 0});
    }
    return knobs;
}

} // namespace

// The piece picture is the cell offset by kPuzzleMargin on each side, which leaves room for
// outward knobs.
void PaintPuzzlePiece(cairo_t* cr, Scene scene, int col, int row)
{
    const double m = kPuzzleMargin;
    const std::vector<Knob> knobs = PieceKnobs(col, row);
    cairo_save(cr);
    // The cell and its knobs, all wound the same way, so the clip is their union.
    cairo_rectangle(cr, m, m, kPuzzleCellWidth, kPuzzleCellHeight);
    for (const Knob& knob : knobs)
    {
        if (!knob.outward)
            continue;
        cairo_new_sub_path(cr);
        cairo_arc(cr, knob.x, knob.y, kKnobRadius, 0, 2 * M_PI);
    }
    // With the winding rule, the rectangle and the knob circles combine into one clip region, so
    // outward knobs show scene pixels beyond the cell.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    // The translation comes before the scale, so it is in piece pixels and puts cell (col, row) at
    // the margin. The scale then stretches the 1024 by 768 scene over the whole puzzle grid.
    cairo_translate(cr, m - col * kPuzzleCellWidth, m - row * kPuzzleCellHeight);
    cairo_scale(cr, double(kPuzzleCols * kPuzzleCellWidth) / 1024,
                double(kPuzzleRows * kPuzzleCellHeight) / 768);
    PaintScene(cr, scene, 1024, 768);
    cairo_restore(cr);

    cairo_save(cr);
    // Sockets are cut afterwards with CLEAR, which erases to transparency where the neighbouring
    // piece's knob will fit.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const Knob& knob : knobs)
    {
        if (knob.outward)
            continue;
        cairo_arc(cr, knob.x, knob.y, kKnobRadius, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace datagen
