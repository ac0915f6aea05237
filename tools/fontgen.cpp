// fontgen: renders an installed TrueType face into an image font for the game.
// usage: fontgen --face <file.ttf | family> --size <pixels> --out <dir/name>
//                [--bold] [--italic] [--range <first>-<last>[,...]]
//                [--outline <pixels> [--outline-color RRGGBB[AA]]]
//                [--shadow <dx>,<dy> [--shadow-color RRGGBB[AA]]]
// writes dir/name.png, the glyph atlas (white, coverage in its alpha), and dir/name.txt,
// the font descriptor that names it; the same arguments give the same bytes every run.
// Example: fontgen --face "DejaVu Sans" --bold --size 24 --range 0x20-0x7E,0xA0-0xFF
//                  --outline 2 --outline-color 10305A --shadow 2,2 --out data/fonts/Title24
#include "FontGenerator.h"

#include <cstdio>

int main(int argc, char** argv)
{
    Dudi::FontGenOptions options;
    std::string error;
    if (!Dudi::ParseFontGenArguments(std::vector<std::string>(argv + 1, argv + argc), options,
                                     error))
    {
        std::fprintf(stderr, "fontgen: %s\n%s", error.c_str(), Dudi::kFontGenUsage);
        return 2;
    }
    if (!Dudi::GenerateImageFont(options, error))
    {
        std::fprintf(stderr, "fontgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
