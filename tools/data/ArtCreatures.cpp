// The sea creatures of the board: every kind differs from the others by its outline
// first (round fish, tall disc, long crayfish, jellyfish bell, wide crab, fan shell,
// spiky puffer, star, seahorse) and by its colour second, so the board reads in grey.
#include "Art.h"

#include <cmath>
#include <functional>
#include <map>

namespace datagen
{

namespace
{

using PathFn = std::function<void(cairo_t*)>;

// Fills a body shape with its colour, a shadow under it, a glint from the top left and
// a darker outline.
void Body(cairo_t* cr, const PathFn& path, Rgb colour, double cx, double cy, double radius,
          bool shadow = true)
{
    if (shadow)
        SoftShadow(cr, path, 2.0, 3, 0.32);
    path(cr);
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(cx - radius, cy - radius, cx + radius, cy + radius);
    const Rgb light = Shade(colour, 0.18);
    const Rgb dark = Shade(colour, -0.22);
    cairo_pattern_add_color_stop_rgb(pattern, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(pattern, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
    Glint(cr, cx, cy, radius, 0.5);
    Outline(cr, colour, 1.6);
    cairo_new_path(cr);
}

void Fin(cairo_t* cr, const PathFn& path, Rgb colour)
{
    path(cr);
    SetColour(cr, Shade(colour, -0.08));
    cairo_fill_preserve(cr);
    Outline(cr, colour, 1.4);
    cairo_new_path(cr);
}

void Eye(cairo_t* cr, double x, double y, double r)
{
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColour(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::kInk, 0.8);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_arc(cr, x + r * 0.25, y + r * 0.1, r * 0.55, 0, 2 * M_PI);
    SetColour(cr, Palette::kInk);
    cairo_fill(cr);
    cairo_arc(cr, x - r * 0.05, y - r * 0.3, r * 0.22, 0, 2 * M_PI);
    SetColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

void Smile(cairo_t* cr, double x, double y, double w, Rgb colour)
{
    cairo_move_to(cr, x - w / 2, y);
    cairo_curve_to(cr, x - w / 4, y + w / 3, x + w / 4, y + w / 3, x + w / 2, y - w / 8);
    SetColour(cr, Shade(colour, -0.6));
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// An ellipse centred on (cx, cy) with the radii rx and ry.
PathFn Ellipse(double cx, double cy, double rx, double ry)
{
    return [=](cairo_t* c)
    {
        cairo_save(c);
        cairo_translate(c, cx, cy);
        cairo_scale(c, rx, ry);
        cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(c);
    };
}

// A fin on the back: one curve from (x0, y0) to (x3, y3), closed by a straight edge.
PathFn Arch(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3)
{
    return [=](cairo_t* c)
    {
        cairo_move_to(c, x0, y0);
        cairo_curve_to(c, x1, y1, x2, y2, x3, y3);
        cairo_close_path(c);
    };
}

// A round fish facing right with a forked tail that beats with the phase.
void RoundFish(cairo_t* cr, double phase)
{
    const Rgb colour = Hex(0xFFE04A);
    const Rgb stripe = Hex(0x3B7DD8);
    const double beat = std::sin(phase * 2 * M_PI) * 0.32;
    const double bob = std::sin(phase * 2 * M_PI + 1) * 0.8;
    cairo_translate(cr, 0, bob);
    Fin(
        cr,
        [&](cairo_t* c)
        {
            cairo_save(c);
            cairo_translate(c, 14, 30);
            cairo_rotate(c, beat);
            cairo_move_to(c, 2, 0);
            cairo_curve_to(c, -6, -6, -10, -13, -10, -13);
            cairo_curve_to(c, -6, -4, -6, 4, -10, 13);
            cairo_curve_to(c, -10, 13, -6, 6, 2, 0);
            cairo_restore(c);
        },
        Hex(0xF5B942));
    Fin(cr, Arch(22, 18, 26, 8, 36, 9, 40, 16), Hex(0xF5B942));
    const PathFn body = Ellipse(31, 30, 19, 15.5);
    SoftShadow(cr, body, 2.0, 3, 0.32);
    body(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
    // Two blue bands, clipped to the body.
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    for (double x : {24.0, 34.0})
    {
        cairo_rectangle(cr, x, 10, 4.5, 40);
        SetColour(cr, stripe, 0.85);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    body(cr);
    Glint(cr, 31, 30, 19, 0.55);
    Outline(cr, colour, 1.6);
    cairo_new_path(cr);
    Eye(cr, 42, 26, 4.2);
    Smile(cr, 46, 35, 5, colour);
}

// A tall disc fish (a tang): a high body with long fins above and below, a pointed
// snout and a small tail with a white spine.
void TallDisc(cairo_t* cr, double phase)
{
    const Rgb colour = Hex(0xFF9F1C);
    const double beat = std::sin(phase * 2 * M_PI) * 0.28;
    const double flap = std::sin(phase * 2 * M_PI + 0.6);
    Fin(
        cr,
        [&](cairo_t* c)
        {
            cairo_save(c);
            cairo_translate(c, 15, 30);
            cairo_rotate(c, beat);
            cairo_move_to(c, 2, 0);
            cairo_line_to(c, -8, -8);
            cairo_curve_to(c, -6, -2, -6, 2, -8, 8);
            cairo_close_path(c);
            cairo_restore(c);
        },
        colour);
    auto body = [&](cairo_t* c)
    {
        cairo_move_to(c, 50, 31);
        cairo_curve_to(c, 44, 16, 36, 4 - flap, 26, 5 - flap);
        cairo_curve_to(c, 20, 9, 15, 20, 15, 30);
        cairo_curve_to(c, 15, 40, 20, 51, 26, 55 + flap);
        cairo_curve_to(c, 36, 56 + flap, 44, 44, 50, 31);
        cairo_close_path(c);
    };
    Body(cr, body, colour, 32, 30, 22);
    // Fin edges and the spine near the tail.
    cairo_move_to(cr, 22, 12);
    cairo_curve_to(cr, 30, 10, 38, 14, 44, 22);
    cairo_move_to(cr, 22, 48);
    cairo_curve_to(cr, 30, 50, 38, 46, 44, 38);
    SetColour(cr, Shade(colour, -0.3), 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_move_to(cr, 18, 30);
    cairo_line_to(cr, 23, 30);
    SetColour(cr, {1, 1, 1}, 0.95);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Eye(cr, 40, 25, 3.8);
    Smile(cr, 46, 33, 3.5, colour);
}

// A crayfish swimming right: segmented tail fan at the back, big claws in front and
// two long feelers; the claws open and close with the phase.
void Crayfish(cairo_t* cr, double phase)
{
    const Rgb colour = Hex(0xD8432F);
    const double snap = (std::sin(phase * 2 * M_PI) + 1) * 0.12;
    const double fan = std::sin(phase * 2 * M_PI + 1.2) * 0.2;
    // Feelers.
    cairo_move_to(cr, 44, 27);
    cairo_curve_to(cr, 50, 14, 54, 10, 58, 12);
    cairo_move_to(cr, 42, 26);
    cairo_curve_to(cr, 44, 12, 50, 6, 55, 6);
    SetColour(cr, Shade(colour, -0.35));
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // Legs under the body.
    for (int i = 0; i < 3; ++i)
    {
        const double x = 26 + i * 6;
        cairo_move_to(cr, x, 34);
        cairo_line_to(cr, x - 2 + std::sin(phase * 2 * M_PI + i) * 1.5, 41);
    }
    SetColour(cr, Shade(colour, -0.3));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Tail fan.
    Fin(
        cr,
        [&](cairo_t* c)
        {
            cairo_save(c);
            cairo_translate(c, 12, 31);
            cairo_rotate(c, fan);
            cairo_move_to(c, 2, 0);
            cairo_curve_to(c, -2, -7, -7, -9, -9, -7);
            cairo_curve_to(c, -6, -2, -6, 2, -9, 7);
            cairo_curve_to(c, -7, 9, -2, 7, 2, 0);
            cairo_restore(c);
        },
        Shade(colour, 0.1));
    // Segmented tail and head shell.
    for (int i = 3; i >= 0; --i)
    {
        const double x = 14 + i * 5.0;
        const double r = 5.0 + i * 0.8;
        Body(
            cr, [&](cairo_t* c) { cairo_arc(c, x, 31, r, 0, 2 * M_PI); }, colour, x, 31, r, i == 3);
    }
    auto head = [](cairo_t* c)
    {
        cairo_save(c);
        cairo_translate(c, 37, 30);
        cairo_scale(c, 11, 8);
        cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(c);
    };
    Body(cr, head, colour, 37, 30, 11);
    // Claws: an upper and a lower one, each two pincers.
    for (int side = -1; side <= 1; side += 2)
    {
        const double y = 30 + side * 9;
        cairo_move_to(cr, 44, 30 + side * 3);
        cairo_line_to(cr, 48, y);
        SetColour(cr, Shade(colour, -0.2));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        auto claw = [&](cairo_t* c)
        {
            cairo_save(c);
            cairo_translate(c, 49, y);
            cairo_rotate(c, -side * snap);
            cairo_move_to(c, 0, -3.5);
            cairo_curve_to(c, 6, -6, 10, -3, 10.5, 0);
            cairo_line_to(c, 4, 0);
            cairo_rotate(c, 2 * side * snap);
            cairo_line_to(c, 10.5, 0.5);
            cairo_curve_to(c, 9, 4, 5, 5, 0, 3.5);
            cairo_close_path(c);
            cairo_restore(c);
        };
        Body(cr, claw, colour, 54, y, 6);
    }
    Eye(cr, 40, 25, 3.0);
}

// A jellyfish: a domed bell over wavy tentacles, glowing blue.
void Jellyfish(cairo_t* cr, double phase)
{
    const Rgb colour = Hex(0x5C7CFA);
    const double sway = std::sin(phase * 2 * M_PI);
    for (int i = 0; i < 4; ++i)
    {
        const double x = 19 + i * 7.5;
        cairo_move_to(cr, x, 30);
        cairo_curve_to(cr, x - 4 + sway, 38, x + 4 - sway, 44, x + (i - 1.5) * 1.5, 54);
    }
    SetColour(cr, Shade(colour, 0.25), 0.9);
    cairo_set_line_width(cr, 3.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    cairo_new_path(cr);
    auto bell = [](cairo_t* c)
    {
        cairo_move_to(c, 10, 32);
        cairo_curve_to(c, 8, 12, 20, 6, 30, 6);
        cairo_curve_to(c, 40, 6, 52, 12, 50, 32);
        cairo_curve_to(c, 45, 29, 41, 35, 36, 31);
        cairo_curve_to(c, 32, 35, 28, 35, 24, 31);
        cairo_curve_to(c, 19, 35, 15, 29, 10, 32);
        cairo_close_path(c);
    };
    Body(cr, bell, colour, 30, 18, 20);
    // Spots on the bell.
    for (auto [x, y, r] : {std::tuple{22.0, 17.0, 2.6}, {35.0, 13.0, 2.0}, {40.0, 22.0, 2.3}})
    {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        SetColour(cr, Shade(colour, 0.45), 0.8);
        cairo_fill(cr);
    }
    Eye(cr, 25, 24, 2.8);
    Eye(cr, 35, 24, 2.8);
}

// A wide crab with raised claws and eyes on stalks.
void Crab(cairo_t* cr, double)
{
    const Rgb colour = Hex(0x35A46A);
    // Legs.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 3; ++i)
        {
            const double y = 34 + i * 4;
            cairo_move_to(cr, 30 + side * 12, y);
            cairo_line_to(cr, 30 + side * 22, y + 3);
            cairo_line_to(cr, 30 + side * 25, y + 8);
        }
    SetColour(cr, Shade(colour, -0.3));
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Arms and claws.
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_move_to(cr, 30 + side * 12, 32);
        cairo_line_to(cr, 30 + side * 18, 22);
        SetColour(cr, Shade(colour, -0.2));
        cairo_set_line_width(cr, 3.2);
        cairo_stroke(cr);
        auto claw = [side](cairo_t* c)
        {
            const double x = 30 + side * 19;
            cairo_move_to(c, x, 22);
            cairo_curve_to(c, x - side * 7, 18, x - side * 5, 7, x + side * 1, 8);
            cairo_line_to(c, x + side * 1, 14);
            cairo_line_to(c, x + side * 6, 10);
            cairo_curve_to(c, x + side * 8, 17, x + side * 5, 22, x, 22);
            cairo_close_path(c);
        };
        Body(cr, claw, colour, 30 + side * 19, 15, 7);
    }
    // Eye stalks.
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_move_to(cr, 30 + side * 4, 30);
        cairo_line_to(cr, 30 + side * 5, 23);
    }
    SetColour(cr, Shade(colour, -0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    auto shell = [](cairo_t* c)
    {
        cairo_move_to(c, 14, 36);
        cairo_curve_to(c, 14, 26, 22, 25, 30, 25);
        cairo_curve_to(c, 38, 25, 46, 26, 46, 36);
        cairo_curve_to(c, 46, 45, 38, 47, 30, 47);
        cairo_curve_to(c, 22, 47, 14, 45, 14, 36);
        cairo_close_path(c);
    };
    Body(cr, shell, colour, 30, 36, 16);
    Eye(cr, 25, 22, 3.0);
    Eye(cr, 35, 22, 3.0);
    Smile(cr, 30, 38, 8, colour);
}

// A scallop: a fan of ribs above a small hinge.
void Scallop(cairo_t* cr, double)
{
    const Rgb colour = Hex(0xFF8FB1);
    auto fan = [](cairo_t* c)
    {
        cairo_move_to(c, 25, 50);
        cairo_line_to(c, 9, 28);
        cairo_curve_to(c, 8, 14, 20, 7, 30, 7);
        cairo_curve_to(c, 40, 7, 52, 14, 51, 28);
        cairo_line_to(c, 35, 50);
        cairo_close_path(c);
    };
    // The hinge ears.
    Body(
        cr,
        [](cairo_t* c)
        {
            cairo_move_to(c, 19, 53);
            cairo_line_to(c, 22, 45);
            cairo_line_to(c, 38, 45);
            cairo_line_to(c, 41, 53);
            cairo_close_path(c);
        },
        Shade(colour, -0.1), 30, 49, 8);
    Body(cr, fan, colour, 30, 26, 22);
    cairo_save(cr);
    fan(cr);
    cairo_clip(cr);
    for (int i = -3; i <= 3; ++i)
    {
        const double angle = i * 0.27;
        cairo_move_to(cr, 30, 48);
        cairo_line_to(cr, 30 + std::sin(angle) * 38, 48 - std::cos(angle) * 38);
    }
    SetColour(cr, Shade(colour, -0.35), 0.7);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A puffer blown up into a ball of spikes.
void Puffer(cairo_t* cr, double)
{
    const Rgb colour = Hex(0xE9B872);
    for (int i = 0; i < 16; ++i)
    {
        const double a = i * 2 * M_PI / 16 + 0.1;
        const double inner = 16, outer = 23.5;
        cairo_move_to(cr, 30 + std::cos(a - 0.16) * inner, 30 + std::sin(a - 0.16) * inner);
        cairo_line_to(cr, 30 + std::cos(a) * outer, 30 + std::sin(a) * outer);
        cairo_line_to(cr, 30 + std::cos(a + 0.16) * inner, 30 + std::sin(a + 0.16) * inner);
        cairo_close_path(cr);
    }
    SetColour(cr, Shade(colour, -0.15));
    cairo_fill_preserve(cr);
    Outline(cr, colour, 1.2);
    cairo_new_path(cr);
    Body(
        cr, [](cairo_t* c) { cairo_arc(c, 30, 30, 17.5, 0, 2 * M_PI); }, colour, 30, 30, 18);
    // A paler belly and brown spots.
    cairo_save(cr);
    cairo_arc(cr, 30, 30, 17, 0, 2 * M_PI);
    cairo_clip(cr);
    cairo_arc(cr, 30, 44, 13, 0, 2 * M_PI);
    SetColour(cr, Hex(0xFFF1D6), 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
    for (auto [x, y] : {std::pair{22.0, 22.0}, {29.0, 17.0}, {19.0, 31.0}, {36.0, 20.0}})
    {
        cairo_arc(cr, x, y, 1.7, 0, 2 * M_PI);
        SetColour(cr, Hex(0x8A5A2B), 0.8);
        cairo_fill(cr);
    }
    Eye(cr, 39, 27, 4.0);
    cairo_arc(cr, 45, 35, 2.4, 0, 2 * M_PI);
    SetColour(cr, Hex(0x8A3B2B));
    cairo_fill(cr);
}

// Old Grouper, the bazaar's trader of the comics: a heavy olive fish facing left with a
// wide mouth, pale spots, a fan of a dorsal fin and a little red trader's cap.
void Grouper(cairo_t* cr, double)
{
    const Rgb colour = Hex(0x7E8A4A);
    // The tail: one loop out to the right and back.
    Fin(cr, Arch(46, 30, 64, 10, 64, 50, 46, 30), Shade(colour, -0.1));
    Fin(cr, Arch(18, 18, 24, 8, 38, 8, 44, 20), Hex(0xB0603A));
    const PathFn body = Ellipse(28, 31, 21, 15);
    Body(cr, body, colour, 28, 31, 20);
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    cairo_arc(cr, 26, 46, 14, 0, 2 * M_PI);
    SetColour(cr, Hex(0xE8E2B8), 0.8);
    cairo_fill(cr);
    for (auto [x, y] :
         {std::pair{30.0, 22.0}, {38.0, 27.0}, {34.0, 34.0}, {42.0, 36.0}, {24.0, 28.0}})
    {
        cairo_arc(cr, x, y, 1.8, 0, 2 * M_PI);
        SetColour(cr, Hex(0xE8E2B8), 0.75);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The wide mouth, the eye and the cap.
    cairo_move_to(cr, 7, 34);
    cairo_curve_to(cr, 11, 38, 16, 38, 19, 35);
    SetColour(cr, Hex(0x3A2A1A));
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Eye(cr, 16, 25, 3.6);
    Body(cr, Arch(14, 18, 15, 10, 25, 9, 27, 16), Hex(0xC0392B), 20, 14, 7, false);
}

// A five-armed starfish with a dotted back.
void Starfish(cairo_t* cr, double)
{
    const Rgb colour = Hex(0xFF6F61);
    auto star = [](cairo_t* c)
    {
        for (int i = 0; i < 10; ++i)
        {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double r = (i % 2 == 0) ? 25 : 10.5;
            const double x = 30 + std::cos(a) * r;
            const double y = 31 + std::sin(a) * r;
            if (i == 0)
                cairo_move_to(c, x, y);
            else
                cairo_line_to(c, x, y);
        }
        cairo_close_path(c);
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Body(cr, star, colour, 30, 30, 24);
    for (int i = 0; i < 5; ++i)
    {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        for (double r : {8.0, 14.0, 19.0})
        {
            cairo_arc(cr, 30 + std::cos(a) * r, 31 + std::sin(a) * r, 1.4, 0, 2 * M_PI);
            SetColour(cr, Palette::kStripe, 0.9);
            cairo_fill(cr);
        }
    }
    Eye(cr, 26, 29, 2.6);
    Eye(cr, 34, 29, 2.6);
}

// A seahorse in profile: a curled tail, a ridged belly and a long snout.
void Seahorse(cairo_t* cr, double)
{
    const Rgb colour = Hex(0x9B6BD6);
    // Drawn on a smaller grid, then grown to fill the cell like the others.
    cairo_translate(cr, 30, 30);
    cairo_scale(cr, 1.22, 1.12);
    cairo_translate(cr, -33, -29);
    auto body = [](cairo_t* c)
    {
        cairo_move_to(c, 33, 8);
        cairo_curve_to(c, 39, 7, 44, 10, 49, 13); // snout top
        cairo_line_to(c, 49, 17);
        cairo_curve_to(c, 44, 17, 41, 18, 39, 20); // under the snout
        cairo_curve_to(c, 42, 27, 40, 36, 34, 42); // chest and belly
        cairo_curve_to(c, 30, 46, 31, 52, 36, 52); // tail curl outer
        cairo_curve_to(c, 40, 52, 40, 47, 37, 47);
        cairo_curve_to(c, 34, 47, 34, 50, 36, 50);
        cairo_curve_to(c, 28, 51, 24, 46, 26, 40); // tail back
        cairo_curve_to(c, 28, 34, 24, 26, 24, 20);
        cairo_curve_to(c, 24, 13, 28, 8, 33, 8);
        cairo_close_path(c);
    };
    // Dorsal fin.
    Fin(
        cr,
        [](cairo_t* c)
        {
            cairo_move_to(c, 25, 24);
            cairo_curve_to(c, 17, 24, 17, 32, 26, 34);
            cairo_close_path(c);
        },
        Shade(colour, 0.25));
    Body(cr, body, colour, 33, 28, 20);
    for (int i = 0; i < 4; ++i)
    {
        const double y = 24 + i * 4.5;
        cairo_move_to(cr, 35 - i * 0.8, y);
        cairo_line_to(cr, 40 - i * 1.6, y + 1);
    }
    SetColour(cr, Shade(colour, -0.35), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The crown.
    cairo_move_to(cr, 29, 9);
    cairo_line_to(cr, 30, 4);
    cairo_line_to(cr, 33, 8);
    SetColour(cr, Shade(colour, -0.1));
    cairo_fill(cr);
    Eye(cr, 35, 13, 2.8);
}

// A cluster of bright oxygen bubbles.
void OxygenBubbles(cairo_t* cr, double)
{
    const Rgb colour = Hex(0x8FE3FF);
    for (auto [x, y, r] :
         {std::tuple{25.0, 34.0, 15.0}, {40.0, 22.0, 10.0}, {41.0, 42.0, 7.0}, {19.0, 14.0, 6.0}})
    {
        auto circle = [x = x, y = y, r = r](cairo_t* c) { cairo_arc(c, x, y, r, 0, 2 * M_PI); };
        SoftShadow(cr, circle, 2, 3, 0.25);
        circle(cr);
        cairo_pattern_t* p =
            cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 0.55, colour.r, colour.g, colour.b, 0.75);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.6, 0.85, 0.95);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        Outline(cr, Hex(0x4FB3E0), 1.4);
        cairo_new_path(cr);
        cairo_arc(cr, x - r * 0.4, y - r * 0.4, r * 0.22, 0, 2 * M_PI);
        SetColour(cr, {1, 1, 1});
        cairo_fill(cr);
    }
    // "O2" marked on the big bubble in dark blue strokes.
    cairo_arc(cr, 22, 35, 4.5, 0, 2 * M_PI);
    cairo_move_to(cr, 29, 33);
    cairo_curve_to(cr, 29, 30, 33, 30, 33, 33);
    cairo_line_to(cr, 29, 39);
    cairo_line_to(cr, 33.5, 39);
    SetColour(cr, Palette::kPanel, 0.85);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
}

// A gold coin stamped with a shell.
void Coin(cairo_t* cr, double)
{
    const Rgb colour = Hex(0xF5C542);
    Body(
        cr, [](cairo_t* c) { cairo_arc(c, 30, 30, 19, 0, 2 * M_PI); }, colour, 30, 30, 19);
    cairo_arc(cr, 30, 30, 14.5, 0, 2 * M_PI);
    SetColour(cr, Shade(colour, -0.3), 0.8);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The shell stamp.
    cairo_move_to(cr, 27, 38);
    cairo_line_to(cr, 21, 28);
    cairo_curve_to(cr, 21, 21, 39, 21, 39, 28);
    cairo_line_to(cr, 33, 38);
    cairo_close_path(cr);
    SetColour(cr, Shade(colour, -0.18));
    cairo_fill_preserve(cr);
    Outline(cr, colour, 1.2);
    cairo_new_path(cr);
    for (int i = -2; i <= 2; ++i)
    {
        cairo_move_to(cr, 30, 37);
        cairo_line_to(cr, 30 + i * 3.5, 24.5);
    }
    SetColour(cr, Shade(colour, -0.45), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A grey rock: a lumpy outline, no face.
void Stone(cairo_t* cr, double)
{
    const Rgb colour = Hex(0x8C949E);
    auto rock = [](cairo_t* c)
    {
        cairo_move_to(c, 9, 40);
        cairo_curve_to(c, 6, 28, 14, 14, 25, 11);
        cairo_curve_to(c, 34, 8, 46, 12, 51, 24);
        cairo_curve_to(c, 55, 34, 52, 46, 42, 50);
        cairo_curve_to(c, 30, 54, 13, 52, 9, 40);
        cairo_close_path(c);
    };
    Body(cr, rock, colour, 30, 30, 22);
    cairo_save(cr);
    rock(cr);
    cairo_clip(cr);
    for (auto [x, y, r] : {std::tuple{22.0, 36.0, 5.0}, {37.0, 24.0, 4.0}, {40.0, 41.0, 3.0}})
    {
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        SetColour(cr, Shade(colour, -0.25), 0.55);
        cairo_fill(cr);
    }
    cairo_move_to(cr, 18, 22);
    cairo_curve_to(cr, 24, 25, 26, 30, 30, 31);
    SetColour(cr, Shade(colour, -0.4), 0.6);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A ship's anchor in dark iron with a rope ring.
void Anchor(cairo_t* cr, double)
{
    const Rgb colour = Hex(0x5A6B7D);
    auto shape = [](cairo_t* c)
    {
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(c, 30, 15);
        cairo_line_to(c, 30, 50);
        cairo_move_to(c, 20, 22);
        cairo_line_to(c, 40, 22);
        cairo_move_to(c, 12, 38);
        cairo_curve_to(c, 14, 48, 22, 51, 30, 51);
        cairo_curve_to(c, 38, 51, 46, 48, 48, 38);
    };
    // The shadow of a stroked shape: the same strokes, offset and faint.
    cairo_save(cr);
    cairo_translate(cr, 2.5, 2.5);
    shape(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_restore(cr);
    shape(cr);
    SetColour(cr, Shade(colour, -0.45));
    cairo_set_line_width(cr, 7);
    cairo_stroke_preserve(cr);
    SetColour(cr, colour);
    cairo_set_line_width(cr, 4.2);
    cairo_stroke(cr);
    // Barbs and the ring.
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_move_to(cr, 30 + side * 18, 38);
        cairo_line_to(cr, 30 + side * 21, 43);
        cairo_line_to(cr, 30 + side * 14, 41);
        cairo_close_path(cr);
    }
    SetColour(cr, colour);
    cairo_fill_preserve(cr);
    Outline(cr, colour, 1.2);
    cairo_new_path(cr);
    cairo_arc(cr, 30, 11, 5, 0, 2 * M_PI);
    SetColour(cr, Hex(0xC8A165));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 28, 21);
    cairo_line_to(cr, 28, 46);
    SetColour(cr, {1, 1, 1}, 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// The rival of the last race: a grey shark with a tall fin and a toothy grin.
void Shark(cairo_t* cr, double)
{
    const Rgb colour = Hex(0x7D8FA3);
    Fin(
        cr,
        [](cairo_t* c)
        {
            cairo_move_to(c, 24, 20);
            cairo_curve_to(c, 26, 12, 30, 6, 34, 4);
            cairo_curve_to(c, 34, 10, 35, 16, 38, 21);
            cairo_close_path(c);
        },
        colour);
    Fin(
        cr,
        [](cairo_t* c)
        {
            cairo_move_to(c, 12, 30);
            cairo_line_to(c, 3, 18);
            cairo_curve_to(c, 6, 26, 6, 34, 3, 42);
            cairo_close_path(c);
        },
        colour);
    auto body = [](cairo_t* c)
    {
        cairo_move_to(c, 10, 30);
        cairo_curve_to(c, 20, 18, 40, 16, 57, 28);
        cairo_curve_to(c, 52, 38, 36, 44, 22, 40);
        cairo_curve_to(c, 16, 38, 12, 34, 10, 30);
        cairo_close_path(c);
    };
    Body(cr, body, colour, 34, 30, 24);
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    cairo_move_to(cr, 10, 34);
    cairo_curve_to(cr, 24, 34, 44, 36, 58, 29);
    cairo_line_to(cr, 58, 48);
    cairo_line_to(cr, 10, 48);
    cairo_close_path(cr);
    SetColour(cr, Hex(0xEEF2F6));
    cairo_fill(cr);
    cairo_restore(cr);
    body(cr);
    Outline(cr, colour, 1.6);
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 34);
    for (int i = 0; i < 5; ++i)
    {
        cairo_line_to(cr, 42 + i * 2.6, 36.5);
        cairo_line_to(cr, 43.3 + i * 2.6, 33.8 - i * 0.3);
    }
    SetColour(cr, Palette::kInk, 0.8);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    Eye(cr, 46, 26, 3.0);
}

} // namespace

void PaintCreature(cairo_t* cr, const std::string& kind, double size, double phase)
{
    // A painter whose drawing runs beyond its share of the cell (about 48 of the 60
    // units, centred, so that two neighbours keep water between them) is shrunk by its
    // factor about the centre of its drawing, which lands on the cell's centre.
    struct Painter
    {
        void (*paint)(cairo_t*, double);
        double factor = 1;
        double cx = 30, cy = 30;
    };
    static const std::map<std::string, Painter> painters = {
        {"yellow", {RoundFish, 0.9, 25.5, 28.5}},
        {"yellow_tang", {TallDisc, 0.87, 27.5, 30.5}},
        {"rak", {Crayfish, 0.8, 31, 25.5}},
        {"blue", {Jellyfish}},
        {"crab", {Crab, 0.89, 30, 29}},
        {"shell", {Scallop}},
        {"puffer", {Puffer}},
        {"starfish", {Starfish}},
        {"seahorse", {Seahorse, 0.87, 31.5, 29.5}},
        {"oxygen", {OxygenBubbles}},
        {"coin", {Coin}},
        {"stone", {Stone}},
        {"anchor", {Anchor, 0.89, 31.5, 31}},
        {"shark", {Shark}},
        {"grouper", {Grouper}},
    };
    const Painter& painter = painters.at(kind);
    cairo_save(cr);
    cairo_scale(cr, size / 60.0, size / 60.0);
    cairo_translate(cr, 30, 30);
    cairo_scale(cr, painter.factor, painter.factor);
    cairo_translate(cr, -painter.cx, -painter.cy);
    painter.paint(cr, phase);
    cairo_restore(cr);
}

} // namespace datagen
