// demo_list <demo file>: prints the header of a recorded demo and every command in it
// with the update it comes at.
#include "DemoLister.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <demo file>\n", argv[0]);
        return 2;
    }
    Dudi::DemoFile demo;
    std::string error;
    if (!Dudi::LoadDemoFile(argv[1], nullptr, demo, error))
    {
        std::fprintf(stderr, "demo_list: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& line : Dudi::DescribeDemoHeader(demo))
        std::printf("%s\n", line.c_str());
    for (const std::string& line : Dudi::ListDemoCommands(demo))
        std::printf("%s\n", line.c_str());
    return 0;
}
