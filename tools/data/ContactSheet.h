// A contact sheet: pictures laid out in rows on one dark sheet, each scaled alike and
// labelled under it, on a checkered ground that shows transparency.
#pragma once

#include <string>
#include <vector>

namespace datagen
{

struct SheetPicture
{
    // A PNG file.
    std::string file;
    std::string label;
};

// Lays the pictures out in rows of at most maxWidth pixels, each drawn at factor of its
// size, labelled when labels is set, and writes the sheet as a PNG. A picture that cannot
// be read is left out and named in error, and so is a sheet that cannot be written; false
// then.
bool WriteContactSheet(const std::vector<SheetPicture>& pictures, double factor, double maxWidth,
                       bool labels, const std::string& outFile, std::string& error);

} // namespace datagen
