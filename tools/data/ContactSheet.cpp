/*
 * Loads each PNG, lays the pictures out left to right in rows that wrap at maxWidth, then paints
 * them scaled by factor onto one dark canvas over a checker, with optional labels, and writes the
 * sheet as PNG. The whole layout is worked out before the canvas exists, because the canvas height
 * depends on where the last row ends. Each loaded surface stays in the placed list until it has
 * been painted and is then destroyed. A picture that fails to load is skipped and adds its line to
 * error.
 */
#include "ContactSheet.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace datagen
{

namespace
{

struct Placed
{
    cairo_surface_t* image;
    std::string label;
    double x, y, w, h;
};

// Squares of 8 pixels alternate between two greys with a faint blue lift. The clip trims the last
// column and row to the area: for w 20 the squares start at 0, 8 and 16, and only 4 pixels of the
// third one show.
void Checker(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 8 < h; ++j)
        for (int i = 0; i * 8 < w; ++i)
        {
            cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
            const double v = (i + j) % 2 ? 0.42 : 0.5;
            cairo_set_source_rgb(cr, v, v, v + 0.04);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

} // namespace

bool WriteContactSheet(const std::vector<SheetPicture>& pictures, double factor, double maxWidth,
                       bool labels, const std::string& outFile, std::string& error)
{
    const double gap = 10, labelHeight = labels ? 14 : 0;
    bool complete = true;
    std::vector<Placed> placed;
    double x = gap, y = gap, rowHeight = 0;
    for (const SheetPicture& picture : pictures)
    {
        cairo_surface_t* image = cairo_image_surface_create_from_png(picture.file.c_str());
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
        {
            error += "cannot read " + picture.file + "\n";
            cairo_surface_destroy(image);
            complete = false;
            continue;
        }
        const double w = std::ceil(cairo_image_surface_get_width(image) * factor);
        const double h = std::ceil(cairo_image_surface_get_height(image) * factor);
        // With labels a cell takes at least 90 pixels, even when the scaled picture is narrower.
        const double cellWidth = std::max(w, labels ? 90.0 : 0.0);
        // Wraps only when something already stands in the row, so a picture wider than maxWidth
        // still gets a row of its own.
        if (x + cellWidth > maxWidth && x > gap)
        {
            x = gap;
            y += rowHeight + gap + labelHeight;
            rowHeight = 0;
        }
        placed.push_back({image, picture.label, x, y, w, h});
        x += cellWidth + gap;
        rowHeight = std::max(rowHeight, h);
    }
    // The height is the last row's top plus its tallest picture, a bottom gap and the label strip.
    // With no readable picture this comes to 2 × gap plus the label strip.
    Canvas canvas(int(maxWidth), int(y + rowHeight + gap + labelHeight));
    cairo_t* cr = canvas.cr();
    SetColour(cr, Palette::kInk);
    cairo_paint(cr);
    for (const Placed& p : placed)
    {
        Checker(cr, p.x, p.y, p.w, p.h);
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, factor, factor);
        cairo_set_source_surface(cr, p.image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        if (labels)
        {
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 9);
            cairo_move_to(cr, p.x, p.y + p.h + 11);
            SetColour(cr, Palette::kTextLight, 0.8);
            cairo_show_text(cr, p.label.c_str());
        }
        cairo_surface_destroy(p.image);
    }
    std::string writeError;
    if (!WritePng(canvas.surface(), outFile, writeError))
    {
        error += writeError + "\n";
        complete = false;
    }
    return complete;
}

} // namespace datagen
