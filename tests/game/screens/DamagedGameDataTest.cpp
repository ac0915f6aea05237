// The game started in this process on a copy of the generated data with one file
// damaged, and played to where it reads that file (the level map, a level, its comics):
// the debug output names the file and its fault, and the game plays on.
#include "GameRun.h"

#include "game/screens/CSelectLevelScreen.h"

#include "platform/system/DebugOutput.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <string>

namespace
{

// A copy of the data beside links to the rest of the generated game.
class DamagedData
{
public:
    DamagedData()
    {
        for (const char* part : {"images", "IMAGES", "particles", "fonts", "sounds", "music"})
            std::filesystem::create_directory_symlink(std::string(DUDI_GAME_FOLDER) + part,
                                                      folder.Path() + part);
        std::filesystem::copy(std::string(DUDI_GAME_FOLDER) + "data", folder.Path() + "data",
                              std::filesystem::copy_options::recursive);
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(folder.Path() + relative, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void Write(const std::string& relative, const std::string& bytes) const
    {
        std::ofstream(folder.Path() + relative, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The file with its first occurrence of the text replaced.
    void Replace(const std::string& relative, const std::string& text,
                 const std::string& replacement) const
    {
        std::string bytes = Read(relative);
        const size_t at = bytes.find(text);
        ASSERT_NE(at, std::string::npos) << relative << " holds no " << text;
        bytes.replace(at, text.size(), replacement);
        Write(relative, bytes);
    }

    testing_support::TempFolder folder;
};

// Where the game is played to after its start.
enum class Reach
{
    LevelMap,
    Level0,
    Level1,
    // A level without comics, whose board draws at once.
    Level2,
};

struct DamageCase
{
    const char* name;
    // The file and its damage: the first occurrence of the text replaced, or the whole
    // file when no text is given.
    std::string file;
    std::string text;
    std::string replacement;
    Reach reach;
    std::string message;
};

std::ostream& operator<<(std::ostream& out, const DamageCase& c)
{
    return out << c.name;
}

class DamagedGameData : public testing::TestWithParam<DamageCase>
{
protected:
    void TearDown() override { platform::SetDebugSink({}); }
    std::string Log()
    {
        std::lock_guard<std::mutex> hold(mLogLock);
        return mLog;
    }

    std::mutex mLogLock;
    std::string mLog;
};

TEST_P(DamagedGameData, TheGameNamesTheFileAndItsFaultAndPlaysOn)
{
    const DamageCase& c = GetParam();
    DamagedData data;
    if (c.text.empty())
        data.Write(c.file, c.replacement);
    else
        data.Replace(c.file, c.text, c.replacement);
    // The loader thread reports as well.
    platform::SetDebugSink(
        [this](const std::string& text)
        {
            std::lock_guard<std::mutex> hold(mLogLock);
            mLog += text;
        });
    game_testing::GameRun run(data.folder.Path());
    ASSERT_TRUE(run.StartWithProfile(L"Ann")) << Log();
    switch (c.reach)
    {
    case Reach::LevelMap:
        // The menu leaves as it does for the level map.
        run.app.GetMainMenu()->RemoveButtons();
        run.app.GoSelectLevel();
        ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetSelectLevelScreen() != nullptr; }));
        break;
    case Reach::Level0:
        ASSERT_NE(run.OpenLevel("data/configs/level_0.xml", true), nullptr) << Log();
        break;
    case Reach::Level1:
        ASSERT_NE(run.OpenLevel("data/configs/level_1.xml", true), nullptr) << Log();
        break;
    case Reach::Level2:
        ASSERT_NE(run.OpenLevel("data/configs/level_2.xml", true), nullptr) << Log();
        break;
    }
    run.Updates(30);
    EXPECT_NE(Log().find(c.message), std::string::npos) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedGameData,
    testing::Values(
        DamageCase{"EmptyLevelMap", "data/levels.xml", "", "", Reach::LevelMap,
                   "Level map data/levels.xml: names no level: the map shows no level\n"},
        DamageCase{"GarbageLevelMap", "data/levels.xml", "", "\x01\x02<Root_Element><<garbage",
                   Reach::LevelMap,
                   "Level map data/levels.xml: names no level: the map shows no level\n"},
        DamageCase{"LevelMapNamesAMissingLevel", "data/levels.xml", "data/configs/level_2.xml",
                   "data/configs/level_99.xml", Reach::LevelMap,
                   "Level map data/levels.xml: names the level \"data/configs/level_99.xml\", "
                   "which cannot be read\n"},
        DamageCase{"GameManifestWithoutTheHudFont", "data/resourcemanifest/game.xml",
                   "id=\"FONT_TEXT_HUD\"", "id=\"FONT_TEXT_HUD_GONE\"", Reach::Level1,
                   "data/resourcemanifest/game.xml declares no font FONT_TEXT_HUD: "},
        DamageCase{"GameManifestWithoutTheEmptyCell", "data/resourcemanifest/game.xml",
                   "id=\"IMAGE_CELL_EMPTY\"", "id=\"IMAGE_CELL_EMPTY_GONE\"", Reach::Level2,
                   "data/resourcemanifest/game.xml declares no image IMAGE_CELL_EMPTY: "},
        DamageCase{"EmptyCellFile", "data/cells/rak.xml", "", "", Reach::Level1,
                   "Cell file data/cells/rak.xml: names no kind (no Root_Element with a name)"},
        DamageCase{"MissingComicNamedByALevel", "data/configs/level_0.xml",
                   "data/comics/intro_1.xml", "data/comics/none.xml", Reach::Level0,
                   "XML file data/comics/none.xml cannot be opened\n"},
        DamageCase{"GarbageComic", "data/comics/intro_1.xml", "", "\x01<page><image garbage",
                   Reach::Level0, "XML file data/comics/intro_1.xml is not well-formed XML"},
        DamageCase{"ComicPageNamesAMissingPicture", "data/comics/intro_1.xml",
                   "images/comics/story_quiet_shoal.png", "images/comics/none.png", Reach::Level0,
                   "Comic page data/comics/intro_1.xml: the picture images/comics/none.png cannot "
                   "be loaded; nothing is drawn for it\n"},
        DamageCase{"LevelComicNamesAMissingPicture", "data/configs/level_1.xml",
                   "images/comics/grouper.png", "images/comics/none.png", Reach::Level1,
                   "Level file data/configs/level_1.xml: the comic picture images/comics/none.png "
                   "cannot be loaded; nothing is drawn for it\n"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

} // namespace
