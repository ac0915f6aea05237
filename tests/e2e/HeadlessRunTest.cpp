// The game program started without a desktop: it starts, sets its display up, runs its
// loop presenting frames, ends in order with its settings saved when its session ends, and
// refuses options it does not know.
#include "E2eSupport.h"
#include "GameProgram.h"

#include "core/PakFormat.h"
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

// Waits until the text appears in the file, for at most ten seconds.
bool WaitForText(const std::string& path, const std::string& text)
{
    // Reads the whole file afresh on each check, up to 1000 checks 10 ms apart, so a text written
    // in pieces is found once its last piece is there.
    for (int i = 0; i < 1000; ++i)
    {
        if (Slurp(path).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The dummy video and audio drivers let the program run with no X server and no sound device.
TEST(HeadlessRun, StartsRunsAndEndsInOrderWhenTheSessionEnds)
{
    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "output.txt";
    testing_support::ChildProcess game({GAME_PROGRAM}, output,
                                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    // Start-up marks the run as in progress once it has read the settings.
    ASSERT_TRUE(WaitForText(e2e::GameSettingsFile(), "InProgress=dword:1"));
    ASSERT_TRUE(e2e::MainMenuReached(output)) << Slurp(output);
    // Long enough for the once-a-second present of a screen where nothing changes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The exit code of 0 below is what shows that the game ended in order rather than being cut
    // off.
    game.Terminate();
    EXPECT_EQ(game.Wait(10000), 0);

    // Start-up had set InProgress to 1; an orderly end writes 0 back.
    const std::string settings = Slurp(e2e::GameSettingsFile());
    EXPECT_NE(settings.find("InProgress=dword:0"), std::string::npos) << settings;
    // A first start, without profiles, plays at 0.8.
    EXPECT_NE(settings.find("MusicVolume=dword:80"), std::string::npos) << settings;
    const std::string log = Slurp(output);
    EXPECT_NE(log.find("Update Count  = "), std::string::npos) << log;
    // The counts end with "\r\n", so "= 0\r\n" matches only a count of exactly zero: "Update Count
    // = 120\r\n" does not hold it, because "= " sits right before the digits.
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
    // The build folder holds the data beside the program, and the copy looks for it beside itself,
    // so it is rebuilt in the temporary folder.
    const std::filesystem::path built = std::filesystem::path(GAME_PROGRAM).parent_path();
    const std::string program = folder.Path() + "azure_shoal_bazaar";
    std::filesystem::copy_file(GAME_PROGRAM, program);
    // These folders are only linked, since this test leaves them alone; "data" is copied because
    // one of its files is damaged.
    for (const char* part : {"images", "IMAGES", "particles", "fonts", "sounds", "music"})
        std::filesystem::create_directory_symlink(built / part, folder.Path() + part);
    std::filesystem::copy(built / "data", folder.Path() + "data",
                          std::filesystem::copy_options::recursive);
    // The manifest stops inside an unclosed element, which makes the start fail outright.
    std::ofstream(folder.Path() + "data/resourcemanifest/menu.xml", std::ios::trunc)
        << "<ResourceManifest><Resources id=\"Menu\"><Image id=\"X\"";

    const std::string output = folder.Path() + "output.txt";
    testing_support::ChildProcess game({program}, output,
                                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    // A fatal fault ends the program with exit code 1.
    EXPECT_EQ(game.Wait(60000), 1);
    const std::string log = Slurp(output);
    const size_t box = log.find("FATAL ERROR: ");
    ASSERT_NE(box, std::string::npos) << log;
    // The search starts at the box's text, so the path must appear in the fatal message itself,
    // not anywhere earlier in the log.
    EXPECT_NE(log.find("data/resourcemanifest/menu.xml", box), std::string::npos) << log;
}

// A copy of the program beside a copy of the build's data, which the test may damage.
class DamagedData
{
public:
    // Builds the same layout as the test above: a copy of the program, links to the media folders,
    // and a full copy of "data".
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
    // Own runs first, so writing through a linked path replaces a private copy instead of the
    // build's own file.
    void Write(const std::string& relative, const std::string& bytes) const
    {
        Own(relative);
        std::ofstream(folder.Path() + relative, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Own runs first, so only the link or the private copy inside the temporary folder goes away.
    void Remove(const std::string& relative) const
    {
        Own(relative);
        std::filesystem::remove(folder.Path() + relative);
    }
    // The text without its lines that hold the piece.
    static std::string WithoutLinesHolding(const std::string& text, const std::string& piece)
    {
        // Example: text "a\nbX\nc" with piece "X" keeps "a\n", drops "bX\n", then keeps the last
        // line "c" with no newline, giving "a\nc".
        std::string kept;
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end + 1;
            if (text.substr(start, end - start).find(piece) == std::string::npos)
                kept += text.substr(start, end - start);
            start = end;
        }
        return kept;
    }

private:
    // The build's folders are linked, not copied: the folders on the way to the file
    // become folders of links, and the file a copy of its own, so that damage stays here.
    void Own(const std::string& relative) const
    {
        // Walks the path one part at a time. Each part that was just replaced by a real folder of
        // links leads to the next part, which is itself a link, so every link on the way gets
        // replaced in turn. Parts that are not links, such as anything under the copied "data",
        // are left alone.
        std::filesystem::path at = folder.Path();
        for (const std::filesystem::path& part : std::filesystem::path(relative))
        {
            at /= part;
            if (!std::filesystem::is_symlink(at))
                continue;
            const std::filesystem::path target = std::filesystem::read_symlink(at);
            std::filesystem::remove(at);
            if (std::filesystem::is_directory(target))
            {
                // The new folder holds one link for each entry of the target, so its other files
                // are still shared with the build.
                std::filesystem::create_directory(at);
                for (const auto& entry : std::filesystem::directory_iterator(target))
                    std::filesystem::create_symlink(entry.path(), at / entry.path().filename());
            }
            else
                std::filesystem::copy_file(target, at);
        }
    }

public:
    // The folder is declared before program, so it already exists when program is built from its
    // path; swapping the two declarations would read an unbuilt folder.
    testing_support::TempFolder folder;
    const std::string program = folder.Path() + "azure_shoal_bazaar";
};

struct DamageCase
{
    const char* name;
    // Runs on the fresh copy before the program starts.
    std::function<void(const DamagedData&)> damage;
    // What the output must say; a fatal fault ends the start with a box.
    std::string message;
    // Picks the branch of the test: true means the start must end with exit code 1 and a fatal
    // box; false means the game must reach its menu and write the message along the way.
    bool fatal;
};

// Lets googletest print a case by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const DamageCase& c)
{
    return out << c.name;
}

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
    // As in the broken-manifest test, the message must follow "FATAL ERROR: ".
    if (GetParam().fatal)
    {
        EXPECT_EQ(game.Wait(60000), 1);
        const std::string log = Slurp(output);
        const size_t box = log.find("FATAL ERROR: ");
        ASSERT_NE(box, std::string::npos) << log;
        EXPECT_NE(log.find(GetParam().message, box), std::string::npos) << log;
        return;
    }
    // The menus ask for their texts, fonts and music once the menu group has loaded,
    // which a busy machine takes many seconds to do.
    const bool named = e2e::MainMenuReached(output) && WaitForText(output, GetParam().message);
    // The game is ended before the expectation is checked, so it never outlives a failing case.
    game.Terminate();
    game.Wait(10000);
    EXPECT_TRUE(named) << Slurp(output);
}

// Sixty thousand opening tags that are never closed, far deeper than the 200 levels the expected
// message names.
std::string NestedDeep()
{
    std::string text;
    for (int i = 0; i < 60000; ++i)
        text += "<a>";
    return text;
}

// The damage that leaves out the manifest's line declaring the id.
std::function<void(const DamagedData&)> Undeclare(const std::string& manifest,
                                                  const std::string& id)
{
    // Captures by copy, because the damage runs after the manifest and id arguments of this call
    // are gone.
    return [=](const DamagedData& data)
    {
        data.Write(manifest,
                   DamagedData::WithoutLinesHolding(data.Read(manifest), "id=\"" + id + "\""));
    };
}

std::function<void(const DamagedData&)> Empty(const std::string& file)
{
    return [=](const DamagedData& data) { data.Write(file, ""); };
}

// The first half of the file, cut between two 16-bit units.
std::function<void(const DamagedData&)> CutInHalf(const std::string& file)
{
    return [=](const DamagedData& data)
    {
        const std::string bytes = data.Read(file);
        // Keeps an even number of bytes, at most half: 1001 bytes give 1001 / 4 * 2 = 500, and 7
        // bytes give 2. A file under 4 bytes becomes empty.
        data.Write(file, bytes.substr(0, bytes.size() / 4 * 2));
    };
}

std::function<void(const DamagedData&)> Garbage(const std::string& file)
{
    return [=](const DamagedData& data)
    {
        std::string bytes;
        // Each byte lies in 0 to 250, and the same bytes come out on every run, so the case can be
        // repeated.
        for (int i = 0; i < 4000; ++i)
            bytes += char(i * 7919 % 251);
        data.Write(file, bytes);
    };
}

// The damage that makes the first name="..." of the list name a picture there is not.
std::function<void(const DamagedData&)> NameTheFirstPicture(const std::string& list,
                                                            const std::string& picture)
{
    return [=](const DamagedData& data)
    {
        std::string text = data.Read(list);
        // The 6 skips the length of name=" itself: in <Obj name="images/a"/>, only images/a, up to
        // the next quote, is replaced.
        const size_t name = text.find("name=\"") + 6;
        text.replace(name, text.find('"', name) - name, picture);
        data.Write(list, text);
    };
}

// The last argument gives each case its name field, so each case shows up under the test's name
// followed by "/" and that name, as in "/MenuGarbage".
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
        DamageCase{
            "MenuNamesAMissingPicture",
            NameTheFirstPicture("data/mainMenu.xml", "images/none/picture"),
            "data/mainMenu.xml names the picture images/none/picture, which cannot be loaded",
            false},
        DamageCase{"WinImagesEmpty",
                   [](const DamagedData& data) { data.Write("data/win_images.xml", ""); },
                   "XML file data/win_images.xml is not well-formed", false},
        DamageCase{"WinImagesNameAMissingLetter",
                   NameTheFirstPicture("data/win_images.xml", "images/win/none"),
                   "data/win_images.xml names the picture images/win/none, which cannot be loaded",
                   false},
        DamageCase{"WinImagesGarbage", Garbage("data/win_images.xml"),
                   "XML file data/win_images.xml is not well-formed", false},
        DamageCase{
            "EmptyManifest",
            [](const DamagedData& data) { data.Write("data/resourcemanifest/menu.xml", ""); },
            "Expecting ResourceManifest tag on Line 1 in File 'data/resourcemanifest/menu.xml'",
            true},
        DamageCase{"ManifestWithoutTheMenuFont",
                   Undeclare("data/resourcemanifest/menu.xml", "FONT_TEXT_MAIN_MENU"),
                   "data/resourcemanifest/menu.xml declares no font FONT_TEXT_MAIN_MENU", false},
        DamageCase{"EmptyFontDescriptor", Empty("fonts/main_menu.txt"),
                   "Failed to load font: fonts/main_menu.txt defines no font layer", true},
        DamageCase{"EmptyMusicLoop", Empty("music/menu_music.ogg"),
                   "Music music/menu_music.ogg is empty", false},
        DamageCase{"CutMusicLoop", CutInHalf("music/menu_music.ogg"),
                   "Music music/menu_music.ogg is cut short", false},
        DamageCase{"GarbageMusicLoop", Garbage("music/menu_music.ogg"),
                   "Music music/menu_music.ogg holds no Ogg page", false},
        DamageCase{"EmptyParticles", Empty("particles/bubble.psi"),
                   "Particle file particles/bubble.psi is empty", false},
        DamageCase{"CutParticles",
                   [](const DamagedData& data) {
                       // Keeps only the first 64 bytes, the length the expected message reports.
                       data.Write("particles/bubble.psi",
                                  data.Read("particles/bubble.psi").substr(0, 64));
                   },
                   "Particle file particles/bubble.psi ends after 64 bytes", false},
        DamageCase{"GarbageParticles",
                   [](const DamagedData& data)
                   {
                       // Keeps 128 bytes of the real file, then adds text where the next record's
                       // tag should be.
                       data.Write("particles/bubble.psi",
                                  data.Read("particles/bubble.psi").substr(0, 128) + "garbage");
                   },
                   "Particle file particles/bubble.psi holds an unknown record tag", false},
        DamageCase{"TextsCutInHalf", CutInHalf("data/gametexts.txt"),
                   "data/gametexts.txt has no text ", false},
        DamageCase{"PointerPictureMissing",
                   [](const DamagedData& data) { data.Remove("images/cursors/pointer.png"); },
                   "The pointer picture images/cursors/pointer.png cannot be loaded", false}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// An archive written elsewhere may name its entries with "/": the start finds the menus'
// manifest in it all the same.
TEST(HeadlessRun, AnArchiveNamingItsEntriesWithSlashesServesThem)
{
    DamagedData data;
    const std::string manifest = data.Read("data/resourcemanifest/menu.xml");
    const std::string name = "data/resourcemanifest/menu.xml";
    std::string archive;
    // Lays the archive out field by field with the format's own helpers: magic, version, one
    // entry, and then the entry's bytes.
    Dudi::PakFormat::AppendU32(archive, Dudi::PakFormat::kMagic);
    Dudi::PakFormat::AppendU32(archive, Dudi::PakFormat::kVersion);
    // The name's length goes in a single byte; this 30-byte name fits.
    archive += std::string(1, '\0') + char(name.size()) + name;
    Dudi::PakFormat::AppendU32(archive, uint32_t(manifest.size()));
    Dudi::PakFormat::AppendU64(archive, 0);
    archive += "\x80" + manifest;
    // The whole archive, header included, is scrambled as the format expects.
    Dudi::PakFormat::Scramble(reinterpret_cast<unsigned char*>(archive.data()), archive.size());
    data.Write("main.pak", archive);
    // With the loose file gone, only the archive can serve the manifest.
    data.Remove(name);

    const std::string output = data.folder.Path() + "output.txt";
    testing_support::ChildProcess game({data.program}, output,
                                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    // Read before Terminate, so the game always ends before the result is checked.
    const bool reached = e2e::MainMenuReached(output);
    game.Terminate();
    game.Wait(10000);
    EXPECT_TRUE(reached) << Slurp(output);
}

TEST(HeadlessRun, AnUnknownOptionEndsStartUpWithAFailure)
{
    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "output.txt";
    testing_support::ChildProcess game({GAME_PROGRAM, "-nonsense=1"}, output,
                                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(10000), 1);
    // The message names only the option, without its "=1".
    EXPECT_NE(Slurp(output).find("Invalid command line parameter: -nonsense"), std::string::npos);
}

TEST(HeadlessRun, TheCrashOptionWritesTheReportAndEndsWithoutAWindow)
{
    testing_support::TempFolder folder;
    // The crash report lands in the working folder, so the test works inside the temporary folder,
    // where folder.Read looks for it.
    testing_support::ScopedWorkingFolder inside(folder.Path());
    const std::string output = folder.Path() + "output.txt";
    testing_support::ChildProcess game({GAME_PROGRAM, "-crash"}, output,
                                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.Started());
    // 128 + 11 is the same exit value that the display-loss test writes as 128 + SIGSEGV.
    EXPECT_EQ(game.Wait(20000), 128 + 11);
    const std::string report = folder.Read("crash.txt");
    // rfind with start 0 returning 0 means the report begins with this text.
    EXPECT_EQ(report.rfind("Exception: Access Violation (signal SIGSEGV) at address ", 0), 0u)
        << report;
    EXPECT_NE(report.find("DudiAppBase::RunCrashReport"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nProduct: Azure_shoal_bazaar\r\nVersion: 1.0\r\n"), std::string::npos)
        << report;
    EXPECT_NE(Slurp(output).find("Fatal Error! Exception at "), std::string::npos);
}

} // namespace
