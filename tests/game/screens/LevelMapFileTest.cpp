// The level map's file: the levels directly inside its root in document order, read from
// a mounted archive as well as from a plain file, and those before a syntax error kept.
#include "game/screens/CSelectLevelScreen.h"

#include "PakWriter.h"
#include "core/PakInterface.h"
#include "platform/system/DebugOutput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Dudi::LevelMapEntry;

// "file x y" for every level.
std::vector<std::string> Describe(const std::vector<LevelMapEntry>& levels)
{
    std::vector<std::string> described;
    // x and y are cut to int before printing, so a level without an x attribute reads "0", as
    // b.xml's "0 35" in the expected lists shows.
    for (const LevelMapEntry& level : levels)
        described.push_back(level.levelFile + " " + std::to_string(int(level.x)) + " " +
                            std::to_string(int(level.y)));
    return described;
}

// The root is left open so that each test appends its own end; nested.xml sits inside Group, which
// is why no expected list names it.
const char* const kMap = "<Root_Element>\r\n"
                         "  <Level config=\"data/configs/a.xml\" x=\"120\" y=\"640\"/>\r\n"
                         "  <Group><Level config=\"nested.xml\" x=\"1\" y=\"2\"/></Group>\r\n"
                         "  <Level config=\"data/configs/b.xml\" y=\"35\"/>\r\n";

TEST(LevelMapFile, ReadsTheLevelsOfTheRootFromAMountedArchive)
{
    testing_support::TempFolder folder;
    // Written under packed/ so that the archive built from that folder holds it as
    // maps/levels.xml, the name passed to ReadLevelMap.
    folder.Write("packed/maps/levels.xml", std::string(kMap) + "</Root_Element>\r\n");
    std::string error;
    ASSERT_TRUE(Dudi::WritePakArchive(folder.Path() + "packed", folder.Path() + "map.pak", error))
        << error;
    // The global interface is swapped for a fresh one before mounting, and again after the read so
    // that later tests do not find map.pak mounted.
    delete Dudi::gPakInterface;
    Dudi::gPakInterface = new Dudi::PakInterface;
    ASSERT_TRUE(Dudi::gPakInterface->MountPakFile(folder.Path() + "map.pak"));
    const std::vector<LevelMapEntry> levels = Dudi::ReadLevelMap("maps/levels.xml");
    delete Dudi::gPakInterface;
    Dudi::gPakInterface = new Dudi::PakInterface;
    EXPECT_EQ(Describe(levels),
              (std::vector<std::string>{"data/configs/a.xml 120 640", "data/configs/b.xml 0 35"}));
}

TEST(LevelMapFile, ASyntaxErrorKeepsTheLevelsBeforeIt)
{
    testing_support::TempFolder folder;
    // The c.xml element never closes its tag, so the parse fails there: a.xml and b.xml before it
    // are kept, while c.xml and d.xml are lost.
    const std::string path =
        folder.Write("levels.xml", std::string(kMap) + "  <Level config=\"c.xml\" x=\"3\" y=\"4\"\r\n"
                                                       "  <Level config=\"d.xml\"/>\r\n"
                                                       "</Root_Element>\r\n");
    EXPECT_EQ(Describe(Dudi::ReadLevelMap(path)),
              (std::vector<std::string>{"data/configs/a.xml 120 640", "data/configs/b.xml 0 35"}));
    // A missing file gives an empty list rather than an error.
    EXPECT_TRUE(Dudi::ReadLevelMap(folder.Path() + "missing.xml").empty());
}

// A map the player would find empty or pointing nowhere says which file and why.
TEST(LevelMapFile, AMapOfNoLevelOrOfALevelThatCannotBeReadIsNamed)
{
    testing_support::TempFolder folder;
    const std::string level = folder.Write("level.xml", "<Root_Element/>");
    // An empty text writes no file, and "-" writes an empty one.
    const struct
    {
        const char* name;
        std::string text; // none: the map file is missing
        std::string report;
        // MissingLevel expects 2 because the unreadable level stays in the list, and the log
        // reports it.
        size_t levels;
    } cases[] = {
        {"Missing", "", "cannot be opened: the map shows no level", 0},
        {"Empty", "-", "names no level: the map shows no level", 0},
        {"Garbage", "\x7f\x01garbage<<>", "names no level: the map shows no level", 0},
        {"MissingLevel",
         "<Root_Element><Level config=\"" + level +
             "\"/><Level config=\"none/level_9.xml\"/>"
             "</Root_Element>",
         "names the level \"none/level_9.xml\", which cannot be read", 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path() + c.name + ".xml";
        if (!c.text.empty())
            folder.Write(std::string(c.name) + ".xml", c.text == "-" ? "" : c.text);
        std::string log;
        // Everything the read logs collects in log; the sink is cleared before the check so that
        // later output does not write into this local.
        platform::SetDebugSink([&log](const std::string& text) { log += text; });
        EXPECT_EQ(Dudi::ReadLevelMap(path).size(), c.levels);
        platform::SetDebugSink({});
        EXPECT_NE(log.find("Level map " + path + ": " + c.report + "\n"), std::string::npos) << log;
    }
}

} // namespace
