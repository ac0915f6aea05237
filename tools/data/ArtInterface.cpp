// The interface: panels of deep blue with a gold border, gold buttons in four states,
// dialogs under a market awning, gauges, medals, map icons, cursors, help bubbles and
// the small sprites of the effects.
#include "Art.h"

#include <cmath>
#include <functional>

namespace datagen
{

// Normal falls out of the switch and keeps the base colour, as does any value no case names. Over
// is shaded by the caller's overLight, Clicked by a fixed -0.12, and Disabled goes through Greyed.
// Both ends of a button's gradient pass through here, so a state changes the whole body.
Rgb ButtonColour(Rgb base, ButtonState state, double overLight)
{
    switch (state)
    {
    case ButtonState::Over:
        return Shade(base, overLight);
    case ButtonState::Clicked:
        return Shade(base, -0.12);
    case ButtonState::Disabled:
        return Greyed(base);
    case ButtonState::Normal:
        break;
    }
    return base;
}

namespace
{

using Shape = std::function<void(cairo_t*)>;

// A glow along the inside of the shape's edge.
void InnerGlow(cairo_t* cr, const Shape& shape, Rgb colour, double alpha, double width)
{
    // Clipping to the shape and then stroking that same shape leaves only the inner half of the
    // stroke: a width of 10 shows 5 units inside the edge. The shape is built twice because
    // cairo_clip consumes the path, and the restore drops the clip so later drawing is not cut to
    // the shape.
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    shape(cr);
    SetColour(cr, colour, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Unlike InnerGlow this stroke is not clipped, so it straddles the edge: a width of 2 puts 1 unit
// outside the shape and 1 inside. The stroke consumes the path.
void Rim(cairo_t* cr, const Shape& shape, Rgb colour, double width)
{
    shape(cr);
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

} // namespace

// The shape is inset 1 unit on every side of the given box. Order matters: the fill goes first,
// then two glows (widths 10 and 20, so 5 and 10 units deep, strongest near the edge where both
// overlap), and the rim last so it covers where the glows meet the edge.
void PaintPanel(cairo_t* cr, double x, double y, double w, double h, double radius, double opacity)
{
    auto shape = [&](cairo_t* c) { RoundedRect(c, x + 1, y + 1, w - 2, h - 2, radius); };
    shape(cr);
    SetColour(cr, Palette::kPanel, opacity);
    cairo_fill(cr);
    InnerGlow(cr, shape, Palette::kPanelGlow, 0.8, 10);
    InnerGlow(cr, shape, Palette::kPanelGlow, 0.5, 20);
    Rim(cr, shape, Palette::kPanelBorder, 2);
}

void PaintButton(cairo_t* cr, double x, double y, double w, double h, ButtonState state, Rgb base,
                 double overLight)
{
    // The default base kButtonTop pairs with kButtonBottom; any other base pairs with itself
    // shaded by -0.25. Both ends go through ButtonColour, so Over, Clicked and Disabled shift the
    // whole gradient.
    const Rgb top = ButtonColour(base, state, overLight);
    const Rgb bottom = ButtonColour(
        base == Palette::kButtonTop ? Palette::kButtonBottom : Shade(base, -0.25), state,
        overLight);
    // A disabled button is drawn at 0.7; this factor also scales the shadow, the lit band and the
    // outline below.
    const double alpha = state == ButtonState::Disabled ? 0.7 : 1.0;
    // The corners never exceed 14, and a short button gets nearly round ends: h 20 gives 9, while
    // h 40 gives the full 14.
    const double radius = std::min(14.0, h / 2 - 1);
    // A click shifts the body 1.5 units down and right and, below, drops the shadow, so the button
    // looks pushed into its place.
    const double press = state == ButtonState::Clicked ? 1.5 : 0;
    // The body is 7 units narrower and shorter than the box, leaving room at the right and bottom
    // for the shadow's 3-unit offset and the 1.5-unit press.
    auto shape = [&](cairo_t* c)
    { RoundedRect(c, x + 2 + press, y + 2 + press, w - 7, h - 7, radius); };
    if (state != ButtonState::Clicked)
        SoftShadow(cr, shape, 3, 3, 0.35 * alpha);
    shape(cr);
    // The gradient runs over the whole box height, not just the body, so its ends fall slightly
    // outside the visible body.
    VerticalGradient(cr, y, y + h, top, bottom, alpha);
    // The body path is kept so the next step can clip to it.
    cairo_fill_preserve(cr);
    // A lit band across the upper half.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The band sits 3 units inside the body on each side and covers 45% of its height, with
    // corners 3 smaller to follow the body's curve.
    RoundedRect(cr, x + 5 + press, y + 4 + press, w - 13, (h - 7) * 0.45, radius - 3);
    // White from 0.45 to 0.05 opacity over the top half of the box, both scaled by the disabled
    // factor.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45 * alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05 * alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // The outline colour is the bottom colour shaded by -0.4, faded with the same alpha as the
    // body.
    SetColour(cr, Shade(bottom, -0.4), alpha);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

namespace
{

// A stall's sheet of parchment: light sand, a little darker towards its edge, with a gold
// rim. The dialogs write on it in black and deep blue, which need a light ground.
void PaintParchment(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Inset 1 unit, like PaintPanel, so the 3-unit rim stays inside the picture.
    auto shape = [&](cairo_t* c) { RoundedRect(c, x + 1, y + 1, w - 2, h - 2, radius); };
    shape(cr);
    // kStripe to kStripe shaded by -0.06 from top to bottom: a barely visible darkening of the
    // sheet.
    VerticalGradient(cr, y, y + h, Palette::kStripe, Shade(Palette::kStripe, -0.06));
    cairo_fill(cr);
    // A 12-wide clipped stroke, so the sand colour reaches 6 units in from the edge.
    InnerGlow(cr, shape, Palette::kSand, 0.7, 12);
    Rim(cr, shape, Palette::kSandShadow, 3);
}

// A short striped awning across the top, like a stall's.
void PaintAwning(cairo_t* cr, int width)
{
    // The awning keeps 20 units from each side of the picture.
    const double w = width - 40;
    // OR-ing with 1 makes the stripe count odd, so the stripes at both ends share a colour. Width
    // 300 gives w 260, 260/30 = 8, so 9 stripes each about 28.9 wide; any w under 30 still gets 1
    // stripe.
    const int stripes = int(w / 30) | 1;
    // Each stripe and the scallop below it share this width.
    const double sw = w / stripes;
    auto shape = [&](cairo_t* c)
    {
        // A 20-tall band from y 2 to 22; the scallops hang from y 20 so they overlap its lower
        // edge. Each arc runs from angle 0 to pi, which in cairo's downward y is the lower half of
        // a circle.
        RoundedRect(c, 20, 2, w, 20, 6);
        // All scallops share one sub-path; cairo_arc joins each to the next with a straight line
        // along y 20, which lies on the band's lower edge and adds no area.
        cairo_new_sub_path(c);
        for (int i = 0; i < stripes; ++i)
            cairo_arc(c, 20 + sw * (i + 0.5), 20, sw / 2, 0, M_PI);
    };
    // The shadow goes down first so the cloth covers it; the shape lambda is reused so shadow,
    // fill and clip match exactly.
    SoftShadow(cr, shape, 3, 3, 0.3);
    shape(cr);
    // Coral fills the whole shape, then the even-numbered stripes are overpainted in kStripe
    // inside a clip to the same shape.
    SetColour(cr, Palette::kCoral);
    cairo_fill(cr);
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    // Even indices only: with the odd count from above, the first and last stripes both get
    // kStripe.
    for (int i = 0; i < stripes; i += 2)
    {
        // The 40-tall rectangles reach past the scallops' lowest point; with 9 stripes of 28.9
        // that point is 20 + 14.45 = 34.45, and the clip trims each rectangle to the band and its
        // scallop.
        cairo_rectangle(cr, 20 + i * sw, 0, sw, 40);
        SetColour(cr, Palette::kStripe);
        cairo_fill(cr);
    }
    // The cloth light is painted while the clip is still active, so it only touches the awning.
    ClothLight(cr, 0, 0, 0, 36, 0.3, 0.2);
    cairo_restore(cr);
    // Only the band's rounded rectangle is outlined, not the scallops.
    RoundedRect(cr, 20, 2, w, 20, 6);
    SetColour(cr, Shade(Palette::kCoral, -0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

} // namespace

void PaintDialog(cairo_t* cr, int width, int height, bool awning, double opacity)
{
    // With an awning the panel starts at y 18, under the awning's band (y 2 to 22) so the cloth
    // overlaps its top edge; without one it starts at 4.
    const double top = awning ? 18 : 4;
    // The shadow uses the panel's own box and is drawn first, so the panel covers all but its
    // offset part.
    SoftShadow(
        cr, [&](cairo_t* c) { RoundedRect(c, 4, top, width - 12, height - top - 8, 16); }, 3, 4,
        0.35);
    // The panel leaves 4 units at left, 8 at right and at bottom: room for the shadow's 3 and 4
    // unit offsets.
    PaintPanel(cr, 4, top, width - 12, height - top - 8, 16, opacity);
    // The awning is painted last so it lies over the panel's top.
    if (awning)
        PaintAwning(cr, width);
}

void PaintSheetDialog(cairo_t* cr, int width, int height)
{
    // The same 8-unit bottom margin PaintDialog uses.
    PaintSheetDialogWithMargin(cr, width, height, 8);
}

void PaintSheetDialogWithMargin(cairo_t* cr, int width, int height, int bottomMargin)
{
    // A sheet dialog always has the awning, so the sheet always starts at y 18.
    const double top = 18;
    // For a 300-tall picture with margin 8 the sheet is 300 - 18 - 8 = 274 tall.
    const double sheetHeight = height - top - bottomMargin;
    SoftShadow(
        cr, [&](cairo_t* c) { RoundedRect(c, 4, top, width - 12, sheetHeight, 16); }, 3, 4, 0.35);
    PaintParchment(cr, 4, top, width - 12, sheetHeight, 16);
    // Drawn after the parchment so the awning lies over the sheet's top edge.
    PaintAwning(cr, width);
}

void PaintHudPlate(cairo_t* cr, int width, int height)
{
    // The boards write the label on it in deep blue; its shadow takes the picture's margin.
    auto shape = [=](cairo_t* c)
    {
        // The plate starts one margin in from the top left and ends three margins short of the
        // right and bottom edges, the extra room taking the shadow's 2 and 3 unit offsets.
        RoundedRect(c, kHudPlateMargin, kHudPlateMargin, width - 4 * kHudPlateMargin,
                    height - 4 * kHudPlateMargin, 8);
    };
    SoftShadow(cr, shape, 2, 3, 0.3);
    shape(cr);
    // The gradient's span matches the plate's top and bottom edges exactly, so kStripe sits at its
    // top and kSand at its bottom.
    VerticalGradient(cr, kHudPlateMargin, height - 3 * kHudPlateMargin, Palette::kStripe,
                     Palette::kSand);
    cairo_fill(cr);
    // The 1.5-unit rim is not clipped, so it straddles the plate's edge.
    Rim(cr, shape, Palette::kSandShadow, 1.5);
}

void PaintLabel(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb colour,
                double outline)
{
    // Save and restore keep the font, colour and line join set here from leaking into the caller's
    // drawing.
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Centres the ink box, not the pen position, on (x, y): a word 40 wide with x_bearing 2 at x
    // 100 starts the pen at 78, so its ink spans 80 to 120. y_bearing is negative for text above
    // the baseline, so subtracting it moves the pen down.
    cairo_move_to(cr, x - extents.width / 2 - extents.x_bearing,
                  y - extents.height / 2 - extents.y_bearing);
    cairo_text_path(cr, text.c_str());
    // The stroke is twice the outline width and the fill afterwards covers its inner half, so
    // outline units show outside the letters. Round joins keep sharp glyph corners from spiking.
    if (outline > 0)
    {
        SetColour(cr, Palette::kInk, 0.85);
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace
{

// Every tool icon is drawn within radius r of (cx, cy) in the one ink colour, with round caps.
// Line width is set here, overriding any width the caller set before.
void ToolIcon(cairo_t* cr, double cx, double cy, double r, Tool tool, Rgb ink)
{
    SetColour(cr, ink);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (tool)
    {
    case Tool::Shot:
        // A crosshair: a ring at 0.55r and four ticks from r in to 0.3r, which cross the ring on
        // each axis.
        cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
        cairo_move_to(cr, cx - r, cy);
        cairo_line_to(cr, cx - r * 0.3, cy);
        cairo_move_to(cr, cx + r * 0.3, cy);
        cairo_line_to(cr, cx + r, cy);
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx, cy - r * 0.3);
        cairo_move_to(cr, cx, cy + r * 0.3);
        cairo_line_to(cr, cx, cy + r);
        cairo_stroke(cr);
        break;
    case Tool::BigShot:
        // Each ring is stroked on its own, because cairo_arc would otherwise join it to the
        // previous ring with a straight line.
        cairo_arc(cr, cx, cy, r * 0.9, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r * 0.15, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    case Tool::LineShot:
        cairo_move_to(cr, cx - r, cy);
        cairo_line_to(cr, cx + r, cy);
        // Arrowheads at both ends: side -1 draws the left one, +1 the right. Their 5-unit size is
        // fixed, not scaled with r.
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_move_to(cr, cx + side * (r - 5), cy - 5);
            cairo_line_to(cr, cx + side * r, cy);
            cairo_line_to(cr, cx + side * (r - 5), cy + 5);
        }
        cairo_stroke(cr);
        break;
    case Tool::Bomb:
        // The ball sits 1 left and 2 below the centre to leave room at the top right for the fuse.
        cairo_arc(cr, cx - 1, cy + 2, r * 0.62, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, cx + r * 0.3, cy - r * 0.4);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.9, cx + r * 0.8, cy - r * 0.7, cx + r * 0.9,
                       cy - r);
        cairo_stroke(cr);
        // The spark is a coral dot just beyond the fuse's end at (cx + 0.9r, cy - r).
        cairo_arc(cr, cx + r * 0.95, cy - r * 1.02, 2.4, 0, 2 * M_PI);
        SetColour(cr, Palette::kCoral);
        cairo_fill(cr);
        break;
    }
}

} // namespace

void PaintToolButton(cairo_t* cr, int w, int h, Tool tool, ToolState state)
{
    // Over maps to Over and Unactive to Disabled; every other state, HalfActive included, draws a
    // normal button.
    const ButtonState look = state == ToolState::Over       ? ButtonState::Over
                             : state == ToolState::Unactive ? ButtonState::Disabled
                                                            : ButtonState::Normal;
    PaintButton(cr, 0, 0, w, h, look);
    if (state == ToolState::HalfActive)
    {
        // Half charged: the right half of the body greys out.
        cairo_save(cr);
        // Clips to the unpressed button body's box, so the grey cover stays on the body and off
        // its shadow.
        RoundedRect(cr, 2, 2, w - 7, h - 7, 14);
        cairo_clip(cr);
        // The cover starts near the body's horizontal middle: for w 60 it starts at x 27.5 and
        // runs past the right edge, where the clip trims it.
        cairo_rectangle(cr, (w - 5) / 2.0, 0, w, h);
        SetColour(cr, Palette::kDisabled, 0.75);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // An unactive tool's icon is dimmed along with its button; otherwise the icon is dark on the
    // gold.
    const Rgb ink =
        state == ToolState::Unactive ? Shade(Palette::kDisabled, -0.4) : Palette::kTextDark;
    // The centre is moved 2 up and left towards the body's middle, since the body leaves its spare
    // 5 units at the right and bottom; the icon's radius is 30% of the height.
    ToolIcon(cr, w / 2.0 - 2, h / 2.0 - 2, h * 0.3, tool, ink);
}

void PaintToolCursor(cairo_t* cr, int size, Tool tool)
{
    // All passes use the same centre and radius, so the layers line up exactly.
    const double c = size / 2.0;
    cairo_save(cr);
    // A black pass shifted one unit right and down goes first, under the two passes that follow.
    cairo_translate(cr, 1, 1);
    ToolIcon(cr, c, c, size * 0.38, tool, {0, 0, 0});
    cairo_restore(cr);
    // Drawn twice: a dark rim below, the light colour on top, readable on any cell.
    cairo_save(cr);
    cairo_set_line_width(cr, 4);
    ToolIcon(cr, c, c, size * 0.38, tool, Palette::kInk);
    cairo_restore(cr);
    ToolIcon(cr, c, c, size * 0.38, tool, Palette::kTextLight);
}

void PaintPointer(cairo_t* cr, int size)
{
    // The display centres a cursor picture on the mouse, so the tip sits at the centre
    // and the arrow fills the lower right quarter.
    cairo_translate(cr, size / 2.0 - 2, size / 2.0 - 2);
    // The arrow's tip is at (2, 2) and its shape reaches 20 right and 28 down, so with the
    // translate above a 64-unit cursor puts the tip at 32, 32 and the tail at 46, 58.
    auto arrow = [](cairo_t* c)
    {
        cairo_move_to(c, 2, 2);
        cairo_line_to(c, 2, 24);
        cairo_line_to(c, 8, 19);
        cairo_line_to(c, 12, 28);
        cairo_line_to(c, 16, 26);
        cairo_line_to(c, 12, 17);
        cairo_line_to(c, 20, 17);
        cairo_close_path(c);
    };
    // Shadow, gradient fill and outline all come from the same arrow lambda so they match.
    SoftShadow(cr, arrow, 2, 2, 0.4);
    arrow(cr);
    // The gradient runs from the tip's y to the tail's lowest point.
    VerticalGradient(cr, 2, 28, Palette::kButtonTop, Palette::kButtonBottom);
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void PaintWaitCursorSheet(cairo_t* cr, int cel, int cols, int rows)
{
    // A ring of eight bubbles that turns one step per cel.
    const int cels = cols * rows;
    // Cel i sits at column i % cols and row i / cols; for 4 columns cel 5 is column 1, row 1.
    for (int i = 0; i < cels; ++i)
    {
        cairo_save(cr);
        cairo_translate(cr, (i % cols) * cel + cel / 2.0, (i / cols) * cel + cel / 2.0);
        // The ring makes one full turn across the sheet; with 8 cels each step is 45 degrees,
        // exactly the spacing of the eight bubbles.
        cairo_rotate(cr, i * 2 * M_PI / cels);
        for (int k = 0; k < 8; ++k)
        {
            const double a = k * M_PI / 4;
            // Bubbles grow from radius 2 to 5.15, turn from light to coral and gain opacity from
            // 0.4 to 0.96, so the ring has a head and a fading tail.
            const double r = 2 + k * 0.45;
            const double x = std::cos(a) * cel * 0.32, y = std::sin(a) * cel * 0.32;
            // The previous stroke has consumed the path, so this arc starts fresh rather than
            // joining the last bubble with a line.
            cairo_arc(cr, x, y, r, 0, 2 * M_PI);
            SetColour(cr, Mix(Palette::kLight, Palette::kCoral, k / 7.0), 0.4 + k * 0.08);
            cairo_fill_preserve(cr);
            SetColour(cr, Palette::kInk, 0.7);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
}

void PaintGlyphButton(cairo_t* cr, int w, int h, Glyph glyph, ButtonState state, bool round)
{
    if (round)
    {
        // A round glyph button passes kButtonTop as its base explicitly; the other branch uses
        // PaintButton's default base.
        PaintButton(cr, 0, 0, w, h, state, Palette::kButtonTop);
    }
    else
        PaintButton(cr, 0, 0, w, h, state);
    // The glyph's centre is the body's centre, shifted by the same 1.5 a clicked PaintButton uses,
    // so the glyph moves with the pressed body.
    const double cx = (w - 5) / 2.0 + (state == ButtonState::Clicked ? 1.5 : 0);
    const double cy = (h - 5) / 2.0 + (state == ButtonState::Clicked ? 1.5 : 0);
    // The glyph's size comes from the shorter side: a 40 by 40 button gives r 9.6.
    const double r = std::min(w, h) * 0.24;
    const Rgb ink =
        state == ButtonState::Disabled ? Shade(Palette::kDisabled, -0.4) : Palette::kTextDark;
    SetColour(cr, ink);
    // The stroke is never thinner than 3: r 9.6 gives 3.36, and a 24 by 24 button (r 5.76, giving
    // 2.0) is raised to 3.
    cairo_set_line_width(cr, std::max(3.0, r * 0.35));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (glyph)
    {
    case Glyph::Tick:
        cairo_move_to(cr, cx - r, cy);
        cairo_line_to(cr, cx - r * 0.25, cy + r * 0.7);
        cairo_line_to(cr, cx + r, cy - r * 0.7);
        cairo_stroke(cr);
        break;
    case Glyph::Cross:
        cairo_move_to(cr, cx - r * 0.75, cy - r * 0.75);
        cairo_line_to(cr, cx + r * 0.75, cy + r * 0.75);
        cairo_move_to(cr, cx + r * 0.75, cy - r * 0.75);
        cairo_line_to(cr, cx - r * 0.75, cy + r * 0.75);
        cairo_stroke(cr);
        break;
    case Glyph::Arrow:
        cairo_move_to(cr, cx - r * 1.2, cy);
        cairo_line_to(cr, cx + r * 0.9, cy);
        cairo_move_to(cr, cx + r * 0.1, cy - r * 0.8);
        cairo_line_to(cr, cx + r * 0.9, cy);
        cairo_line_to(cr, cx + r * 0.1, cy + r * 0.8);
        cairo_stroke(cr);
        break;
    case Glyph::Skip:
        // Two filled triangles, each 0.8r wide, starting at -0.9r and 0.1r, so the pair spans
        // -0.9r to 0.9r about the centre.
        for (double dx : {-r * 0.9, r * 0.1})
        {
            cairo_move_to(cr, cx + dx, cy - r * 0.7);
            cairo_line_to(cr, cx + dx + r * 0.8, cy);
            cairo_line_to(cr, cx + dx, cy + r * 0.7);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        break;
    case Glyph::Eye:
        // The eye's outline is two curves bulging up and down between points 1.4r either side of
        // the centre.
        cairo_move_to(cr, cx - r * 1.4, cy);
        cairo_curve_to(cr, cx - r * 0.6, cy - r, cx + r * 0.6, cy - r, cx + r * 1.4, cy);
        cairo_curve_to(cr, cx + r * 0.6, cy + r, cx - r * 0.6, cy + r, cx - r * 1.4, cy);
        cairo_close_path(cr);
        // The outline uses a fixed width of 2, thinner than the other glyphs, and the pupil is
        // filled afterwards.
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
}

void PaintCheckBox(cairo_t* cr, int size, bool on)
{
    // The box leaves 3.5 units at right and bottom for the shadow's 2 and 3 unit offset.
    auto box = [&](cairo_t* c) { RoundedRect(c, 1.5, 1.5, size - 5, size - 5, 4); };
    SoftShadow(cr, box, 2, 3, 0.35);
    box(cr);
    VerticalGradient(cr, 3, size - 6, Palette::kStripe, Shade(Palette::kStripe, -0.12));
    cairo_fill_preserve(cr);
    SetColour(cr, Shade(Palette::kButtonBottom, -0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // An unchecked box is only the empty box.
    if (!on)
        return;
    cairo_move_to(cr, size * 0.25, size * 0.5);
    cairo_line_to(cr, size * 0.42, size * 0.68);
    cairo_line_to(cr, size * 0.78, size * 0.22);
    SetColour(cr, Palette::kCoralDark);
    // The tick's stroke scales with the box: size 32 gives 4.16.
    cairo_set_line_width(cr, size * 0.13);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void PaintSliderTrack(cairo_t* cr, int w, int h)
{
    const double y = h / 2.0 - 5;
    // A 10-tall bar centred vertically, inset 4 at each end.
    RoundedRect(cr, 4, y, w - 8, 10, 5);
    SetColour(cr, Palette::kInk, 0.85);
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::kPanelBorder);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Nine ticks at the tenths, leaving out the bar's two ends; for w 208 they stand at x 24, 44,
    // and so on to 184. They form one path and one stroke.
    for (int i = 1; i < 10; ++i)
    {
        const double x = 4 + (w - 8) * i / 10.0;
        cairo_move_to(cr, x, y + 2.5);
        cairo_line_to(cr, x, y + 7.5);
    }
    SetColour(cr, Palette::kPanelGlow);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void PaintSliderGroove(cairo_t* cr, double x, double y, int w, int h)
{
    // The same geometry as PaintSliderTrack, placed at (x, y) and in translucent sand instead of
    // ink.
    RoundedRect(cr, x + 4, y + h / 2.0 - 5, w - 8, 10, 5);
    SetColour(cr, Palette::kSandShadow, 0.45);
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::kSandShadow);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void PaintSliderThumb(cairo_t* cr, int w, int h)
{
    // PaintButton makes its body 7 units smaller than the box it is given, so passing w + 3 and h
    // + 3 gives a body w - 4 by h - 4.
    PaintButton(cr, 0, 0, w + 3, h + 3, ButtonState::Normal);
    for (int i = -1; i <= 1; ++i)
    {
        cairo_move_to(cr, w / 2.0 + i * 4, h * 0.3);
        cairo_line_to(cr, w / 2.0 + i * 4, h * 0.65);
    }
    SetColour(cr, Shade(Palette::kButtonBottom, -0.4));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void PaintGauge(cairo_t* cr, int w, int h)
{
    // The full gauge: the game draws its left part as oxygen runs down.
    RoundedRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.75, 0.95, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 0.3, 0.75, 0.95);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.1, 0.45, 0.75);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, Palette::kInk, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A highlight strip 6 units in from each end, over the top 30% of the gauge, half as rounded.
    RoundedRect(cr, 6, 4, w - 12, h * 0.3, h * 0.15);
    SetColour(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
}

void PaintBar(cairo_t* cr, int w, int h, bool full)
{
    // A pill inset 2; the full bar takes the button gradient, the empty one translucent panel
    // blue.
    RoundedRect(cr, 2, 2, w - 4, h - 4, h / 2.0 - 2);
    if (full)
        VerticalGradient(cr, 0, h, Palette::kButtonTop, Palette::kButtonBottom);
    else
        SetColour(cr, Palette::kPanel, 0.9);
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::kPanelBorder);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (full)
    {
        RoundedRect(cr, 8, 5, w - 16, h * 0.28, h * 0.14);
        SetColour(cr, {1, 1, 1}, 0.45);
        cairo_fill(cr);
        // Dots every 40 units from x 14, stopping before the last 14 units: w 200 gives dots at
        // 14, 54, 94, 134 and 174.
        for (int x = 14; x < w - 14; x += 40)
        {
            cairo_arc(cr, x, h / 2.0 + 2, 3, 0, 2 * M_PI);
            SetColour(cr, {1, 1, 1}, 0.5);
            cairo_fill(cr);
        }
    }
}

void PaintMedal(cairo_t* cr, int size, bool gold)
{
    // Two fixed colours, chosen by the gold flag.
    const Rgb colour = gold ? Hex(0xF5C542) : Hex(0xC9D3DE);
    // The disc's radius is 36% of the picture: 100 units give r 36.
    const double c = size / 2.0, r = size * 0.36;
    // Ribbon tails below the disc.
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_move_to(cr, c + side * r * 0.2, c);
        cairo_line_to(cr, c + side * r * 0.9, size - 4);
        cairo_line_to(cr, c + side * r * 0.45, size - 12);
        cairo_line_to(cr, c + side * r * 0.05, size - 4);
        cairo_close_path(cr);
        SetColour(cr, side < 0 ? Palette::kCoral : Palette::kCoralDark);
        cairo_fill_preserve(cr);
        Outline(cr, Palette::kCoralDark, 1.5);
        // The path is cleared after each tail so the next shape does not join it.
        cairo_new_path(cr);
    }
    // The disc sits 8% of the size above centre, leaving the bottom for the tails: 100 units put
    // it at (50, 42).
    auto disc = [&](cairo_t* x) { cairo_arc(x, c, c - size * 0.08, r, 0, 2 * M_PI); };
    SoftShadow(cr, disc, 3, 4, 0.35);
    disc(cr);
    VerticalGradient(cr, c - r, c + r, Shade(colour, 0.25), Shade(colour, -0.2));
    cairo_fill_preserve(cr);
    Glint(cr, c, c - size * 0.08, r, 0.6);
    Outline(cr, colour, 2.5);
    cairo_new_path(cr);
    cairo_save(cr);
    // The starfish is 1.5r across and its box starts 0.75r up and left of the disc's centre, so it
    // is centred on the disc: 100 units give a box from (23, 15) to (77, 69).
    cairo_translate(cr, c - r * 0.75, c - size * 0.08 - r * 0.75);
    PaintCreature(cr, "starfish", r * 1.5, 0);
    cairo_restore(cr);
}

void PaintTimePlaque(cairo_t* cr, int w, int h, bool gold)
{
    // The same two fixed colours as PaintMedal, chosen by the gold flag.
    const Rgb colour = gold ? Hex(0xF5C542) : Hex(0xC9D3DE);
    RoundedRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
    SetColour(cr, Palette::kPanel, 0.85);
    cairo_fill_preserve(cr);
    SetColour(cr, colour);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A disc at the pill's left end, 4 units inside its edge: h 40 gives radius 16 centred at (20,
    // 20).
    const double r = h / 2.0 - 4;
    cairo_arc(cr, r + 4, h / 2.0, r, 0, 2 * M_PI);
    VerticalGradient(cr, 0, h, Shade(colour, 0.25), Shade(colour, -0.2));
    cairo_fill_preserve(cr);
    Outline(cr, colour, 1.5);
    cairo_new_path(cr);
}

namespace
{

// A star of the points centred on (cx, cy), its first point up.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5)
{
    // 2 * points vertices, alternating outer and inner radius every pi / points radians; starting
    // at -pi/2 puts the first tip straight up in cairo's downward y. Five points give ten vertices
    // 36 degrees apart.
    for (int i = 0; i < points * 2; ++i)
    {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 == 0 ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
        else
            cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_close_path(cr);
}

} // namespace

void PaintLevelIcon(cairo_t* cr, int size, Rgb colour, bool competition, LevelMark mark)
{
    // The disc is 40% of the size in radius and drawn 1 unit up and left of centre to leave room
    // for its shadow.
    const double c = size / 2.0, r = size * 0.4;
    const bool locked = mark == LevelMark::Lock;
    auto disc = [&](cairo_t* x) { cairo_arc(x, c - 1, c - 1, r, 0, 2 * M_PI); };
    // A locked stop gets a fainter shadow and, below, a fainter glint.
    SoftShadow(cr, disc, 3, 3, locked ? 0.2 : 0.35);
    disc(cr);
    // A locked stop sinks into the sand: dim and grey, so the open ones stand out.
    const Rgb body = locked ? Shade(Greyed(colour), -0.3) : colour;
    VerticalGradient(cr, c - r, c + r, Shade(body, 0.25), Shade(body, -0.25));
    cairo_fill_preserve(cr);
    Glint(cr, c - 1, c - 1, r, locked ? 0.2 : 0.55);
    Outline(cr, body, 2.5);
    cairo_new_path(cr);
    // An inner disc at 72% of the radius, darker when open (0.75) than locked (0.55), forms the
    // ground for the mark.
    cairo_arc(cr, c - 1, c - 1, r * 0.72, 0, 2 * M_PI);
    SetColour(cr, Palette::kPanel, locked ? 0.55 : 0.75);
    cairo_fill(cr);
    if (competition)
    {
        // A fin over the disc marks a race against a rival.
        cairo_move_to(cr, c - r * 0.5, c + r * 0.3);
        cairo_curve_to(cr, c - r * 0.2, c - r * 0.2, c + r * 0.1, c - r * 0.6, c + r * 0.45,
                       c - r * 0.7);
        cairo_curve_to(cr, c + r * 0.3, c - r * 0.2, c + r * 0.35, c + r * 0.1, c + r * 0.5,
                       c + r * 0.3);
        cairo_close_path(cr);
        // The fin is lightened colour when the mark is Star, otherwise light; returning here means
        // a competition icon never draws its mark.
        SetColour(cr, mark == LevelMark::Star ? Shade(colour, 0.5) : Palette::kLight);
        cairo_fill(cr);
        return;
    }
    switch (mark)
    {
    case LevelMark::Star:
        // The medal's metal as a star in the middle.
        StarPath(cr, c - 1, c - 1, r * 0.6, r * 0.26);
        SetColour(cr, Shade(colour, 0.3));
        cairo_fill_preserve(cr);
        Outline(cr, colour, 1.2);
        cairo_new_path(cr);
        break;
    case LevelMark::Play:
        // A light arrow: this stop can be played.
        cairo_move_to(cr, c - r * 0.28, c - 1 - r * 0.4);
        cairo_line_to(cr, c + r * 0.42, c - 1);
        cairo_line_to(cr, c - r * 0.28, c - 1 + r * 0.4);
        cairo_close_path(cr);
        SetColour(cr, Palette::kTextLight);
        cairo_fill(cr);
        break;
    case LevelMark::Lock:
        // The lock's body is 12 by 10 and centred on the disc's centre at x c - 1.
        RoundedRect(cr, c - 7, c - 3, 12, 10, 2);
        SetColour(cr, Palette::kDisabled);
        cairo_fill(cr);
        // An arc from pi to 2 pi is the upper half of a circle in cairo's downward y, so the
        // shackle stands on the body's top edge.
        cairo_arc(cr, c - 1, c - 3, 4, M_PI, 2 * M_PI);
        SetColour(cr, Palette::kDisabled);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    }
}

void PaintCompetitionBadge(cairo_t* cr, int size, const std::string& creature, int number,
                           ButtonState state)
{
    // The disc keeps left of the strip where the competition's stars stand (x 135 on).
    const double cx = size * 0.42, c = size * 0.48, r = size * 0.38;
    // The rim takes the button's gold through ButtonColour, so it lights, darkens or greys with
    // the state.
    const Rgb rim = ButtonColour(Palette::kButtonTop, state);
    auto disc = [&](cairo_t* x) { cairo_arc(x, cx, c - 2, r, 0, 2 * M_PI); };
    // A clicked badge drops its shadow, as PaintButton does.
    if (state != ButtonState::Clicked)
        SoftShadow(cr, disc, 3, 4, 0.35);
    disc(cr);
    // Only the top of the water gradient is greyed when disabled; the bottom stays kWaterLower.
    VerticalGradient(cr, c - r, c + r,
                     state == ButtonState::Disabled ? Greyed(Palette::kWaterTop)
                                                    : Palette::kWaterTop,
                     Palette::kWaterLower);
    cairo_fill_preserve(cr);
    SetColour(cr, rim);
    // A 5-wide gold stroke, then a thin outline over the same path that the Outline call receives.
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    Outline(cr, rim, 1.5);
    cairo_new_path(cr);
    // The creature is drawn into a group so it can fade as one image: painted at 0.45 when
    // disabled, overlapping parts do not stack their transparency. push_group saves the state and
    // pop_group restores it, which also undoes the translate.
    cairo_push_group(cr);
    // The creature is 1.3 times the disc's radius, centred on the disc across and raised 4 units.
    const double cs = r * 1.3;
    cairo_translate(cr, cx - cs / 2, c - 2 - cs / 2 - 4);
    PaintCreature(cr, creature, cs, 0.25);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, state == ButtonState::Disabled ? 0.45 : 1.0);
    // Light on the dark water in every state: a locked badge's number is only a little
    // greyer.
    if (number > 0)
        PaintLabel(cr, std::to_string(number), cx, c + r * 0.62, size * 0.16,
                   state == ButtonState::Disabled
                       ? Mix(Palette::kTextLight, Palette::kDisabled, 0.3)
                       : Palette::kTextLight,
                   2);
    // Hover adds a faint white wash over the whole disc, creature and number included.
    if (state == ButtonState::Over)
    {
        disc(cr);
        SetColour(cr, {1, 1, 1}, 0.12);
        cairo_fill(cr);
    }
}

void PaintPlate(cairo_t* cr, int size, ButtonState state, bool locked)
{
    // A locked plate is drawn in kDisabled whatever its state; otherwise the coral follows the
    // button state.
    const Rgb colour = locked ? Palette::kDisabled : ButtonColour(Palette::kCoral, state);
    auto shape = [&](cairo_t* x) { RoundedRect(x, 2, 2, size - 7, size - 7, 14); };
    SoftShadow(cr, shape, 3, 4, 0.35);
    shape(cr);
    VerticalGradient(cr, 0, size, Shade(colour, 0.15), Shade(colour, -0.25), locked ? 0.7 : 1.0);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Stripes 14 wide every 28, so stripe and gap are equal, clipped to the plate's body.
    for (int i = 0; i < size; i += 28)
    {
        cairo_rectangle(cr, i, 0, 14, size);
        SetColour(cr, Palette::kStripe, locked ? 0.15 : 0.35);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    Outline(cr, colour, 2);
    cairo_new_path(cr);
}

void PaintHelpBubble(cairo_t* cr, int w, int h, const std::string& corner)
{
    // Any non-empty corner gives a 34-unit tail. left is true only when the name begins with LEFT,
    // and up whenever it contains UP.
    const double tail = corner.empty() ? 0 : 34;
    const bool left = corner.rfind("LEFT", 0) == 0;
    const bool up = corner.find("UP") != std::string::npos;
    // The body moves 34 units away from the tail's side and keeps 4 on the other; an empty corner
    // gives x = y = 4 and a body w - 10 by h - 10.
    const double x = left ? tail : 4, y = up ? tail : 4;
    const double bw = w - tail - 10, bh = h - tail - 10;
    auto shape = [&](cairo_t* c)
    {
        RoundedRect(c, x, y, bw, bh, 22);
        if (tail > 0)
        {
            // The tail's tip is 2 units from the edges on its side, or 10 from the far edges; its
            // base is 36 wide, centred 40 units in from the body's end and 4 units inside the
            // body's edge, so it overlaps the body.
            const double tx = left ? 2 : w - 10, ty = up ? 2 : h - 10;
            const double bx = left ? x + 40 : x + bw - 40, by = up ? y + 4 : y + bh - 4;
            cairo_new_sub_path(c);
            cairo_move_to(c, tx, ty);
            cairo_line_to(c, bx - 18, by);
            cairo_line_to(c, bx + 18, by);
            cairo_close_path(c);
        }
    };
    SoftShadow(cr, shape, 3, 4, 0.35);
    shape(cr);
    // The winding rule fills the body and the overlapping tail as one shape.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    VerticalGradient(cr, 0, h, Hex(0xFFFBF0), Palette::kStripe);
    cairo_fill(cr);
    // Only the body's outline is stroked, so the tail joins the body with no line across its base.
    RoundedRect(cr, x, y, bw, bh, 22);
    SetColour(cr, Palette::kButtonBottom);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // A few bubbles in the bubble's corner.
    for (auto [bx, by, r] :
         {std::tuple{x + bw - 30, y + bh - 24, 6.0}, {x + bw - 46, y + bh - 16, 3.5}})
    {
        cairo_arc(cr, bx, by, r, 0, 2 * M_PI);
        SetColour(cr, Palette::kWaterTop, 0.35);
        cairo_fill(cr);
    }
}

void PaintTipPiece(cairo_t* cr, int w, int h, int part)
{
    // Left cap, stretchable middle and right cap of one rounded cream box.
    const double r = h / 2.0 - 1;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // All three pieces cut one 100-wide box through a w by h clip. Part 0 starts it at 1 to show
    // the left cap; part 1 shifts it left by the cap size, so h 30 (r 14) starts it at -28 and
    // shows only straight edges; part 2 places its right end at w - 1 to show the right cap.
    const double x = part == 0 ? 1 : part == 1 ? -r * 2 : -(100 - w) - 1;
    RoundedRect(cr, x, 1, 100, h - 2, r);
    SetColour(cr, Hex(0xFFFBF0), 0.95);
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::kButtonBottom);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void PaintSparkle(cairo_t* cr, int size, Rgb colour, int points)
{
    const double c = size / 2.0;
    // White at the centre, the colour at 0.8 at a quarter of the radius, fading to nothing at the
    // edge; the star path cuts this glow into points.
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.25, colour.r, colour.g, colour.b, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
    // Outer points reach 98% of the half-size and the inner corners 22%, giving thin rays.
    StarPath(cr, c, c, c * 0.98, c * 0.22, points);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

void PaintSoftDot(cairo_t* cr, int size, Rgb colour)
{
    const double c = size / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, colour.r, colour.g, colour.b, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, p);
    // cairo_paint covers the whole picture; past radius c a gradient carries on its last stop,
    // here zero alpha, so the corners stay clear.
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void PaintBubbleSprite(cairo_t* cr, int size)
{
    const double c = size / 2.0, r = c - 1;
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    // The gradient starts at half the radius: the middle keeps 0.15 opacity and the film thickens
    // to 0.7 at the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, r * 0.5, c, c, r);
    cairo_pattern_add_color_stop_rgba(p, 0, Palette::kLight.r, Palette::kLight.g, Palette::kLight.b,
                                      0.15);
    cairo_pattern_add_color_stop_rgba(p, 1, Palette::kLight.r, Palette::kLight.g, Palette::kLight.b,
                                      0.7);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A small white highlight up and left of centre.
    cairo_arc(cr, c - r * 0.35, c - r * 0.35, r * 0.25, 0, 2 * M_PI);
    SetColour(cr, {1, 1, 1}, 0.95);
    cairo_fill(cr);
}

void PaintBlink(cairo_t* cr, int w, int h)
{
    // A slanted band of light that sweeps over the tool buttons.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 0.9, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    // A parallelogram whose top runs from 0.35w to w and bottom from 0 to 0.65w, so the band leans
    // right.
    cairo_move_to(cr, w * 0.35, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w * 0.65, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void PaintChest(cairo_t* cr, int w, int h, int stage)
{
    // A treasure chest, closed (0), ajar (1) or open with pearls (2).
    const Rgb wood = Hex(0x9A6232);
    const Rgb band = Hex(0xF5C542);
    // The chest's body fills the lower 55% of the picture; the lid is drawn above it.
    const double bodyTop = h * 0.45;
    auto body = [&](cairo_t* c) { RoundedRect(c, 10, bodyTop, w - 24, h - bodyTop - 10, 8); };
    SoftShadow(cr, body, 4, 5, 0.35);
    body(cr);
    VerticalGradient(cr, bodyTop, h, Shade(wood, 0.1), Shade(wood, -0.25));
    cairo_fill_preserve(cr);
    Outline(cr, wood, 2.5);
    cairo_new_path(cr);
    // Pearls appear only at stage 2 and are drawn before the lid, so the raised lid can overlap
    // them.
    if (stage == 2)
        for (int i = 0; i < 9; ++i)
        {
            // Nine pearls spread between x 26 and w - 34, stepping up and down by 5 in a repeating
            // 0, 5, 10 pattern: w 200 gives x 26, 43.5, and so on to 166.
            const double px = 26 + i * (w - 60) / 8.0, py = bodyTop - 4 - (i % 3) * 5;
            cairo_arc(cr, px, py, 8, 0, 2 * M_PI);
            SetColour(cr, Hex(0xF4EEF8));
            cairo_fill_preserve(cr);
            Glint(cr, px, py, 8, 0.7);
            Outline(cr, Hex(0xC9BFD8), 1);
            cairo_new_path(cr);
        }
    // The lid opens 0, 0.25 or 0.7 radians; any stage other than 0 or 1 is treated as fully open.
    const double lift = stage == 0 ? 0 : stage == 1 ? 0.25 : 0.7;
    cairo_save(cr);
    // The hinge is the body's top left corner, and a negative angle raises the lid's far end.
    cairo_translate(cr, 10, bodyTop);
    cairo_rotate(cr, -lift);
    auto lid = [&](cairo_t* c)
    {
        cairo_move_to(c, 0, 0);
        cairo_curve_to(c, 0, -h * 0.4, w - 24, -h * 0.4, w - 24, 0);
        cairo_close_path(c);
    };
    lid(cr);
    VerticalGradient(cr, -h * 0.35, 0, Shade(wood, 0.2), Shade(wood, -0.1));
    cairo_fill_preserve(cr);
    Glint(cr, (w - 24) * 0.4, -h * 0.2, w * 0.4, 0.3);
    Outline(cr, wood, 2.5);
    cairo_new_path(cr);
    // The lid's bands are drawn inside the rotated frame so they tilt with the lid.
    for (double bx : {0.18, 0.82})
    {
        cairo_rectangle(cr, (w - 24) * bx - 6, -h * 0.3, 12, h * 0.3);
        SetColour(cr, band);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The body's bands sit at the same fractions as the lid's, now in unrotated picture
    // coordinates.
    for (double bx : {0.18, 0.82})
    {
        cairo_rectangle(cr, 10 + (w - 24) * bx - 6, bodyTop, 12, h - bodyTop - 10);
        SetColour(cr, band);
        cairo_fill_preserve(cr);
        Outline(cr, band, 1.5);
        cairo_new_path(cr);
    }
    // The 16 by 20 clasp hangs just below the body's top edge.
    RoundedRect(cr, w / 2.0 - 12, bodyTop + 6, 16, 20, 3);
    SetColour(cr, band);
    cairo_fill_preserve(cr);
    Outline(cr, band, 1.5);
    cairo_new_path(cr);
}

void PaintPearl(cairo_t* cr, int w, int h)
{
    // The found object: a great pearl in an open shell.
    cairo_save(cr);
    // The shell is 80% of the shorter side, placed 10% of the width in and 15% of the height down.
    cairo_translate(cr, w * 0.1, h * 0.15);
    PaintCreature(cr, "shell", std::min(w, h) * 0.8, 0);
    cairo_restore(cr);
    // The pearl is centred across and at 62% of the height, with a radius of 20% of the shorter
    // side.
    const double c = w / 2.0, r = std::min(w, h) * 0.2;
    auto pearl = [&](cairo_t* x) { cairo_arc(x, c, h * 0.62, r, 0, 2 * M_PI); };
    SoftShadow(cr, pearl, 3, 4, 0.4);
    pearl(cr);
    VerticalGradient(cr, h * 0.62 - r, h * 0.62 + r, Hex(0xFFFFFF), Hex(0xD8CCE8));
    cairo_fill_preserve(cr);
    Glint(cr, c, h * 0.62, r, 0.9);
    Outline(cr, Hex(0xD8CCE8), 2);
    cairo_new_path(cr);
}

void PaintCellOverlay(cairo_t* cr, int size, const std::string& kind)
{
    const double s = size;
    // kind picks one overlay; a kind not named here draws nothing.
    if (kind == "lock")
    {
        // A gold chain around the cell and a padlock at the bottom.
        for (int i = 0; i < 16; ++i)
        {
            // t walks once round a square inset 6 units, a quarter per side, four links a side.
            // For s 60 the top links are at x 6, 18, 30, 42, then the right side down from y 6,
            // the bottom leftwards from x 54 and the left side up from y 54.
            const double t = i / 16.0;
            double x, y;
            if (t < 0.25)
                x = 6 + t * 4 * (s - 12), y = 6;
            else if (t < 0.5)
                x = s - 6, y = 6 + (t - 0.25) * 4 * (s - 12);
            else if (t < 0.75)
                x = s - 6 - (t - 0.5) * 4 * (s - 12), y = s - 6;
            else
                x = 6, y = s - 6 - (t - 0.75) * 4 * (s - 12);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, (i % 2) ? 0.8 : -0.8);
            // Scaling a unit circle by 5 and 3 gives an elliptical link, tilted one way or the
            // other in turn like a chain.
            cairo_scale(cr, 5, 3);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            // The path keeps its ellipse shape after the restore, while the strokes below are made
            // in the unscaled frame so their width stays even.
            cairo_restore(cr);
            SetColour(cr, Shade(Palette::kButtonBottom, -0.4));
            cairo_set_line_width(cr, 3.6);
            // A dark 3.6-wide stroke under a gold 2-wide one gives each link a dark edge.
            cairo_stroke_preserve(cr);
            SetColour(cr, Palette::kButtonTop);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        // The padlock's 16 by 13 body stands at the bottom middle.
        RoundedRect(cr, s / 2 - 8, s - 20, 16, 13, 3);
        VerticalGradient(cr, s - 20, s - 7, Palette::kButtonTop, Palette::kButtonBottom);
        cairo_fill_preserve(cr);
        Outline(cr, Palette::kButtonBottom, 1.5);
        cairo_new_path(cr);
        // The upper half of a radius-5 circle, standing on the padlock body's top edge, is the
        // shackle.
        cairo_arc(cr, s / 2, s - 20, 5, M_PI, 2 * M_PI);
        SetColour(cr, Shade(Palette::kButtonBottom, -0.3));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    else if (kind == "selection" || kind == "selection_2")
    {
        // Two rings of dashes that turn against each other when drawn additively.
        const bool outer = kind == "selection";
        // selection draws the outer ring (radius s/2 - 3, long gold dashes), selection_2 the inner
        // one (s/2 - 9, short light dashes).
        cairo_arc(cr, s / 2, s / 2, outer ? s / 2 - 3 : s / 2 - 9, 0, 2 * M_PI);
        const double dash[] = {outer ? 9.0 : 5.0, outer ? 6.0 : 5.0};
        cairo_set_dash(cr, dash, 2, 0);
        SetColour(cr, outer ? Palette::kButtonTop : Palette::kLight, 0.95);
        cairo_set_line_width(cr, outer ? 3.5 : 2.5);
        cairo_stroke(cr);
        // The dash is part of the drawing state and nothing here saves it, so it is cleared or
        // later strokes would stay dashed.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    else if (kind == "svitoc")
    {
        // Glitter: a few gold sparkles over a coin bearer.
        for (auto [x, y, r] :
             {std::tuple{12.0, 12.0, 7.0}, {48.0, 16.0, 5.0}, {44.0, 48.0, 6.0}, {14.0, 46.0, 4.0}})
        {
            cairo_save(cr);
            // Positions are laid out on 60 units and scaled by s / 60; subtracting r moves
            // PaintSparkle's 2r box so the sparkle centres on that point.
            cairo_translate(cr, x * s / 60 - r, y * s / 60 - r);
            // Four-pointed sparkles: radius 7 gives a 14-unit picture.
            PaintSparkle(cr, int(r * 2), Palette::kButtonTop, 4);
            cairo_restore(cr);
        }
    }
    else if (kind == "empty")
    {
        RoundedRect(cr, 3, 3, s - 6, s - 6, 8);
        SetColour(cr, Palette::kInk, 0.35);
        cairo_fill(cr);
    }
    else if (kind == "back")
    {
        // The card leaves 5 units at right and bottom for its shadow.
        auto card = [&](cairo_t* c) { RoundedRect(c, 3, 3, s - 8, s - 8, 8); };
        SoftShadow(cr, card, 2, 3, 0.3);
        card(cr);
        VerticalGradient(cr, 0, s, Palette::kWaterTop, Palette::kWaterLower);
        cairo_fill_preserve(cr);
        SetColour(cr, Palette::kPanelBorder);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The question mark is half the cell's height and set 1 unit left of centre, over the
        // card's own offset middle.
        PaintLabel(cr, "?", s / 2 - 1, s / 2, s * 0.5, Palette::kStripe, 1.5);
    }
    else if (kind == "complete")
    {
        // A disc 2 units inside the cell, in a fixed colour, with a white tick over it.
        cairo_arc(cr, s / 2, s / 2, s / 2 - 2, 0, 2 * M_PI);
        SetColour(cr, Hex(0x35A46A));
        cairo_fill_preserve(cr);
        Outline(cr, Hex(0x35A46A), 2);
        cairo_new_path(cr);
        cairo_move_to(cr, s * 0.27, s * 0.52);
        cairo_line_to(cr, s * 0.44, s * 0.7);
        cairo_line_to(cr, s * 0.75, s * 0.3);
        SetColour(cr, {1, 1, 1});
        cairo_set_line_width(cr, s * 0.13);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    else if (kind == "helper")
    {
        // A glowing ring that marks a suggested move.
        cairo_arc(cr, s / 2, s / 2, s / 2 - 4, 0, 2 * M_PI);
        SetColour(cr, Palette::kLight, 0.9);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_arc(cr, s / 2, s / 2, s / 2 - 9, 0, 2 * M_PI);
        SetColour(cr, Palette::kLight, 0.35);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    else if (kind == "marker")
    {
        // A pointing hand-like arrow over the cell to click.
        auto arrow = [&](cairo_t* c)
        {
            // The arrow points down: its tip is 4 units above the bottom, its head 28 wide at s -
            // 22, and its 12-wide shaft runs up to y 4.
            cairo_move_to(c, s / 2, s - 4);
            cairo_line_to(c, s / 2 - 14, s - 22);
            cairo_line_to(c, s / 2 - 6, s - 22);
            cairo_line_to(c, s / 2 - 6, 4);
            cairo_line_to(c, s / 2 + 6, 4);
            cairo_line_to(c, s / 2 + 6, s - 22);
            cairo_line_to(c, s / 2 + 14, s - 22);
            cairo_close_path(c);
        };
        SoftShadow(cr, arrow, 2, 3, 0.35);
        arrow(cr);
        VerticalGradient(cr, 0, s, Palette::kButtonTop, Palette::kButtonBottom);
        cairo_fill_preserve(cr);
        Outline(cr, Palette::kButtonBottom, 2);
        cairo_new_path(cr);
    }
}

void PaintLetter(cairo_t* cr, int w, int h, const std::string& letter, Rgb colour)
{
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // The letter's font size is 85% of the picture's height.
    cairo_set_font_size(cr, h * 0.85);
    cairo_text_extents_t e;
    cairo_text_extents(cr, letter.c_str(), &e);
    // The letter's ink box is centred in the picture, as in PaintLabel.
    const double x = (w - e.width) / 2 - e.x_bearing, y = (h - e.height) / 2 - e.y_bearing;
    SoftShadow(
        cr,
        [&](cairo_t* c)
        {
            // The shadow's shape sets the font on its own context c, so the text path matches
            // whatever context SoftShadow hands it.
            cairo_select_font_face(c, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(c, h * 0.85);
            cairo_move_to(c, x, y);
            cairo_text_path(c, letter.c_str());
        },
        3, 4, 0.45);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, letter.c_str());
    SetColour(cr, Palette::kInk, 0.85);
    // A 6-wide ink stroke whose inner half the fill will cover, leaving a 3-unit dark edge round
    // the letter.
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // The gradient spans the letter's ink from its top (y plus the negative y_bearing) to its
    // bottom.
    VerticalGradient(cr, y + e.y_bearing, y + e.y_bearing + e.height, Shade(colour, 0.35),
                     Shade(colour, -0.15));
    cairo_fill_preserve(cr);
    Glint(cr, w * 0.4, h * 0.35, w * 0.6, 0.35);
    // The glint leaves the path in place, so it is cleared before the restore.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void PaintTitle(cairo_t* cr, int w, int h, const std::string& line1, const std::string& line2)
{
    // Two centred lines, each 30% of the height, at 32% and 72% down: the first in button gold,
    // the second light, both with a 3-unit outline.
    PaintLabel(cr, line1, w / 2.0, h * 0.32, h * 0.3, Palette::kButtonTop, 3);
    PaintLabel(cr, line2, w / 2.0, h * 0.72, h * 0.3, Palette::kTextLight, 3);
}

void PaintStudioLogo(cairo_t* cr, int w, int h)
{
    // A quill over a brook: the studio's mark on the white start screen.
    const double c = w / 2.0;
    // Three wavy strokes 12 units apart, each 220 wide in 10-unit steps, with amplitude 5 and a
    // phase shifted by one radian per line; each fades by 0.2.
    for (int i = 0; i < 3; ++i)
    {
        const double y = h * 0.55 + i * 12;
        cairo_move_to(cr, c - 110, y);
        for (int x = -110; x <= 110; x += 10)
            cairo_line_to(cr, c + x, y + 5 * std::sin(x / 14.0 + i));
        SetColour(cr, Palette::kWaterTop, 0.9 - i * 0.2);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // The quill is a closed leaf: one curve from its top right down to (c - 40, 0.52h) and a
    // second back to the start.
    cairo_move_to(cr, c + 40, h * 0.1);
    cairo_curve_to(cr, c - 30, h * 0.2, c - 40, h * 0.4, c - 40, h * 0.52);
    cairo_curve_to(cr, c - 10, h * 0.4, c + 30, h * 0.3, c + 40, h * 0.1);
    VerticalGradient(cr, 0, h * 0.5, Palette::kCoral, Palette::kCoralDark);
    cairo_fill_preserve(cr);
    Outline(cr, Palette::kCoralDark, 2);
    cairo_new_path(cr);
    // The studio's name in panel blue, with no outline, centred below the brook.
    PaintLabel(cr, "Quillbrook", c, h * 0.86, h * 0.13, Palette::kPanel, 0);
}

} // namespace datagen
