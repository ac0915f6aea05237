// contact_sheet <data root> <source folder> <out folder> [scale]: renders every
// generated picture onto one sheet per group (backgrounds, interface, cells, effects),
// each picture labelled with its file, on a checkered ground that shows transparency.
// scale 1 gives the pictures at 1:1 (backgrounds at a quarter), 0.5 at half of that.
#include "Canvas.h"
#include "Inventory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace datagen;

namespace
{

struct Placed
{
    cairo_surface_t* image;
    std::string label;
    double x, y, w, h;
};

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

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s <data root> <source folder> <out folder> [scale]\n",
                     argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const double scale = argc > 4 ? std::atof(argv[4]) : 1.0;
    const std::pair<Sheet, const char*> sheets[] = {{Sheet::Backgrounds, "backgrounds"},
                                                    {Sheet::Interface, "interface"},
                                                    {Sheet::Cells, "cells"},
                                                    {Sheet::Effects, "effects"}};
    const auto specs = ImageInventory(argv[2]);
    int status = 0;
    for (const auto& [sheet, name] : sheets)
    {
        const double factor = scale * (sheet == Sheet::Backgrounds ? 0.25 : 1.0);
        const double maxWidth = std::max(480.0, 1400 * scale);
        const double gap = 10, labelHeight = scale < 1 ? 0 : 14;
        std::vector<Placed> placed;
        double x = gap, y = gap, rowHeight = 0;
        for (const ImageSpec& spec : specs)
        {
            if (spec.sheet != sheet)
                continue;
            cairo_surface_t* image =
                cairo_image_surface_create_from_png((root + "/" + ImageFile(spec)).c_str());
            if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
            {
                std::fprintf(stderr, "cannot read %s\n", ImageFile(spec).c_str());
                cairo_surface_destroy(image);
                status = 1;
                continue;
            }
            const double w = std::ceil(cairo_image_surface_get_width(image) * factor);
            const double h = std::ceil(cairo_image_surface_get_height(image) * factor);
            const double cellWidth = std::max(w, labelHeight > 0 ? 90.0 : 0.0);
            if (x + cellWidth > maxWidth && x > gap)
            {
                x = gap;
                y += rowHeight + gap + labelHeight;
                rowHeight = 0;
            }
            placed.push_back(
                {image, spec.path.substr(spec.path.find_last_of('/') + 1), x, y, w, h});
            x += cellWidth + gap;
            rowHeight = std::max(rowHeight, h);
        }
        const int width = int(maxWidth);
        const int height = int(y + rowHeight + gap + labelHeight);
        Canvas canvas(width, height);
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
            if (labelHeight > 0)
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
        std::string error;
        const std::string file = std::string(argv[3]) + "/" + name + ".png";
        if (!WritePng(canvas.surface(), file, error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            status = 1;
        }
    }
    cairo_debug_reset_static_data();
    return status;
}
