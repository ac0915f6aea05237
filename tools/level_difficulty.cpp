// level_difficulty [-seeds N] [-first S] [-updates U] [level file ...]: plays each level
// with the auto-player, once per seed (10 seeds from 1 by default), and prints a Markdown
// table of its win rate, moves and play time per level. Without level files it measures
// every level of the map with its follow-ups, and the competitions. It runs
// headless on the data set beside the executable; profiles and caches it writes go to a
// temporary folder that it removes.
#include "LevelDifficulty.h"
#include "TestBoardContext.h"

#include "game/base/UIScale.h"

#include "app/DudiAppBase.h"
#include "core/AppDataFolder.h"
#include "platform/files/Folders.h"
#include "platform/system/Headless.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{

int Usage(const char* program)
{
    std::fprintf(stderr, "usage: %s [-seeds N] [-first S] [-updates U] [level file ...]\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int seeds = 10;
    unsigned first = 1;
    int updates = 60000;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool valued = arg == "-seeds" || arg == "-first" || arg == "-updates";
        if (valued && i + 1 >= argc)
            return Usage(argv[0]);
        const long value = valued ? std::strtol(argv[++i], nullptr, 10) : 0;
        if (valued && value < 1)
            return Usage(argv[0]);
        if (arg == "-seeds")
            seeds = int(value);
        else if (arg == "-first")
            first = unsigned(value);
        else if (arg == "-updates")
            updates = int(value);
        else if (!arg.empty() && arg[0] == '-')
            return Usage(argv[0]);
        else
            levels.push_back(arg);
    }

    namespace fs = std::filesystem;
    if (!platform::ChangeWorkingFolder(platform::ExecutableFolder()))
    {
        std::fprintf(stderr, "level_difficulty: cannot enter the executable's folder\n");
        return 1;
    }
    std::error_code error;
    const fs::path scratch =
        fs::temp_directory_path() / ("level_difficulty_" + std::to_string(std::random_device{}()));
    if (!fs::create_directories(scratch, error))
    {
        std::fprintf(stderr, "level_difficulty: cannot make %s\n", scratch.c_str());
        return 1;
    }
    platform::UseHeadlessDrivers();
    Dudi::SetAppDataFolder(scratch.string() + "/");
    Dudi::gUIScale = 1.0f;
    if (levels.empty())
        levels = autoplay::GameLevels();

    std::vector<autoplay::LevelReport> reports;
    {
        Dudi::DudiAppBase app;
        board_testing::TestBoardContext context(app);
        for (const std::string& level : levels)
        {
            if (!fs::exists(level))
            {
                std::fprintf(stderr, "level_difficulty: no level %s\n", level.c_str());
                fs::remove_all(scratch, error);
                return 1;
            }
            std::fprintf(stderr, "%s\n", level.c_str());
            reports.push_back(autoplay::MeasureLevel(context, level, first, seeds, updates));
        }
    }
    Dudi::SetAppDataFolder("");
    fs::remove_all(scratch, error);
    std::fputs(autoplay::FormatTable(reports).c_str(), stdout);
    return 0;
}
