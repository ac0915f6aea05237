// pak_writer <folder> <archive>: packs a folder into a pak archive for the game.
#include "PakWriter.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <folder> <archive>\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!Dudi::WritePakArchive(argv[1], argv[2], error))
    {
        std::fprintf(stderr, "pak_writer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
