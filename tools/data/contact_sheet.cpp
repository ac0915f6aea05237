// contact_sheet <data root> <source folder> <out folder> [scale]: renders every
// generated picture onto one sheet per group (backgrounds, interface, cells, effects and
// the fonts' glyph atlases), each picture labelled with its file, on a checkered ground
// that shows transparency.
// scale 1 gives the pictures at 1:1 (backgrounds at a quarter), 0.5 at half of that.
#include "ContactSheet.h"
#include "Inventory.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace datagen;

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
                                                    {Sheet::Effects, "effects"},
                                                    {Sheet::Fonts, "fonts"}};
    // Every picture file with its sheet; the atlases are white glyphs, seen against the
    // checkered ground.
    std::vector<std::pair<Sheet, std::string>> files;
    for (const ImageSpec& spec : ImageInventory(argv[2]))
        files.emplace_back(spec.sheet, ImageFile(spec));
    for (const FontSpec& spec : FontInventory())
        files.emplace_back(Sheet::Fonts, FontAtlasFile(spec));
    int status = 0;
    for (const auto& [sheet, name] : sheets)
    {
        std::vector<SheetPicture> pictures;
        for (const auto& [fileSheet, file] : files)
        {
            if (fileSheet == sheet)
                pictures.push_back({root + "/" + file, file.substr(file.find_last_of('/') + 1)});
        }
        const double factor = scale * (sheet == Sheet::Backgrounds ? 0.25 : 1.0);
        std::string error;
        if (!WriteContactSheet(pictures, factor, std::max(480.0, 1400 * scale), scale >= 1,
                               std::string(argv[3]) + "/" + name + ".png", error))
        {
            std::fprintf(stderr, "%s", error.c_str());
            status = 1;
        }
    }
    cairo_debug_reset_static_data();
    return status;
}
