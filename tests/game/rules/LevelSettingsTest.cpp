// The match board's reading of a level file into records.
#include "DebugCapture.h"

#include "game/rules/LevelSettings.h"
#include "support/TempFolder.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Dudi;

using testing::HasSubstr;

// Reading succeeds even when the root has no attributes or children. The values checked below are
// what such a level gets.
TEST(LevelFileTest, AnEmptyRootGivesTheDefaults)
{
    testing_support::TempFolder folder;
    LevelSettings settings;
    ASSERT_TRUE(ReadLevelFile(folder.Write("level.xml", "<Root_Element/>"), settings));
    EXPECT_EQ(settings.maxOxygen, 100);
    EXPECT_FLOAT_EQ(settings.decOxygenSpeed, 1.0f);
    EXPECT_FLOAT_EQ(settings.goldTime, 60);
    EXPECT_FLOAT_EQ(settings.silverTime, 20);
    EXPECT_EQ(settings.shootSwaps, 0);
    EXPECT_FLOAT_EQ(settings.maxShootSwaps, 100);
    EXPECT_EQ(settings.includeLevel, "");
    EXPECT_FALSE(settings.hasAi);
    EXPECT_TRUE(settings.playerGoals.empty());
    EXPECT_TRUE(settings.backgroundObjects.empty());
}

// One file covers every section. Repeated, blank and zero-count goal entries check how those are
// handled.
TEST(LevelFileTest, ReadsRootGoalsOpponentHelpAndPictures)
{
    testing_support::TempFolder folder;
    const std::string path = folder.Write(
        "level.xml",
        R"(<Root_Element max_oxygen="80" dec_oxygen_speed="1.5" gold_time="90" silver_time="180" shoot_swaps="8" max_shoot_swaps="12" include_level="data/configs/level_5b.xml" find_image="images/found/ring" find_image_text_id="1200" loc_mouse_input="1" game_comics="data/comics/intro.xml">
  <LevelGoals><Collect>
    <Cell name="rak" count="10"/><Cell name="blue" count="3"/><Cell name="rak" count="15"/>
    <Cell name="" count="4"/><Cell name="crab" count="0"/><Cell name="crab"/>
  </Collect></LevelGoals>
  <AiSettings shoot_swaps="4" max_shoot_swaps="6" see_coeff="50">
    <CollectGoals><Cell name="oxygen" count="20"/></CollectGoals>
  </AiSettings>
  <HelpDialogs>
    <BackgroundObject name="IMAGE_DROPPED" pos="1 1"/>
    <Dialog text="3" image="images/help/help" linkTo="400 300" start_time="1.5" special_marker="start_oxygen_help">
      <BackgroundObject name="IMAGE_CELL_OXYGEN" pos="10 20"/>
      <BackgroundObject name="IMAGE_CELL_RAK" pos="12"/>
    </Dialog>
    <Dialog image="images/help/help_no_button" linkTo="1 2 3"/>
  </HelpDialogs>
  <DynamicHelpDialogs>
    <Dialog text="40" cellName="stone" image="images/help/help"><BackgroundObject name="IMAGE_CELL_STONE" pos="5 6"/></Dialog>
  </DynamicHelpDialogs>
  <BackgroundObjects>
    <BackgroundObject name="images/backgrounds/level1.png" pos="0 0" blur="4"/>
    <BackgroundObject name="images/backgrounds/weed.png" pos="30 40 50" afterFish="1"/>
    <FishSettings small_fish_start="0.2"/>
  </BackgroundObjects>
</Root_Element>)");
    LevelSettings settings;
    ASSERT_TRUE(ReadLevelFile(path, settings));
    EXPECT_EQ(settings.maxOxygen, 80);
    EXPECT_FLOAT_EQ(settings.decOxygenSpeed, 1.5f);
    EXPECT_FLOAT_EQ(settings.goldTime, 90);
    EXPECT_FLOAT_EQ(settings.silverTime, 180);
    EXPECT_EQ(settings.shootSwaps, 8);
    EXPECT_FLOAT_EQ(settings.maxShootSwaps, 12);
    EXPECT_EQ(settings.includeLevel, "data/configs/level_5b.xml");
    EXPECT_EQ(settings.findImage, "images/found/ring");
    EXPECT_EQ(settings.findImageTextId, 1200);
    EXPECT_TRUE(settings.locMouseInput);
    EXPECT_EQ(settings.gameComics, "data/comics/intro.xml");

    // Of the six Cell entries, "rak" 15 replaces the earlier "rak" 10. The blank name, the zero
    // count and the entry with no count are all dropped, which leaves blue 3 and rak 15.
    const std::map<std::string, int> goals = {{"blue", 3}, {"rak", 15}};
    EXPECT_EQ(settings.playerGoals, goals);
    // The AiSettings element sets hasAi and carries its own swap counts and goals.
    EXPECT_TRUE(settings.hasAi);
    EXPECT_EQ(settings.aiShootSwaps, 4);
    EXPECT_FLOAT_EQ(settings.aiMaxShootSwaps, 6);
    EXPECT_EQ(settings.aiGoals, (std::map<std::string, int>{{"oxygen", 20}}));

    // The BackgroundObject placed directly under HelpDialogs is not a dialog, so only the two
    // Dialog elements are counted.
    ASSERT_EQ(settings.helpDialogs.size(), 2u);
    const HelpDialogRecord& first = settings.helpDialogs[0];
    EXPECT_EQ(first.textId, 3);
    EXPECT_EQ(first.image, "images/help/help");
    // linkTo "400 300" gives the anchor. The second dialog's "1 2 3" has three numbers and leaves
    // anchorX at -1.
    EXPECT_FLOAT_EQ(first.anchorX, 400);
    EXPECT_FLOAT_EQ(first.anchorY, 300);
    EXPECT_EQ(first.startTime, 1.5f);
    EXPECT_EQ(first.specialMarker, "start_oxygen_help");
    ASSERT_EQ(first.pictures.size(), 2u);
    EXPECT_EQ(first.pictures[0].name, "IMAGE_CELL_OXYGEN");
    EXPECT_FLOAT_EQ(first.pictures[0].y, 20);
    // A point of one number keeps the picture at 0, 0.
    EXPECT_FLOAT_EQ(first.pictures[1].x, 0);
    const HelpDialogRecord& second = settings.helpDialogs[1];
    // An absent attribute leaves these optional fields empty rather than setting them to zero.
    EXPECT_FALSE(second.textId.has_value());
    EXPECT_FALSE(second.startTime.has_value());
    EXPECT_FLOAT_EQ(second.anchorX, -1);

    ASSERT_EQ(settings.dynamicHelp.size(), 1u);
    EXPECT_EQ(settings.dynamicHelp[0].textId, 40);
    EXPECT_EQ(settings.dynamicHelp[0].cellName, "stone");
    ASSERT_EQ(settings.dynamicHelp[0].pictures.size(), 1u);
    EXPECT_FLOAT_EQ(settings.dynamicHelp[0].pictures[0].x, 5);

    // FishSettings is not a picture, so only the two BackgroundObject entries are kept.
    ASSERT_EQ(settings.backgroundObjects.size(), 2u);
    EXPECT_EQ(settings.backgroundObjects[0].image, "images/backgrounds/level1.png");
    EXPECT_EQ(settings.backgroundObjects[0].blur, 4.0f);
    EXPECT_FALSE(settings.backgroundObjects[0].afterFish);
    EXPECT_FALSE(settings.backgroundObjects[1].blur.has_value());
    EXPECT_TRUE(settings.backgroundObjects[1].afterFish);
    // A pos with three numbers, like one with a single number, leaves the position at 0.
    EXPECT_FLOAT_EQ(settings.backgroundObjects[1].x, 0);
}

TEST(LevelFileTest, AFoundObjectTextNeedsAFoundObject)
{
    testing_support::TempFolder folder;
    LevelSettings settings;
    ASSERT_TRUE(ReadLevelFile(folder.Write("level.xml", "<Root_Element find_image_text_id=\"5\"/>"),
                              settings));
    // The text id is dropped when there is no find_image, even though 5 is a valid number.
    EXPECT_FALSE(settings.findImageTextId.has_value());
}

// A failed read returns false and leaves the settings as constructed. It also names the file in
// the debug output, which DebugCapture collects.
TEST(LevelFileTest, AMissingFileKeepsTheDefaultsAndSaysWhichFile)
{
    DebugCapture debug;
    LevelSettings settings;
    EXPECT_FALSE(ReadLevelFile("data/configs/level_404.xml", settings));
    EXPECT_EQ(settings.maxOxygen, 100);
    EXPECT_THAT(debug.Text(), HasSubstr("data/configs/level_404.xml"));
}

// Each row gives a bad file with the expected maxOxygen, goldTime and includeLevel, and says
// whether the file's path should appear in the debug output.
struct BadValueCase
{
    const char* name;
    const char* file;
    int maxOxygen;
    float goldTime;
    const char* includeLevel;
    bool reported;
};

class LevelBadValueTest : public testing::TestWithParam<BadValueCase>
{
};

TEST_P(LevelBadValueTest, KeepsTheDefaultOrReadsTheLeadingNumber)
{
    const BadValueCase& c = GetParam();
    testing_support::TempFolder folder;
    // "SELF" stands for the file's own path, written with backslashes.
    std::string text = c.file;
    // The path written into the file differs from the real path only in its separators. The
    // IncludesItself case still expects the self-inclusion to be reported and left out.
    std::string self = folder.Path() + "data/configs/self.xml";
    std::replace(self.begin(), self.end(), '/', '\\');
    if (const size_t at = text.find("SELF"); at != std::string::npos)
        text.replace(at, 4, self);
    // The file is written under data/configs, so its path is the one substituted for SELF.
    const std::string path = folder.Write("data/configs/self.xml", text);
    DebugCapture debug;
    LevelSettings settings;
    // The return value is not checked here. Only the fields and the report matter.
    ReadLevelFile(path, settings);
    EXPECT_EQ(settings.maxOxygen, c.maxOxygen);
    EXPECT_FLOAT_EQ(settings.goldTime, c.goldTime);
    EXPECT_EQ(settings.includeLevel, c.includeLevel);
    // A report is detected by the path appearing in the captured text. On failure, the whole text
    // is printed.
    EXPECT_EQ(debug.Text().find(path) != std::string::npos, c.reported) << debug.Text();
}

// Misspelled attributes are skipped with no report. "soon" gives a gold time of 0 and is reported.
// "75%" and "45.5s" are read up to their leading number without a report. Negative oxygen is
// reported and stays at 100. An oversized number becomes 2147483647 silently. A syntax error keeps
// the 50 already read and is reported.
INSTANTIATE_TEST_SUITE_P(
    BadValues, LevelBadValueTest,
    testing::Values(
        BadValueCase{"Misspelled", "<Root_Element max_oxigen=\"5\" gold_tme=\"1\"/>", 100, 60, "",
                     false},
        BadValueCase{"NotANumber", "<Root_Element max_oxygen=\"lots\" gold_time=\"soon\"/>", 100, 0,
                     "", true},
        BadValueCase{"LeadingDigits", "<Root_Element max_oxygen=\"75%\" gold_time=\"45.5s\"/>", 75,
                     45.5f, "", false},
        BadValueCase{"NegativeOxygen", "<Root_Element max_oxygen=\"-20\"/>", 100, 60, "", true},
        BadValueCase{"HugeNumber", "<Root_Element max_oxygen=\"99999999999999\"/>", 2147483647, 60,
                     "", false},
        BadValueCase{"IncludesItself", "<Root_Element include_level=\"SELF\"/>", 100, 60, "", true},
        BadValueCase{"SyntaxError", "<Root_Element max_oxygen=\"50\"><LevelGoals><</Root_Element>",
                     50, 60, "", true}),
    [](const testing::TestParamInfo<BadValueCase>& info) { return info.param.name; });
