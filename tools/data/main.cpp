// make_game_data <part|all> <source data folder> <data root>: writes the game's data.
#include "Generator.h"

#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s <part|all> <source folder> <data root>\n", argv[0]);
        return 2;
    }
    const std::string part = argv[1];
    // "all" expands to every name from PartNames; any other word is passed on unchecked as a
    // single part.
    std::vector<std::string> parts =
        part == "all" ? datagen::PartNames() : std::vector<std::string>{part};
    int status = 0;
    for (const std::string& name : parts)
    {
        std::vector<std::string> written;
        std::string error;
        if (!datagen::GeneratePart(name, argv[2], argv[3], written, error))
        {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            status = 1;
            // The first failing part stops the loop, so later parts are not generated and the exit
            // status is 1.
            break;
        }
    }
    // Releases cairo's static caches before exit, on failure as well, since the loop only breaks.
    cairo_debug_reset_static_data();
    return status;
}
