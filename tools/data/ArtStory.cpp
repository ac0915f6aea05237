// The panels of the comic pages: each a scene of the story told by its caption, framed,
// with a parchment plate along its foot on which the page writes the caption in black.
#include "Art.h"

#include <cmath>

namespace datagen
{

namespace
{

// The scene of the full screen, shrunk to the panel's width, seen from sceneTop down.
void SceneBand(cairo_t* cr, Scene scene, int w, int h, double sceneTop)
{
    const double scale = w / 1024.0;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, 0, -sceneTop);
    PaintScene(cr, scene, 1024, 768);
    cairo_restore(cr);
}

// Strokes the current path in dashes of on and gaps of off.
void StrokeDashed(cairo_t* cr, Rgb colour, double alpha, double width, double on, double off)
{
    SetColour(cr, colour, alpha);
    cairo_set_line_width(cr, width);
    const double dash[] = {on, off};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// A stream of the current: a soft light band with an arrow head at its end.
void Current(cairo_t* cr, double x0, double y0, double x1, double y1, double bend)
{
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2 - bend;
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, mx, my, mx, my, x1, y1);
    SetColour(cr, Palette::kLight, 0.28);
    cairo_set_line_width(cr, 16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    StrokeDashed(cr, Palette::kLight, 0.7, 3, 18, 12);
    const double angle = std::atan2(y1 - my, x1 - mx);
    cairo_move_to(cr, x1 + 14 * std::cos(angle), y1 + 14 * std::sin(angle));
    cairo_line_to(cr, x1 + 12 * std::cos(angle + 2.3), y1 + 12 * std::sin(angle + 2.3));
    cairo_line_to(cr, x1 + 12 * std::cos(angle - 2.3), y1 + 12 * std::sin(angle - 2.3));
    cairo_close_path(cr);
    SetColour(cr, Palette::kLight, 0.8);
    cairo_fill(cr);
}

// A wooden sign on a post with a big question mark: the stalls look for someone.
void QuestionSign(cairo_t* cr, double x, double y)
{
    const Rgb wood = Hex(0x8A5A2B);
    RoundedRect(cr, x + 34, y + 70, 12, 90, 3);
    SetColour(cr, wood);
    cairo_fill_preserve(cr);
    Outline(cr, wood, 2);
    cairo_new_path(cr);
    auto board = [&](cairo_t* c) { RoundedRect(c, x, y, 80, 80, 10); };
    SoftShadow(cr, board, 3, 4, 0.35);
    board(cr);
    VerticalGradient(cr, y, y + 80, Palette::kStripe, Palette::kSand);
    cairo_fill_preserve(cr);
    Outline(cr, Palette::kSandShadow, 3);
    cairo_new_path(cr);
    PaintLabel(cr, "?", x + 40, y + 42, 58, Palette::kCoralDark, 0);
}

// A little stall as the chart marks it: an awning over a counter.
void ChartStall(cairo_t* cr, double x, double y, Rgb awning, bool fresh)
{
    RoundedRect(cr, x - 14, y - 2, 28, 14, 2);
    SetColour(cr, Hex(0x8A5A2B));
    cairo_fill(cr);
    cairo_move_to(cr, x - 18, y);
    cairo_line_to(cr, x, y - 16);
    cairo_line_to(cr, x + 18, y);
    cairo_close_path(cr);
    SetColour(cr, awning);
    cairo_fill_preserve(cr);
    Outline(cr, awning, 1.5);
    cairo_new_path(cr);
    if (fresh)
    {
        // New stalls carry a star.
        cairo_arc(cr, x + 16, y - 16, 6, 0, 2 * M_PI);
        SetColour(cr, Palette::kButtonTop);
        cairo_fill(cr);
    }
}

// The chart of the bazaar: a parchment with a dotted way from stall to stall and a rose.
void Chart(cairo_t* cr, double x, double y, double w, double h)
{
    auto sheet = [&](cairo_t* c) { RoundedRect(c, x, y, w, h, 8); };
    SoftShadow(cr, sheet, 4, 6, 0.45);
    sheet(cr);
    VerticalGradient(cr, y, y + h, Palette::kStripe, Palette::kSand);
    cairo_fill_preserve(cr);
    Outline(cr, Palette::kSandShadow, 3);
    cairo_new_path(cr);
    // Rolled ends.
    for (double ex : {x, x + w})
    {
        RoundedRect(cr, ex - 8, y - 6, 16, h + 12, 8);
        VerticalGradient(cr, y, y + h, Palette::kSand, Palette::kSandShadow);
        cairo_fill_preserve(cr);
        Outline(cr, Palette::kSandShadow, 2);
        cairo_new_path(cr);
    }
    const double stops[][2] = {{0.12, 0.72}, {0.28, 0.38}, {0.45, 0.62},
                               {0.6, 0.3},   {0.74, 0.6},  {0.88, 0.35}};
    cairo_move_to(cr, x + stops[0][0] * w, y + stops[0][1] * h);
    for (const auto& s : stops)
        cairo_line_to(cr, x + s[0] * w, y + s[1] * h);
    StrokeDashed(cr, Palette::kCoralDark, 0.8, 3, 6, 7);
    const Rgb awnings[] = {Palette::kCoral, Palette::kCoralDark, Palette::kCoralLight};
    for (int i = 0; i < 6; ++i)
        ChartStall(cr, x + stops[i][0] * w, y + stops[i][1] * h, awnings[i % 3], i >= 4);
    // The rose in the corner.
    const double rx = x + w * 0.9, ry = y + h * 0.78;
    for (int i = 0; i < 4; ++i)
    {
        const double a = i * M_PI / 2;
        cairo_move_to(cr, rx + 22 * std::cos(a), ry + 22 * std::sin(a));
        cairo_line_to(cr, rx + 5 * std::cos(a + M_PI / 2), ry + 5 * std::sin(a + M_PI / 2));
        cairo_line_to(cr, rx + 5 * std::cos(a - M_PI / 2), ry + 5 * std::sin(a - M_PI / 2));
        cairo_close_path(cr);
        SetColour(cr, i == 3 ? Palette::kCoralDark : Palette::kTextDark);
        cairo_fill(cr);
    }
}

// A sandy way across the floor, from the left edge to the stalls in the distance.
void Way(cairo_t* cr, int w, int h)
{
    auto path = [&](cairo_t* c)
    {
        cairo_move_to(c, -20, h * 0.8);
        cairo_curve_to(c, w * 0.3, h * 0.72, w * 0.5, h * 0.84, w * 0.8, h * 0.7);
    };
    StrokeSandyWay(cr, path, 34, Palette::kStripe);
    // The bazaar at the way's end, small with distance.
    const Rgb awnings[] = {Palette::kCoral, Palette::kCoralDark, Palette::kCoralLight};
    for (int i = 0; i < 3; ++i)
    {
        cairo_save(cr);
        cairo_translate(cr, w * (0.83 + 0.06 * i), h * (0.66 - 0.02 * i));
        cairo_scale(cr, 1.6, 1.6);
        ChartStall(cr, 0, 0, awnings[i], false);
        cairo_restore(cr);
    }
}

void CaptionPlate(cairo_t* cr, int w, int h)
{
    const double x = kStoryPlateInset, y = h - kStoryPlateInset - kStoryPlateHeight;
    const double pw = w - 2 * kStoryPlateInset;
    auto plate = [&](cairo_t* c) { RoundedRect(c, x, y, pw, kStoryPlateHeight, 10); };
    SoftShadow(cr, plate, 3, 4, 0.4);
    plate(cr);
    VerticalGradient(cr, y, y + kStoryPlateHeight, Palette::kStripe, Palette::kSand);
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::kSandShadow);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void Frame(cairo_t* cr, int w, int h)
{
    cairo_rectangle(cr, 2, 2, w - 4, h - 4);
    SetColour(cr, Palette::kStripe);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The shoal of long ago: open water and bare sand, dimmer, with no one about.
void QuietShoal(cairo_t* cr, int w, int h)
{
    SceneBand(cr, Scene::OpenSea, w, h, 380);
    PaintSwimmer(cr, "stone", w * 0.22, h * 0.5, 70, 0, false);
    PaintSwimmer(cr, "stone", w * 0.64, h * 0.56, 46, 0, false);
    PaintSwimmer(cr, "stone", w * 0.7, h * 0.52, 34, 0, false);
    cairo_rectangle(cr, 0, 0, w, h);
    SetColour(cr, Palette::kWaterDeep, 0.3);
    cairo_fill(cr);
}

// The currents sweep in from the left, carrying shells; the first have settled.
void ShellsArrive(cairo_t* cr, int w, int h)
{
    SceneBand(cr, Scene::OpenSea, w, h, 380);
    Current(cr, -10, h * 0.18, w * 0.62, h * 0.3, 60);
    Current(cr, -10, h * 0.42, w * 0.5, h * 0.5, -40);
    const double riding[][3] = {
        {0.16, 0.1, 44}, {0.34, 0.14, 40}, {0.22, 0.34, 38}, {0.4, 0.38, 46}};
    for (const auto& s : riding)
        PaintSwimmer(cr, "shell", w * s[0], h * s[1], s[2], 0, false);
    const double settled[][3] = {
        {0.6, 0.58, 56}, {0.7, 0.6, 48}, {0.8, 0.56, 60}, {0.88, 0.62, 44}};
    for (const auto& s : settled)
        PaintSwimmer(cr, "shell", w * s[0], h * s[1], s[2], 0, false);
}

// Stalls stand on the sand and fish of every kind come to trade at them.
void TradersCome(cairo_t* cr, int w, int h)
{
    SceneBand(cr, Scene::Market, w, h, 380);
    PaintSwimmer(cr, "grouper", w * 0.75, h * 0.28, 120, 0, false);
    PaintSwimmer(cr, "yellow_tang", w * 0.05, h * 0.12, 70, 0, false);
    PaintSwimmer(cr, "yellow", w * 0.2, h * 0.04, 54, 0, false);
    PaintSwimmer(cr, "crab", w * 0.33, h * 0.5, 64, 0, false);
    PaintSwimmer(cr, "puffer", w * 0.52, h * 0.08, 60, 0, false);
    PaintSwimmer(cr, "blue", w * 0.62, h * 0.02, 56, 0, false);
}

// Old Grouper at his stall wonders who will help: a sign asks for someone.
void HelperWanted(cairo_t* cr, int w, int h)
{
    SceneBand(cr, Scene::Market, w, h, 380);
    PaintSwimmer(cr, "grouper", w * 0.12, h * 0.2, 150, 0, true);
    QuestionSign(cr, w * 0.7, h * 0.18);
    PaintSwimmer(cr, "seahorse", w * 0.86, h * 0.08, 60, 0, true);
}

// The chart unrolled over the sand shows every stall, old and new.
void ChartOfStalls(cairo_t* cr, int w, int h)
{
    SceneBand(cr, Scene::Market, w, h, 380);
    cairo_rectangle(cr, 0, 0, w, h);
    SetColour(cr, Palette::kWaterDeep, 0.35);
    cairo_fill(cr);
    Chart(cr, w * 0.16, h * 0.06, w * 0.68, h * 0.66);
}

// The traders follow the chart's way to the bazaar, one behind the other.
void ChartGuides(cairo_t* cr, int w, int h)
{
    SceneBand(cr, Scene::OpenSea, w, h, 380);
    Way(cr, w, h);
    const char* kinds[] = {"yellow_tang", "crab", "yellow", "puffer", "seahorse"};
    for (int i = 0; i < 5; ++i)
    {
        const double t = 0.72 - i * 0.12;
        PaintSwimmer(cr, kinds[i], w * t, h * (0.3 + 0.07 * std::sin(t * 9)), 64, 0, false);
    }
    Chart(cr, w * 0.03, h * 0.06, w * 0.18, h * 0.34);
}

} // namespace

void PaintStoryPanel(cairo_t* cr, int w, int h, StoryPanel panel)
{
    // In the order of StoryPanel.
    static void (*const scenes[])(cairo_t*, int, int) = {
        QuietShoal, ShellsArrive, TradersCome, HelperWanted, ChartOfStalls, ChartGuides,
    };
    scenes[int(panel)](cr, w, h);
    CaptionPlate(cr, w, h);
    Frame(cr, w, h);
}

} // namespace datagen
