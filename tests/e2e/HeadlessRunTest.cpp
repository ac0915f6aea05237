// The game program started without a desktop: it starts, sets its display up, runs its
// loop presenting frames, ends in order with its settings saved when its session ends, and
// refuses options it does not know.
#include "E2eSupport.h"

#include "platform/files/Folders.h"
#include "support/ChildProcess.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{

using e2e::Slurp;

std::string SettingsFile()
{
    return platform::SettingsRoot("Quillbrook", "Coralia") + "settings.cfg";
}

// Waits until the text appears in the file, for at most ten seconds.
bool WaitForText(const std::string& path, const std::string& text)
{
    for (int i = 0; i < 1000; ++i)
    {
        if (Slurp(path).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(HeadlessRun, StartsRunsAndEndsInOrderWhenTheSessionEnds)
{
    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "output.txt";
    testing_support::ChildProcess game({GAME_PROGRAM}, output,
                                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    // Start-up marks the run as in progress once it has read the settings.
    ASSERT_TRUE(WaitForText(SettingsFile(), "InProgress=dword:1"));
    ASSERT_TRUE(e2e::MainMenuReached(output)) << Slurp(output);
    // Long enough for the once-a-second present of a screen where nothing changes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    game.Terminate();
    EXPECT_EQ(game.Wait(10000), 0);

    const std::string settings = Slurp(SettingsFile());
    EXPECT_NE(settings.find("InProgress=dword:0"), std::string::npos) << settings;
    // A first start, without profiles, plays at 0.8.
    EXPECT_NE(settings.find("MusicVolume=dword:80"), std::string::npos) << settings;
    const std::string log = Slurp(output);
    EXPECT_NE(log.find("Update Count  = "), std::string::npos) << log;
    EXPECT_EQ(log.find("Update Count  = 0\r\n"), std::string::npos) << log;
    // The display was set up full screen on the desktop and frames were presented.
    EXPECT_NE(log.find("Display is           1024 x  768 [ 4: 3]"), std::string::npos) << log;
    EXPECT_NE(log.find("Draw Count    = "), std::string::npos) << log;
    EXPECT_EQ(log.find("Draw Count    = 0\r\n"), std::string::npos) << log;
}

TEST(HeadlessRun, ABrokenManifestEndsTheStartWithAFatalErrorNamingIt)
{
    // The program reads its data beside itself: a copy of it with the data of the build,
    // the menus' manifest cut short.
    testing_support::TempFolder folder;
    const std::filesystem::path built = std::filesystem::path(GAME_PROGRAM).parent_path();
    const std::string program = folder.Path() + "azure_shoal_bazaar";
    std::filesystem::copy_file(GAME_PROGRAM, program);
    for (const char* part : {"images", "IMAGES", "particles", "fonts", "sounds", "music"})
        std::filesystem::create_directory_symlink(built / part, folder.Path() + part);
    std::filesystem::copy(built / "data", folder.Path() + "data",
                          std::filesystem::copy_options::recursive);
    std::ofstream(folder.Path() + "data/resourcemanifest/menu.xml", std::ios::trunc)
        << "<ResourceManifest><Resources id=\"Menu\"><Image id=\"X\"";

    const std::string output = folder.Path() + "output.txt";
    testing_support::ChildProcess game({program}, output,
                                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(60000), 1);
    const std::string log = Slurp(output);
    const size_t box = log.find("FATAL ERROR: ");
    ASSERT_NE(box, std::string::npos) << log;
    EXPECT_NE(log.find("data/resourcemanifest/menu.xml", box), std::string::npos) << log;
}

// A copy of the program beside a copy of the build's data, which the test may damage.
class DamagedData
{
public:
    DamagedData()
    {
        const std::filesystem::path built = std::filesystem::path(GAME_PROGRAM).parent_path();
        std::filesystem::copy_file(GAME_PROGRAM, program);
        for (const char* part : {"images", "IMAGES", "particles", "fonts", "sounds", "music"})
            std::filesystem::create_directory_symlink(built / part, folder.Path() + part);
        std::filesystem::copy(built / "data", folder.Path() + "data",
                              std::filesystem::copy_options::recursive);
    }

    std::string Read(const std::string& relative) const { return Slurp(folder.Path() + relative); }
    void Write(const std::string& relative, const std::string& bytes) const
    {
        std::ofstream(folder.Path() + relative, std::ios::binary | std::ios::trunc) << bytes;
    }

    testing_support::TempFolder folder;
    const std::string program = folder.Path() + "azure_shoal_bazaar";
};

struct DamageCase
{
    const char* name;
    std::function<void(const DamagedData&)> damage;
    // What the output must say; a fatal fault ends the start with a box.
    std::string message;
    bool fatal;
};

class DamagedDataTest : public testing::TestWithParam<DamageCase>
{
};

TEST_P(DamagedDataTest, TheStartNamesTheDamagedFileAndItsFault)
{
    DamagedData data;
    GetParam().damage(data);
    const std::string output = data.folder.Path() + "output.txt";
    testing_support::ChildProcess game({data.program}, output,
                                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    if (GetParam().fatal)
    {
        EXPECT_EQ(game.Wait(60000), 1);
        const std::string log = Slurp(output);
        const size_t box = log.find("FATAL ERROR: ");
        ASSERT_NE(box, std::string::npos) << log;
        EXPECT_NE(log.find(GetParam().message, box), std::string::npos) << log;
        return;
    }
    const bool named = WaitForText(output, GetParam().message);
    game.Terminate();
    game.Wait(10000);
    EXPECT_TRUE(named) << Slurp(output);
}

std::string NestedDeep()
{
    std::string text;
    for (int i = 0; i < 60000; ++i)
        text += "<a>";
    return text;
}

// The damage that makes the first name="..." of the list name a picture there is not.
std::function<void(const DamagedData&)> NameTheFirstPicture(const std::string& list,
                                                            const std::string& picture)
{
    return [=](const DamagedData& data)
    {
        std::string text = data.Read(list);
        const size_t name = text.find("name=\"") + 6;
        text.replace(name, text.find('"', name) - name, picture);
        data.Write(list, text);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDataTest,
    testing::Values(
        DamageCase{"MenuGarbage",
                   [](const DamagedData& data)
                   { data.Write("data/mainMenu.xml", "<MainMenu><Objects></MainMenu>"); },
                   "XML file data/mainMenu.xml is not well-formed", false},
        DamageCase{"MenuNestedTooDeep",
                   [](const DamagedData& data) { data.Write("data/mainMenu.xml", NestedDeep()); },
                   "XML file data/mainMenu.xml nests elements more than 200 deep", false},
        DamageCase{"MenuNamesAMissingPicture",
                   NameTheFirstPicture("data/mainMenu.xml", "images/none/picture"),
                   "data/mainMenu.xml names the picture images/none/picture, which cannot be loaded", false},
        DamageCase{"WinImagesEmpty",
                   [](const DamagedData& data) { data.Write("data/win_images.xml", ""); },
                   "XML file data/win_images.xml is not well-formed", false},
        DamageCase{"WinImagesNameAMissingLetter",
                   NameTheFirstPicture("data/win_images.xml", "images/win/none"),
                   "data/win_images.xml names the picture images/win/none, which cannot be loaded", false},
        DamageCase{"EmptyManifest",
                   [](const DamagedData& data) { data.Write("data/resourcemanifest/menu.xml", ""); },
                   "Expecting ResourceManifest tag on Line 1 in File 'data/resourcemanifest/menu.xml'",
                   true}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(HeadlessRun, AnUnknownOptionEndsStartUpWithAFailure)
{
    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "output.txt";
    testing_support::ChildProcess game({GAME_PROGRAM, "-nonsense=1"}, output,
                                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(10000), 1);
    EXPECT_NE(Slurp(output).find("Invalid command line parameter: -nonsense"), std::string::npos);
}

TEST(HeadlessRun, TheCrashOptionWritesTheReportAndEndsWithoutAWindow)
{
    testing_support::TempFolder folder;
    testing_support::ScopedWorkingFolder inside(folder.Path());
    const std::string output = folder.Path() + "output.txt";
    testing_support::ChildProcess game({GAME_PROGRAM, "-crash"}, output,
                                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(20000), 128 + 11);
    const std::string report = folder.Read("crash.txt");
    EXPECT_EQ(report.rfind("Exception: Access Violation (signal SIGSEGV) at address ", 0), 0u)
        << report;
    EXPECT_NE(report.find("DudiAppBase::RunCrashReport"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nProduct: Azure_shoal_bazaar\r\nVersion: 1.0\r\n"), std::string::npos)
        << report;
    EXPECT_NE(Slurp(output).find("Fatal Error! Exception at "), std::string::npos);
}

} // namespace
