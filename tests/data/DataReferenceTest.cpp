// The game's data as the game will meet it: every id and path the game names exists
// with its exact letter case and loads through the framework's own readers, both
// manifests parse and load completely, and the data files refer only to what exists.
#include "app/DudiAppBase.h"
#include "core/AppDataFolder.h"
#include "game/particles/CParticleManager.h"
#include "game/particles/ParticleDefCache.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "platform/audio/SoundDevice.h"
#include "platform/system/MessageBoxes.h"
#include "resources/ImageFont.h"
#include "resources/ImageLib.h"
#include "resources/ResourceManager.h"
#include "resources/XMLParser.h"
#include "sound/DSoundManager.h"
#include "sound/OggStreamSource.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include "GameTextTable.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Exposes ResourceManager's protected id maps so tests can see which ids a parsed manifest
// declares. It is built without a host where the tests only parse, and with the app where
// resources must actually load.
class Manifest : public Dudi::ResourceManager
{
public:
    explicit Manifest(Dudi::ResourceHost* app = nullptr) : ResourceManager(app) {}
    using ResourceManager::mFontMap;
    using ResourceManager::mImageMap;
    using ResourceManager::mSoundMap;
};

// The ids the game's code names, and the manifests that must declare them.
const std::vector<std::string> kBoth = {"FONT_TEXT_DIALOGS",
                                        "FONT_TEXT_HINTS",
                                        "FONT_TEXT_MAIN_MENU",
                                        "FONT_TEXT_MAIN_MENU_SMALL",
                                        "IMAGE_BACK_TO_MENU_BUTTON",
                                        "IMAGE_BACK_TO_MENU_BUTTON_OVER",
                                        "IMAGE_BACK_TO_MENU_BUTTON_CLICKED",
                                        "IMAGE_BUBBLE",
                                        "IMAGE_CELL_RAK",
                                        "IMAGE_CELL_YELLOW_TANG",
                                        "IMAGE_CELL_YELLOW",
                                        "IMAGE_CHECK_BOX_OFF",
                                        "IMAGE_CHECK_BOX_ON",
                                        "IMAGE_DIALOG_BUTTON_OK",
                                        "IMAGE_DIALOG_BUTTON_OK_OVER",
                                        "IMAGE_DIALOG_BUTTON_OK_CLICKED",
                                        "IMAGE_DIALOG_BUTTON_CANCEL",
                                        "IMAGE_DIALOG_BUTTON_CANCEL_OVER",
                                        "IMAGE_DIALOG_BUTTON_CANCEL_CLICKED",
                                        "IMAGE_EXIT_DIALOG",
                                        "IMAGE_TIPS_BACK_LEFT",
                                        "IMAGE_TIPS_BACK_CENTER",
                                        "IMAGE_TIPS_BACK_RIGHT",
                                        "SOUND_BUTTON_CLICK",
                                        "SOUND_OVER_BUTTON"};

// Lists the ids only the menu manifest must declare. The loop adds three states of each
// competition icon, 24 ids in all, such as "IMAGE_COMPETITION_SHARK_OVER".
std::vector<std::string> MenuIds()
{
    std::vector<std::string> ids = {"IMAGE_BUTTON_NEXT",
                                    "IMAGE_BUTTON_NEXT_OVER",
                                    "IMAGE_BUTTON_NEXT_CLICKED",
                                    "IMAGE_BUTTON_NEXT_DISABLED",
                                    "IMAGE_COMPETITION_BUTTON",
                                    "IMAGE_COMPETITION_BUTTON_LOCKED",
                                    "IMAGE_COMPETITION_BUTTON_OVER",
                                    "IMAGE_CREATE_USER",
                                    "IMAGE_DIALOG_BUTTON_OK_DISABLED",
                                    "IMAGE_DIALOG_BUTTON_CANCEL_DISABLED",
                                    "IMAGE_LEVEL_ICON",
                                    "IMAGE_LEVEL_ICON_GOLD",
                                    "IMAGE_LEVEL_ICON_SILVER",
                                    "IMAGE_LEVEL_ICON_UNACTIVE",
                                    "IMAGE_LEVELCOMPETITION_ICON",
                                    "IMAGE_LEVELCOMPETITION_ICON_GOLD",
                                    "IMAGE_MAINMENU_BUTTON",
                                    "IMAGE_MAINMENU_BUTTON_OVER",
                                    "IMAGE_MAINMENU_BUTTON_CLICKED",
                                    "IMAGE_PROFILES",
                                    "IMAGE_PROFILES_BUTTON",
                                    "IMAGE_PROFILES_BUTTON_OVER",
                                    "IMAGE_PROFILES_BUTTON_CLICKED",
                                    "IMAGE_PROFILES_SELECTION_LINE",
                                    "IMAGE_SELECTLEVEL",
                                    "IMAGE_SETTINGS_BACK",
                                    "IMAGE_SLIDER",
                                    "IMAGE_SLIDER_THUMB",
                                    "IMAGE_SLIDER_THUMB_PROFILES"};
    // Copying each literal into a std::string makes the + below concatenate strings rather than
    // add pointers.
    for (const std::string n : {"1", "2", "3", "4", "5", "6", "7", "SHARK"})
        for (const std::string suffix : {"", "_OVER", "_UNACTIVE"})
            ids.push_back("IMAGE_COMPETITION_" + n + suffix);
    return ids;
}

// Lists the ids only the game manifest must declare, plus four states of each of the four tool
// buttons, such as "IMAGE_BIGSHOOT_BUTTON_HALF_ACTIVE".
std::vector<std::string> GameIds()
{
    std::vector<std::string> ids = {"FONT_TEXT_COMICS",
                                    "FONT_TEXT_HUD",
                                    "FONT_TEXT_START_COMICS",
                                    "FONT_TEXT_STATS",
                                    "FONT_TEXT_STATS_HEADER",
                                    "IMAGE_AYE",
                                    "IMAGE_AYE_OVER",
                                    "IMAGE_BUBBLE_SMALL",
                                    "IMAGE_CELL_BACK",
                                    "IMAGE_CELL_COMPLETE",
                                    "IMAGE_CELL_EMPTY",
                                    "IMAGE_CELL_LOCK",
                                    "IMAGE_CELL_SELECTION",
                                    "IMAGE_CELL_SELECTION_2",
                                    "IMAGE_CELL_SVITOC",
                                    "IMAGE_COMLETE_COLLECT",
                                    "IMAGE_GOLD_MEDAL",
                                    "IMAGE_SILVER_MEDAL",
                                    "IMAGE_GOLD_TIME",
                                    "IMAGE_SILVER_TIME",
                                    "IMAGE_HELPER",
                                    "IMAGE_HUD_PLATE",
                                    "IMAGE_LOSE_DIALOG",
                                    "IMAGE_PARTICLE_FOUR",
                                    "IMAGE_PARTICLE_FIVE",
                                    "IMAGE_PARTICLE_SIX",
                                    "IMAGE_SKIP_DIALOG_BUTTON",
                                    "IMAGE_SKIP_DIALOG_BUTTON_OVER",
                                    "IMAGE_SKIP_DIALOG_BUTTON_CLICKED",
                                    "IMAGE_STATSSCREEN",
                                    "IMAGE_TRAILS",
                                    "SOUND_BIRTH",
                                    "SOUND_SELECTION",
                                    "SOUND_BREAK_LOCK",
                                    "SOUND_COMPLETE_COLLECT",
                                    "SOUND_COOL_1",
                                    "SOUND_COOL_2",
                                    "SOUND_COOL_3",
                                    "SOUND_MOVE",
                                    "SOUND_SCAT_SELECTED",
                                    "SOUND_KILL_ANY",
                                    "SOUND_KILL_NEED",
                                    "SOUND_KILL_FOUR",
                                    "SOUND_KILL_FIVE",
                                    "SOUND_KILL_SIX",
                                    "SOUND_KILL_OXYGEN",
                                    "SOUND_SCAT_KILLED",
                                    "SOUND_LEVEL_WIN",
                                    "SOUND_LEVEL_LOSE",
                                    "SOUND_SALUTE",
                                    "SOUND_SHOOT",
                                    "SOUND_STATS_SCORES"};
    for (const std::string tool : {"SHOOT", "BIGSHOOT", "LINESHOOT", "BOMBSHOOT"})
        for (const std::string state : {"ACTIVE", "HALF_ACTIVE", "OVER", "UNACTIVE"})
            ids.push_back("IMAGE_" + tool + "_BUTTON_" + state);
    return ids;
}

// Pictures the game opens by path; the extension may be left off, as the game does.
const std::vector<std::string> kImagePaths = {"images/hud/oxygen",
                                              "images/cursors/pointer.png",
                                              "images/cursors/ai_turn.png",
                                              "images/cursors/simple_shoot",
                                              "images/cursors/big_shoot",
                                              "images/cursors/line_shoot",
                                              "images/cursors/bomb_shoot",
                                              "images/particles/cool_1",
                                              "images/particles/cool_2",
                                              "images/particles/cool_3",
                                              "images/particles/scat",
                                              "images/particles/pair_collect",
                                              "images/particles/win_competition",
                                              "images/menu/loadscreenBackground",
                                              "images/menu/loadProgres",
                                              "images/menu/loadProgresFull",
                                              "images/menu/podloshka",
                                              "images/menu/profiles_button",
                                              "images/menu/profiles_button_over",
                                              "images/menu/profiles_button_clicked",
                                              "images/menu/next_level/next_level_button_under",
                                              "images/menu/star",
                                              "images/menu/blink",
                                              "images/help/Help_big",
                                              "images/help/help_big",
                                              "images/cells/help_marker",
                                              "images/predmet/sunduk_01",
                                              "images/predmet/sunduk_02",
                                              "images/predmet/sunduk_03",
                                              "images/icon.png"};

// Holds the text ids the game's code asks for. The text table test also checks there are exactly
// 55 of them, so adding an id here means raising that count.
const std::vector<int> kTextIds = {
    -1,   3,    19,   20,   25,   1000, 1001, 1003, 1004, 1005, 1006, 1010, 1011, 1014,
    1020, 1021, 1022, 1024, 1025, 1030, 1031, 1032, 1033, 1041, 1050, 1051, 1052, 1053,
    1070, 1071, 1080, 1090, 1091, 1092, 1093, 1094, 1097, 1098, 1099, 1100, 1101, 1110,
    1111, 1120, 1130, 1140, 1150, 1151, 1160, 1161, 1170, 1171, 1172, 1180, 1190};

// The file as named, with ".png" when it names none: exact case, no folding.
std::string ImageFileOf(const std::string& path)
{
    // "images/hud/oxygen" becomes "images/hud/oxygen.png", while "images/icon.png" stays as it is.
    // The result goes to fs::exists, so the name must match the file as written.
    return fs::path(path).has_extension() ? path : path + ".png";
}

class GameData : public testing::Test
{
protected:
    // Set for each test, so every relative path below is taken from the data root.
    testing_support::ScopedWorkingFolder mWorking{DUDI_DATA_ROOT};

    // Collects every file at any depth under "data" whose extension is exactly ".xml". The paths
    // use generic forward-slash form, matching the paths the data itself names.
    static std::vector<std::string> XmlFiles()
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator("data"))
            if (entry.path().extension() == ".xml")
                files.push_back(entry.path().generic_string());
        return files;
    }
};

// Only parses, loading nothing, so a missing id fails here without needing its file.
TEST_F(GameData, BothManifestsParseCompletelyAndDeclareEveryIdInItsGroup)
{
    Manifest menu, game;
    ASSERT_TRUE(menu.ParseResourcesFile("data/resourcemanifest/menu.xml")) << menu.GetErrorText();
    ASSERT_TRUE(game.ParseResourcesFile("data/resourcemanifest/game.xml")) << game.GetErrorText();
    // An id counts as declared under any of the three kinds, because the id lists mix images,
    // sounds and fonts.
    auto declared = [](Manifest& m, const std::string& id)
    { return m.mImageMap.count(id) + m.mSoundMap.count(id) + m.mFontMap.count(id) > 0; };
    for (const std::string& id : MenuIds())
        EXPECT_TRUE(declared(menu, id)) << id << " missing from the menu manifest";
    for (const std::string& id : GameIds())
        EXPECT_TRUE(declared(game, id)) << id << " missing from the game manifest";
    // Shared ids must appear in both manifests, because each manifest is loaded on its own.
    for (const std::string& id : kBoth)
    {
        EXPECT_TRUE(declared(menu, id)) << id << " missing from the menu manifest";
        EXPECT_TRUE(declared(game, id)) << id << " missing from the game manifest";
    }
}

TEST_F(GameData, BothManifestsLoadCompletelyThroughTheResourceManagerAndHandOutEveryId)
{
    // Captures any message box raised while loading; each one becomes a failure after the loads.
    platform::HeadlessMessageBoxes boxes;
    platform::SetMessageBoxes(&boxes);
    // Uses a temporary app-data folder, so anything the app writes during the test stays out of
    // the user's own folder.
    const testing_support::TempFolder appData;
    Dudi::SetAppDataFolder(appData.Path());
    {
        Dudi::DudiAppBase app;
        // Creating the sound manager lets the sound resources load along with the images and
        // fonts.
        app.mSoundManager = app.CreateSoundManager();
        const std::pair<const char*, const char*> manifests[] = {
            {"data/resourcemanifest/menu.xml", "Menu"}, {"data/resourcemanifest/game.xml", "Game"}};
        for (const auto& [file, group] : manifests)
        {
            // Adds the manifest's file name to every failure reported in this iteration.
            SCOPED_TRACE(file);
            Manifest m(&app);
            ASSERT_TRUE(m.ParseResourcesFile(file)) << m.GetErrorText();
            int loaded = 0;
            // StartLoadResources selects the group, and the loop counts each LoadNextResource call
            // that returns true. HadError is checked afterwards, so a stop caused by a failure is
            // not taken for the end of the list.
            m.StartLoadResources(group);
            while (m.LoadNextResource())
                ++loaded;
            ASSERT_FALSE(m.HadError()) << m.GetErrorText();
            // Every resource of the group loaded, and that count equals all declared ids, so each
            // id in the manifest belongs to this one group.
            EXPECT_EQ(loaded, m.GetNumResources(group));
            EXPECT_EQ(size_t(loaded), m.mImageMap.size() + m.mSoundMap.size() + m.mFontMap.size());
            // After loading, each id must hand back a real object: an image pointer, a sound slot
            // of 0 or more, or a font pointer.
            for (const auto& entry : m.mImageMap)
                EXPECT_NE(m.GetImage(entry.first).GetImage(), nullptr) << entry.first;
            for (const auto& entry : m.mSoundMap)
                EXPECT_GE(m.GetSound(entry.first), 0) << entry.first;
            for (const auto& entry : m.mFontMap)
                EXPECT_NE(m.GetFont(entry.first), nullptr) << entry.first;
        }
    }
    Dudi::SetAppDataFolder("");
    for (const auto& shown : boxes.History())
        ADD_FAILURE() << shown.text;
    platform::SetMessageBoxes(nullptr);
}

TEST_F(GameData, EveryDeclaredPictureLoadsWithWholeCelsAndEverySoundLoads)
{
    const testing_support::TempFolder appData;
    Dudi::SetAppDataFolder(appData.Path());
    // A bare sound manager over its own device, with no app, loads each sound directly.
    auto device = std::make_shared<platform::SoundDevice>();
    Dudi::DSoundManager sounds(device, nullptr);
    int slot = 0;
    for (const char* file : {"data/resourcemanifest/menu.xml", "data/resourcemanifest/game.xml"})
    {
        Manifest m;
        ASSERT_TRUE(m.ParseResourcesFile(file));
        for (const auto& [id, record] : m.mImageMap)
        {
            // Image records are stored as the base record type; the cast reaches the path, the cel
            // grid and the animation info.
            const auto& image = static_cast<const Dudi::ResourceManager::ImageRes&>(*record);
            EXPECT_TRUE(fs::exists(image.mPath)) << id << ": " << image.mPath;
            const auto pixels = Dudi::ImageLib::GetImage(image.mPath, false);
            ASSERT_TRUE(pixels) << id << ": " << image.mPath;
            // The picture must split evenly into its cels. A 256 by 64 strip with 4 columns and 1
            // row passes; with 3 columns it fails.
            EXPECT_EQ(pixels->GetWidth() % image.mCols, 0) << id;
            EXPECT_EQ(pixels->GetHeight() % image.mRows, 0) << id;
            // A picture split into more than one cel must declare a nonzero animation type.
            if (image.mRows * image.mCols > 1)
            {
                EXPECT_NE(image.mAnimInfo.mAnimType, 0) << id << " has cels but no animation";
            }
        }
        for (const auto& [id, record] : m.mSoundMap)
        {
            // Sound records keep the path without an extension, while the file on disk carries
            // ".ogg".
            EXPECT_TRUE(fs::exists(record->mPath + ".ogg")) << id;
            // The slot counter wraps at 256, so slots stay between 0 and 255 however many sounds
            // both manifests declare.
            EXPECT_TRUE(sounds.LoadSound(slot++ % 256, record->mPath))
                << id << ": " << record->mPath;
        }
    }
    // Clears the app-data folder so later tests do not see the temporary one.
    Dudi::SetAppDataFolder("");
}

TEST_F(GameData, EveryPictureOpenedByPathExistsInItsExactCaseAndDecodes)
{
    // Adds each help base and its four corner pieces, ten paths in all, such as
    // "images/help/help_no_button_LEFT_UP".
    std::vector<std::string> paths = kImagePaths;
    for (const std::string base : {"images/help/help", "images/help/help_no_button"})
    {
        paths.push_back(base);
        for (const std::string corner : {"_LEFT_UP", "_LEFT_DOWN", "_RIGHT_UP", "_RIGHT_DOWN"})
            paths.push_back(base + corner);
    }
    for (const std::string& path : paths)
    {
        // fs::exists on the exact name checks its letter case where the file system honours case.
        // GetImage then checks that the picture decodes.
        EXPECT_TRUE(fs::exists(ImageFileOf(path))) << path;
        EXPECT_TRUE(Dudi::ImageLib::GetImage(path, false)) << path;
    }
    const auto cursor = Dudi::ImageLib::GetImage("images/cursors/pointer.png", false);
    ASSERT_TRUE(cursor);
    // The display centres the cursor on the mouse: the arrow's tip, its first opaque
    // pixel, is the centre.
    const int width = cursor->GetWidth();
    int first = 0;
    // Scans the pixels in row-major order for the first with alpha of 128 or more. The scan stops
    // at the pixel count if there is none.
    while (first < width * cursor->GetHeight() && (cursor->GetBits()[first] >> 24) < 128)
        ++first;
    // That pixel's column and row must each lie within one pixel of the centre. On a 32 by 32
    // cursor, index 528 gives column 16 and row 16.
    EXPECT_NEAR(first % width, width / 2, 1);
    EXPECT_NEAR(first / width, cursor->GetHeight() / 2, 1);
    const auto wait = Dudi::ImageLib::GetImage("images/cursors/ai_turn.png", false);
    ASSERT_TRUE(wait);
    // Both sides of the wait cursor must divide evenly by 6.
    EXPECT_EQ(wait->GetWidth() % 6, 0);
    EXPECT_EQ(wait->GetHeight() % 6, 0);
    const auto empty = Dudi::ImageLib::GetImage("images/menu/loadProgres", false);
    const auto full = Dudi::ImageLib::GetImage("images/menu/loadProgresFull", false);
    ASSERT_TRUE(empty && full);
    EXPECT_EQ(empty->GetWidth(), full->GetWidth());
    EXPECT_EQ(empty->GetHeight(), full->GetHeight());
}

TEST_F(GameData, EveryXmlFileParsesWithBothReadersWithoutAByteOrderMark)
{
    const auto files = XmlFiles();
    // A minimum file count keeps the test from passing on a folder with few or no files.
    ASSERT_GE(files.size(), 30u);
    for (const std::string& file : files)
    {
        TiXmlDocument document;
        // Each file must parse in TinyXML and in the framework's own XMLParser. The latter is read
        // element by element to the end, so failures late in the file are caught.
        EXPECT_TRUE(document.LoadFile(file.c_str())) << file << ": " << document.ErrorDesc();
        Dudi::XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(file)) << file;
        Dudi::XMLElement element;
        while (parser.NextElement(&element))
        {
        }
        EXPECT_FALSE(parser.HasFailed()) << file;
        std::ifstream in(file, std::ios::binary);
        // 0xEF is the first byte of a UTF-8 byte-order mark, which must be absent.
        EXPECT_NE(in.peek(), 0xEF) << file;
    }
}

// Reads every attribute of every element of a level file, by element name.
std::multimap<std::string, std::map<std::string, std::string>> Elements(const std::string& file)
{
    // Returns an empty map when the file fails to load, so callers see no elements rather than an
    // error.
    std::multimap<std::string, std::map<std::string, std::string>> out;
    TiXmlDocument document;
    if (!document.LoadFile(file.c_str()))
        return out;
    // Walks the tree depth first with an explicit stack. A null root from an empty document is
    // skipped by the check below.
    std::vector<const TiXmlElement*> stack = {document.RootElement()};
    while (!stack.empty())
    {
        const TiXmlElement* e = stack.back();
        stack.pop_back();
        if (!e)
            continue;
        std::map<std::string, std::string> attributes;
        for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
            attributes[a->Name()] = a->Value();
        // Keys each element by name in a multimap, so every element of that name is kept.
        // Iteration visits names in sorted order, not document order.
        out.emplace(e->Value(), attributes);
        for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
            stack.push_back(c);
    }
    return out;
}

// Every page of a chain of comic pages, with the pictures of its panels and the texts of
// its captions; the chain ends.
void ExpectComicPages(const std::string& level, std::string page)
{
    // Records the pages already visited, so a chain that returns to one fails instead of looping
    // forever.
    std::set<std::string> seen;
    while (!page.empty())
    {
        ASSERT_TRUE(seen.insert(page).second) << level << ": the pages " << page << " loop";
        ASSERT_TRUE(fs::exists(page)) << level << ": " << page;
        std::string next;
        int panels = 0;
        // The next page comes from any element with a "next" attribute; if several carry one, the
        // last met in sorted order wins. An empty value, or no such attribute, ends the chain
        // after this page.
        for (const auto& [name, a] : Elements(page))
        {
            if (a.count("next"))
                next = a.at("next");
            if (name == "image")
            {
                ++panels;
                EXPECT_TRUE(fs::exists(ImageFileOf(a.at("image"))))
                    << page << ": " << a.at("image");
            }
        }
        // Every page needs at least one panel picture.
        EXPECT_GT(panels, 0) << page;
        page = next;
    }
}

TEST_F(GameData, LevelsReferOnlyToFilesPicturesAndKindsThatExist)
{
    // The tutorial is not on the map, so it is listed first; the map's levels follow from
    // "data/levels.xml".
    std::vector<std::string> levels = {"data/configs/level_0.xml"};
    for (const auto& [name, attributes] : Elements("data/levels.xml"))
        if (name == "Level")
            levels.push_back(attributes.at("config"));
    // Eleven means the tutorial plus ten map levels; the count is checked before the eight
    // competitions are appended.
    ASSERT_GE(levels.size(), 11u) << "the tutorial and at least ten match levels";
    for (const std::string race : {"1", "2", "3", "4", "5", "6", "7", "shark"})
        levels.push_back("data/configs/competition/" + race + ".xml");

    Manifest game;
    ASSERT_TRUE(game.ParseResourcesFile("data/resourcemanifest/game.xml"));
    // Indexed rather than range-based, because include_level pushes onto levels inside the loop.
    // The levels appended that way are checked in turn.
    for (size_t i = 0; i < levels.size(); ++i)
    {
        const std::string level = levels[i];
        ASSERT_TRUE(fs::exists(level)) << level;
        std::set<std::string> poolKinds;
        bool puzzle = false;
        for (const auto& [name, a] : Elements(level))
        {
            // Each cell file a level names, for its pool or its bonus, must exist, have a
            // Root_Element and have a cell picture in the game manifest.
            for (const char* key : {"config", "bonus_config"})
                if (a.count(key))
                {
                    ASSERT_TRUE(fs::exists(a.at(key))) << level << ": " << a.at(key);
                    const auto cell = Elements(a.at(key));
                    const auto root = cell.find("Root_Element");
                    ASSERT_NE(root, cell.end()) << a.at(key);
                    const std::string kind = root->second.at("name");
                    // The kind is upper-cased to form the id, so "yellow_tang" becomes
                    // "IMAGE_CELL_YELLOW_TANG".
                    EXPECT_TRUE(game.mImageMap.count("IMAGE_CELL_" +
                                                     [&]
                                                     {
                                                         std::string upper = kind;
                                                         for (char& c : upper)
                                                             c = char(std::toupper(
                                                                 static_cast<unsigned char>(c)));
                                                         return upper;
                                                     }()))
                        << level << ": no picture for " << kind;
                    // Only Cell elements with a probability enter the pool; cells placed without
                    // one do not add a kind.
                    if (name == "Cell" && a.count("prob"))
                        poolKinds.insert(kind);
                }
            // Background objects and particle files are named with their full path, so no
            // extension is added before checking.
            if (name == "BackgroundObject" && a.count("name"))
            {
                EXPECT_TRUE(fs::exists(a.at("name"))) << level << ": " << a.at("name");
            }
            // A comic's picture that another turns into, and a gift's burst.
            if (name == "BackgroundObject" && a.count("name_change"))
            {
                EXPECT_TRUE(fs::exists(a.at("name_change")))
                    << level << ": " << a.at("name_change");
            }
            if (name == "Particles" && a.count("name"))
            {
                EXPECT_TRUE(fs::exists(a.at("name"))) << level << ": " << a.at("name");
            }
            // Both comic chains, at the start and at the end, are walked page by page.
            for (const char* key : {"game_comics", "game_comics_end"})
                if (name == "Root_Element" && a.count(key))
                    ExpectComicPages(level, a.at(key));
            if (name == "Root_Element")
            {
                if (a.count("find_image"))
                {
                    EXPECT_TRUE(fs::exists(a.at("find_image"))) << level;
                }
                // A level named by include_level is appended and checked later in this same loop.
                if (a.count("include_level"))
                    levels.push_back(a.at("include_level"));
                if (a.count("gold_time") && a.count("silver_time"))
                {
                    // Gold must be strictly faster than silver: gold_time 60 with silver_time 90
                    // passes, and equal times fail.
                    EXPECT_LT(std::stod(a.at("gold_time")), std::stod(a.at("silver_time")))
                        << level;
                }
            }
            if (name == "Dialog" && a.count("image"))
            {
                EXPECT_TRUE(fs::exists(ImageFileOf(a.at("image")))) << level;
            }
            // A puzzle piece: its picture, and no pool of cells for the level.
            if (a.count("image") && a.count("right_pos"))
            {
                EXPECT_TRUE(fs::exists(ImageFileOf(a.at("image"))))
                    << level << ": " << a.at("image");
            }
            if (name == "PuzzleConfig")
                puzzle = true;
            // The left edge must be at x 220 or more, the right edge at 810 or less and the top of
            // the last row at 690 or less. For x 250, cell size 60 and 9 columns, the right edge
            // is 250 + 540 = 790.
            if (name == "CellManagerSettings")
            {
                const int x = std::stoi(a.at("game_arey_x_start")),
                          y = std::stoi(a.at("game_arey_y_start"));
                const int size = std::stoi(a.at("cell_size"));
                EXPECT_GE(x, 220) << level;
                EXPECT_LE(y + size * (std::stoi(a.at("y_cells_count")) - 1), 690) << level;
                EXPECT_LE(x + size * std::stoi(a.at("x_cells_count")), 810) << level;
            }
        }
        // Puzzle levels have no pool, so the three-kind minimum applies only to the other levels.
        if (!puzzle)
        {
            EXPECT_GE(poolKinds.size(), 3u) << level << ": the pool needs several kinds";
        }
    }
}

// The map's levels in map order, from "data/levels.xml".
std::vector<std::pair<std::string, std::pair<int, int>>> MapLevels()
{
    // Keeps document order, unlike Elements. A Level without a config gets an empty path, and
    // missing coordinates stay 0.
    std::vector<std::pair<std::string, std::pair<int, int>>> levels;
    TiXmlDocument document;
    if (!document.LoadFile("data/levels.xml") || document.RootElement() == nullptr)
        return levels;
    for (const TiXmlElement* level = document.RootElement()->FirstChildElement("Level"); level;
         level = level->NextSiblingElement("Level"))
    {
        int x = 0, y = 0;
        level->QueryIntAttribute("x", &x);
        level->QueryIntAttribute("y", &y);
        levels.push_back({level->Attribute("config") ? level->Attribute("config") : "", {x, y}});
    }
    return levels;
}

// The level the game takes for the one before this: the number after the last "_", less
// one; empty for a name without one.
std::string PreviousLevel(const std::string& level)
{
    const size_t underscore = level.rfind('_');
    if (underscore == std::string::npos)
        return "";
    // "data/configs/level_12.xml" gives "data/configs/level_11.xml", since atoi stops at ".xml".
    // "data/configs/competition/shark.xml" has no underscore and gives an empty string.
    return "data/configs/level_" + std::to_string(std::atoi(level.c_str() + underscore + 1) - 1) +
           ".xml";
}

// Whether losing the level records "not_win" for the next level's lose comic: it has an
// opponent that races for more than oxygen, and no "competition" in its name.
bool LosingRecordsNotWin(const std::string& level)
{
    TiXmlDocument document;
    // Competition levels, and files that fail to load, record nothing.
    if (level.find("competition") != std::string::npos || !document.LoadFile(level.c_str()))
        return false;
    // TiXmlHandle tolerates missing links in the chain: a level without AiSettings or CollectGoals
    // yields a null element, and the loop does not run.
    for (const TiXmlElement* goal = TiXmlHandle(document.RootElement())
                                        .FirstChild("AiSettings")
                                        .FirstChild("CollectGoals")
                                        .FirstChild("Cell")
                                        .ToElement();
         goal; goal = goal->NextSiblingElement("Cell"))
        if (goal->Attribute("name") && std::string(goal->Attribute("name")) != "oxygen")
            return true;
    return false;
}

// The whole game: thirty map levels or more, among them every level that opens a
// competition, and between them and the competitions every cell file, board kind,
// special cell and kind of goal the game knows is played somewhere.
TEST_F(GameData, TheLevelsUseEveryCellBoardAndGoalTheGameKnows)
{
    const auto map = MapLevels();
    ASSERT_GE(map.size(), 30u);
    std::vector<std::string> levels;
    for (const auto& entry : map)
        levels.push_back(entry.first);
    // Each competition-opening level is looked up on the map by its full path, such as
    // "data/configs/level_6.xml".
    for (const std::string opener : {"6", "12", "18", "20", "22", "24", "28"})
        EXPECT_NE(std::find(levels.begin(), levels.end(), "data/configs/level_" + opener + ".xml"),
                  levels.end())
            << "level " << opener << " opens a competition and must be on the map";
    for (const std::string race : {"1", "2", "3", "4", "5", "6", "7", "shark"})
        levels.push_back("data/configs/competition/" + race + ".xml");

    std::set<std::string> cellFiles, features, boards, playerGoals, opponentGoals;
    // Indexed again, because include_level appends to levels while the loop runs.
    for (size_t i = 0; i < levels.size(); ++i)
    {
        const auto elements = Elements(levels[i]);
        // Every level counts as match unless a PuzzleConfig or PairsConfig says otherwise. Puzzle
        // wins when both appear, in whatever order they are visited.
        std::string board = "match";
        for (const auto& [name, a] : elements)
        {
            for (const char* key : {"config", "bonus_config"})
                if (a.count(key) && a.at(key).rfind("data/cells/", 0) == 0)
                    cellFiles.insert(a.at(key));
            if (name == "PuzzleConfig")
                board = "puzzle";
            if (name == "PairsConfig" && board != "puzzle")
                board = "pairs";
            for (const char* section : {"FreeCells", "MaxEquals", "DynamicDifficulty", "Bonus",
                                        "CollectCells", "AiSettings", "DynamicHelpDialogs"})
                if (name == section)
                    features.insert(name);
            if (name == "Bonus" && a.count("collect_name") && a.at("collect_name") != "any")
                features.insert("Bonus of one kind");
            if (name == "BackgroundObject" && a.count("afterFish") && a.at("afterFish") != "0")
                features.insert("afterFish");
            // elements.count looks at the whole level, so a name_change counts here whenever the
            // level has a PairsConfig anywhere.
            if (name == "BackgroundObject" && a.count("name_change") &&
                elements.count("PairsConfig"))
                features.insert("pairs name_change");
            if (name == "Root_Element" && a.count("game_comics_end") &&
                elements.count("PuzzleConfig"))
                features.insert("puzzle game_comics_end");
            if (name == "Root_Element")
                for (const char* key : {"include_level", "find_image"})
                    if (a.count(key))
                    {
                        features.insert(key);
                        if (std::string(key) == "include_level")
                            levels.push_back(a.at(key));
                    }
            // Every tool button shows when the charge that fills all four is the cap.
            if (name == "Root_Element" && a.count("shoot_swaps") &&
                std::stoi(a.at("shoot_swaps")) >= 4 && a.count("max_shoot_swaps") &&
                std::stoi(a.at("max_shoot_swaps")) >= std::stoi(a.at("shoot_swaps")))
                features.insert("four tools");
        }
        boards.insert(board);
        // Goals: the player's under LevelGoals, the opponent's under AiSettings.
        TiXmlDocument document;
        // Goals are read again with TinyXML, because Elements loses which parent a Cell sits
        // under.
        ASSERT_TRUE(document.LoadFile(levels[i].c_str())) << levels[i];
        const TiXmlHandle root(document.RootElement());
        // Only Cell elements directly under LevelGoals/Collect count as the player's goals.
        for (const TiXmlElement* goal =
                 root.FirstChild("LevelGoals").FirstChild("Collect").FirstChild("Cell").ToElement();
             goal; goal = goal->NextSiblingElement("Cell"))
            playerGoals.insert(goal->Attribute("name"));
        for (const TiXmlElement* goal = root.FirstChild("AiSettings")
                                            .FirstChild("CollectGoals")
                                            .FirstChild("Cell")
                                            .ToElement();
             goal; goal = goal->NextSiblingElement("Cell"))
            opponentGoals.insert(goal->Attribute("name"));
        // The comic for a lost race plays only after a level that can be lost that way.
        if (root.FirstChild("StartComicsLoseCompetition").FirstChild("Phrase").ToElement() &&
            LosingRecordsNotWin(PreviousLevel(levels[i])))
            features.insert("StartComicsLoseCompetition");
    }

    // Every cell file in "data/cells" except the coin must be drawn on by some level's config or
    // bonus_config.
    for (const auto& entry : fs::directory_iterator("data/cells"))
        if (entry.path().filename() != "coin.xml") // coins are born, never drawn from a pool
        {
            EXPECT_TRUE(cellFiles.count("data/cells/" + entry.path().filename().string()))
                << entry.path() << " is used by no level";
        }
    for (const std::string board : {"match", "pairs", "puzzle"})
        EXPECT_TRUE(boards.count(board)) << "no " << board << " level";
    for (const std::string feature :
         {"FreeCells", "MaxEquals", "DynamicDifficulty", "Bonus", "Bonus of one kind",
          "CollectCells", "AiSettings", "DynamicHelpDialogs", "afterFish", "pairs name_change",
          "puzzle game_comics_end", "include_level", "find_image", "four tools",
          "StartComicsLoseCompetition"})
        EXPECT_TRUE(features.count(feature)) << "no level has " << feature;
    // Goals of every sort: creatures, oxygen, parts to bring down, born bonus cells and
    // exploding cells for the player; a kind and an oxygen race for the opponent.
    for (const std::string kind : {"yellow", "oxygen", "anchor", "starfish", "puffer"})
        EXPECT_TRUE(playerGoals.count(kind)) << "no level asks the player for " << kind;
    // The opponent must race for oxygen and for at least one other goal.
    EXPECT_TRUE(opponentGoals.count("oxygen"));
    EXPECT_GE(opponentGoals.size(), 2u);
}

// Cells a match level places are no run of three of one kind: such a run counts at every
// resolution, charging the tools and scoring without a move of the player's.
TEST_F(GameData, NoMatchLevelPlacesARunOfThree)
{
    // A cell file's kind is its Root_Element's name; a file that fails to load gives an empty
    // kind.
    const auto kindOf = [](const std::string& cellFile)
    {
        for (const auto& [name, a] : Elements(cellFile))
            if (name == "Root_Element" && a.count("name"))
                return a.at("name");
        return std::string();
    };
    std::vector<std::string> levels;
    for (const auto& entry : MapLevels())
        levels.push_back(entry.first);
    for (const std::string race : {"1", "2", "3", "4", "5", "6", "7", "shark"})
        levels.push_back("data/configs/competition/" + race + ".xml");
    for (const std::string& level : levels)
    {
        const auto elements = Elements(level);
        // Pairs and puzzle boards are skipped, so only match levels are checked.
        if (elements.count("PairsConfig") || elements.count("PuzzleConfig"))
            continue;
        // Maps each placed cell's kind by its (x, y); a later Cell at the same spot replaces the
        // earlier one.
        std::map<std::pair<int, int>, std::string> placed;
        for (const auto& [name, a] : elements)
            if (name == "Cell" && a.count("x") && a.count("y") && a.count("config"))
                placed[{std::stoi(a.at("x")), std::stoi(a.at("y"))}] = kindOf(a.at("config"));
        // From each cell only rightward and downward runs are checked. This covers every run,
        // since each run's first cell is visited: one kind at (2, 3), (3, 3) and (4, 3) fails from
        // (2, 3).
        for (const auto& [at, kind] : placed)
            for (const auto& [dx, dy] : {std::pair<int, int>{1, 0}, std::pair<int, int>{0, 1}})
            {
                const auto next = placed.find({at.first + dx, at.second + dy});
                const auto last = placed.find({at.first + 2 * dx, at.second + 2 * dy});
                EXPECT_FALSE(next != placed.end() && last != placed.end() && next->second == kind &&
                             last->second == kind)
                    << level << ": " << kind << " from " << at.first << ", " << at.second;
            }
    }
}

// The icons (56 pixels) stand apart on the map and clear of its Next button at (460, 652)
// and its Back button in the top right corner.
TEST_F(GameData, TheMapsIconsStandApartAndClearOfItsButtons)
{
    const auto map = MapLevels();
    ASSERT_FALSE(map.empty());
    // Half of the 56-pixel icon; x and y are treated as the icon's centre.
    const int half = 28;
    for (size_t i = 0; i < map.size(); ++i)
    {
        const auto [x, y] = map[i].second;
        const std::string& level = map[i].first;
        // The whole icon must lie on the 1024 by 768 screen, so centres run from 28 to 996 across
        // and 28 to 740 down.
        EXPECT_TRUE(x >= half && x <= 1024 - half && y >= half && y <= 768 - half) << level;
        // The Next button spans x 460 to 570 from y 652 downward. An icon centred at (500, 630)
        // reaches 658 and fails.
        EXPECT_FALSE(x + half > 460 && x - half < 460 + 110 && y + half > 652) << level;
        // The Back button's area is the last 170 pixels across and the top 52 down.
        EXPECT_FALSE(x + half > 1024 - 170 && y - half < 52) << level;
        for (size_t j = i + 1; j < map.size(); ++j)
        {
            const int dx = x - map[j].second.first, dy = y - map[j].second.second;
            // Centres must be at least 64 pixels apart, compared squared to avoid a square root.
            // (0, 0) and (40, 50) give 4100, which passes against 4096.
            EXPECT_GE(dx * dx + dy * dy, 64 * 64) << level << " and " << map[j].first;
        }
    }
}

// The levels the game can start: the tutorial, the map's, the competitions and the
// follow-up levels they name.
std::vector<std::string> PlayableLevels()
{
    std::vector<std::string> levels = {"data/configs/level_0.xml"};
    for (const auto& [name, attributes] : Elements("data/levels.xml"))
        if (name == "Level")
            levels.push_back(attributes.at("config"));
    for (const std::string race : {"1", "2", "3", "4", "5", "6", "7", "shark"})
        levels.push_back("data/configs/competition/" + race + ".xml");
    // Indexed, so each follow-up level pushed here is itself scanned for further include_level
    // names.
    for (size_t i = 0; i < levels.size(); ++i)
        for (const auto& [name, a] : Elements(levels[i]))
            if (name == "Root_Element" && a.count("include_level"))
                levels.push_back(a.at("include_level"));
    return levels;
}

// The name a cell tip gives the cell file's kind when the kind has a rule of its own;
// empty for a plain kind that only matches.
std::string TipNameOf(const std::string& cellFile)
{
    const auto cell = Elements(cellFile);
    const auto root = cell.find("Root_Element");
    if (root == cell.end())
        return "";
    const auto& a = root->second;
    // A flag counts as set when it is present and not "0".
    const auto set = [&](const char* key) { return a.count(key) && a.at(key) != "0"; };
    // The order of checks decides the tip. A locked cell gets "locked" even if it also has a rule,
    // and a cell that births coins gets "birth_coin" before its own name is considered.
    if (set("locked"))
        return "locked";
    if (cell.count("birth_coins"))
        return "birth_coin";
    // Cells with a part to collect or a bonus flag, or with a stone, explosion or oxigen element,
    // use their kind's name as the tip.
    if (set("collectPart") || set("bonus") || cell.count("stone") || cell.count("explosion") ||
        cell.count("oxigen"))
        return a.at("name");
    return "";
}

TEST_F(GameData, EveryKindWithARuleOfItsOwnHasACellTipAndTheTutorialItsScript)
{
    std::set<std::string> tips;
    // Each DynamicHelp entry names a tip and a picture base; the base must exist alone and with
    // its four corner pieces.
    for (const auto& [name, a] : Elements("data/cellHelp.xml"))
    {
        if (name != "DynamicHelp")
            continue;
        tips.insert(a.at("cellName"));
        const std::string base = a.at("image");
        for (const std::string corner : {"", "_LEFT_UP", "_LEFT_DOWN", "_RIGHT_UP", "_RIGHT_DOWN"})
        {
            EXPECT_TRUE(fs::exists(ImageFileOf(base + corner))) << base + corner;
        }
    }
    // Every Cell a playable level names, whether placed or in a pool, must have a tip when its
    // kind has a rule.
    for (const std::string& level : PlayableLevels())
        for (const auto& [name, a] : Elements(level))
            if (name == "Cell" && a.count("config"))
            {
                const std::string tip = TipNameOf(a.at("config"));
                EXPECT_TRUE(tip.empty() || tips.count(tip))
                    << level << ": " << a.at("config") << " has no tip for " << tip;
            }

    // The tutorial locks the grid, opens with a bubble that starts the scripted steps and
    // has oxygen in its pool for the first of them to point at.
    bool scripted = false;
    bool oxygen = false;
    for (const auto& [name, a] : Elements("data/configs/level_0.xml"))
    {
        if (name == "Root_Element")
        {
            // A missing attribute compares as empty and fails.
            EXPECT_EQ(a.count("loc_mouse_input") ? a.at("loc_mouse_input") : "", "1");
        }
        if (name == "Dialog" && a.count("special_marker"))
        {
            EXPECT_EQ(a.at("special_marker"), "start_oxygen_help");
            EXPECT_TRUE(a.count("start_time") && a.count("text"));
            scripted = true;
        }
        // Only pool cells with a probability count, so oxygen placed on the board alone would not
        // satisfy this.
        if (name == "Cell" && a.count("config") && a.count("prob"))
            oxygen = oxygen || a.at("config") == "data/cells/oxygen.xml";
    }
    EXPECT_TRUE(scripted);
    EXPECT_TRUE(oxygen);
}

TEST_F(GameData, TheTextTableIsUtf16WithEveryIdTheGameAndItsDataName)
{
    const auto texts = data_testing::ReadGameTexts();
    ASSERT_FALSE(texts.empty()) << "UTF-16LE with a byte-order mark";
    // Guards the list itself, so an id dropped from kTextIds is noticed.
    EXPECT_EQ(kTextIds.size(), 55u);
    for (int id : kTextIds)
        EXPECT_TRUE(texts.count(id)) << "text " << id;
    // The id -1 holds the game's title.
    EXPECT_EQ(texts.at(-1), "Azure Shoal Bazaar");
    // Every text, find_image_text_id or help_text attribute in any data file must name an id in
    // the table.
    for (const std::string& file : XmlFiles())
        for (const auto& [name, a] : Elements(file))
            for (const char* key : {"text", "find_image_text_id", "help_text"})
                if (a.count(key))
                {
                    EXPECT_TRUE(texts.count(std::stoi(a.at(key))))
                        << file << " names text " << a.at(key);
                }
    std::ifstream credits("data/credits.txt", std::ios::binary);
    // The bytes FF FE open a UTF-16 little-endian file.
    EXPECT_EQ(credits.get(), 0xFF);
    EXPECT_EQ(credits.get(), 0xFE);
}

// The fonts the game writes over pictures, which carry a dark outline or shadow under
// the text's own colour.
const std::set<std::string> kShadedFonts = {"FONT_TEXT_MAIN_MENU", "FONT_TEXT_MAIN_MENU_SMALL",
                                            "FONT_TEXT_DIALOGS",   "FONT_TEXT_HUD",
                                            "FONT_TEXT_START_COMICS", "FONT_TEXT_STATS_HEADER"};

TEST_F(GameData, EveryDeclaredFontLoadsHasEveryCharacterOfTheTextsAndDrawsWhereItMeasures)
{
    platform::HeadlessMessageBoxes boxes;
    platform::SetMessageBoxes(&boxes);
    Dudi::DudiAppBase app;
    // Gathers every character any text uses; each font must draw them all.
    std::set<wchar_t> characters;
    for (const auto& [id, text] : data_testing::ReadGameTexts())
        characters.insert(text.begin(), text.end());
    ASSERT_GT(characters.size(), 40u);

    const std::wstring sample = L"Azure Shoal Bazaar: 1024/768";
    std::set<std::string> fonts;
    for (const char* file : {"data/resourcemanifest/menu.xml", "data/resourcemanifest/game.xml"})
    {
        Manifest m;
        ASSERT_TRUE(m.ParseResourcesFile(file));
        for (const auto& [id, record] : m.mFontMap)
        {
            // A font declared in both manifests is checked only once.
            if (!fonts.insert(id).second)
                continue;
            const auto& res = static_cast<const Dudi::ResourceManager::FontRes&>(*record);
            // System fonts are rejected, so each font must be an image font file on disk.
            ASSERT_FALSE(res.mSysFont) << id;
            ASSERT_TRUE(fs::exists(res.mPath)) << id << ": " << res.mPath;
            Dudi::ImageFont font(&app, res.mPath);
            EXPECT_GT(font.GetAscent(), 0) << id;
            EXPECT_GT(font.GetDescent(), 0) << id;
            std::string missing;
            for (wchar_t c : characters)
                if (font.CharWidth(c) <= 0)
                    missing += char(c);
            EXPECT_EQ(missing, "") << id << " has no glyphs for these characters";
            const int width = font.StringWidth(sample);
            ASSERT_GT(width, 0) << id;

            // The 8-pixel margin lets an outline or shadow that spills past the measured box still
            // land on the canvas, where it can be seen.
            const int margin = 8;
            const int x = margin;
            const int baseline = margin + font.GetAscent();
            Dudi::MemoryImage canvas(nullptr);
            canvas.Create(width + 2 * margin, font.GetHeight() + 2 * margin);
            Dudi::Graphics g(&canvas);
            // Drawing in white lets the text's own colour be told apart from dark shade pixels.
            font.DrawString(&g, x, baseline, sample, Dudi::Color::White, Dudi::Rect());
            int left = canvas.GetWidth(), right = -1, top = canvas.GetHeight(), bottom = -1;
            int white = 0, shade = 0;
            const uint32_t* bits = canvas.GetBits();
            for (int row = 0; row < canvas.GetHeight(); ++row)
                for (int column = 0; column < canvas.GetWidth(); ++column)
                {
                    const uint32_t pixel = bits[row * canvas.GetWidth() + column];
                    if (pixel >> 24 == 0)
                        continue;
                    left = std::min(left, column), right = std::max(right, column);
                    top = std::min(top, row), bottom = std::max(bottom, row);
                    // White means fully opaque with every channel at 0xF0 or more; shade means
                    // alpha of 0x80 or more with every channel below 0x40.
                    white += pixel >> 24 == 0xFF && (pixel & 0xF0F0F0) == 0xF0F0F0;
                    shade += pixel >> 24 >= 0x80 && (pixel & 0xC0C0C0) == 0;
                }
            EXPECT_GT(white, 0) << id << ": the text's own colour";
            // Shade pixels must appear in exactly the fonts listed in kShadedFonts and in no
            // other.
            EXPECT_EQ(shade > 0, kShadedFonts.count(id) > 0) << id << ": " << shade;
            // Drawn pixels must stay within 4 pixels of the measured box: x to x plus the string
            // width across, and the top of the ascent to the bottom of the descent down.
            EXPECT_GE(left, x - 4) << id;
            EXPECT_LE(right, x + width + 4) << id;
            EXPECT_GE(top, baseline - font.GetAscent() - 4) << id;
            EXPECT_LE(bottom, baseline + font.GetDescent() + 4) << id;
        }
    }
    // Nine distinct fonts across both manifests.
    EXPECT_EQ(fonts.size(), 9u);
    for (const auto& shown : boxes.History())
        ADD_FAILURE() << shown.text;
    platform::SetMessageBoxes(nullptr);
}

TEST_F(GameData, TheWinCaptionHasFourLettersOrMoreThatLoad)
{
    int letters = 0;
    // Each element with a name is one letter picture, which must load and have a positive width.
    for (const auto& [name, a] : Elements("data/win_images.xml"))
        if (a.count("name"))
        {
            ++letters;
            EXPECT_TRUE(Dudi::ImageLib::GetImage(a.at("name"), false)) << a.at("name");
            EXPECT_GT(std::stod(a.at("width")), 0);
        }
    EXPECT_GE(letters, 4);
    // The main menu's named files must exist exactly as written.
    for (const auto& [name, a] : Elements("data/mainMenu.xml"))
        if (a.count("name"))
        {
            EXPECT_TRUE(fs::exists(a.at("name"))) << a.at("name");
        }
}

// The particle files hold the parameter block and well-formed records up to their end;
// the trail is endless because its holders keep the emitter.
TEST_F(GameData, EveryParticleFileHasTheBlockAndWellFormedRecords)
{
    const std::vector<std::string> names = {
        "bubble", "trail", "complete_collect", "cool_1",         "cool_2", "cool_3", "four", "five",
        "six",    "scat",  "pair_collect",     "win_competition"};
    for (const std::string& name : names)
    {
        // Each file starts with a 128-byte header holding a 32-bit rate at offset 4 and a float
        // life at offset 8.
        std::ifstream file("particles/" + name + ".psi", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 128u) << name;
        float life;
        std::memcpy(&life, bytes.data() + 8, 4);
        // Only the trail's life is exactly -1.0, the value this test treats as endless.
        EXPECT_EQ(life == -1.0f, name == "trail") << name;
        int32_t rate;
        std::memcpy(&rate, bytes.data() + 4, 4);
        EXPECT_GT(rate, 0) << name;
        size_t at = 128;
        auto i32 = [&](size_t offset)
        {
            int32_t v;
            std::memcpy(&v, bytes.data() + offset, 4);
            return v;
        };
        // After the header come records, each a tag byte followed by a payload that must end
        // within the file. Tag 2 carries a 4-byte count then that many bytes; tags 3 and 4 carry a
        // count then 8 bytes per entry, so a tag 3 with count 2 takes 4 + 16 = 20 bytes.
        while (at < bytes.size())
        {
            const uint8_t tag = uint8_t(bytes[at++]);
            // Rejects tags above 5 before they index the size table.
            ASSERT_LE(tag, 5) << name;
            // Fixed payload sizes by tag; the entries for tags 2, 3 and 4 are replaced by the
            // counted sizes below.
            const size_t sizes[] = {1, 8, 0, 0, 0, 8};
            size_t size = sizes[tag];
            if (tag == 2)
                size = 4 + size_t(i32(at));
            else if (tag == 3 || tag == 4)
                size = 4 + 8 * size_t(i32(at));
            // Stops this file's check at the first record that runs past the end.
            ASSERT_LE(at + size, bytes.size()) << name;
            at += size;
        }
    }
}

// Through the game's own reader: the start-up preload finds the twelve files, each is
// accepted whole, and each plays as its users expect: the trail endless and additive,
// every other effect over within its emitter's life and its particles' longest life.
TEST_F(GameData, EveryParticleFileLoadsAndPlaysThroughTheGamesReader)
{
    Dudi::ParticleDefCache cache;
    cache.PreloadParticles();
    EXPECT_EQ(cache.GetCount(), 12u);
    for (const auto& entry : fs::directory_iterator("particles"))
    {
        const std::string path = "particles/" + entry.path().filename().string();
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        Dudi::ParticleFileContents contents;
        // The raw decode is the reference the cached definition must match.
        EXPECT_TRUE(Dudi::DecodeParticleFile(bytes, true, contents)) << path;

        const Dudi::ParticleDef& def = cache.GetParticleDef(path);
        EXPECT_EQ(def.mAdditive, contents.mAdditive) << path;
        EXPECT_EQ(def.mParams.mRate, contents.mParams.mRate) << path;
        const bool trail = path == "particles/trail.psi";
        if (trail)
        {
            // The trail draws additively, and the bubble does not.
            EXPECT_TRUE(def.mAdditive);
        }
        if (path == "particles/bubble.psi")
        {
            EXPECT_FALSE(def.mAdditive);
        }

        Dudi::CParticleManager manager(60);
        // One emitter placed at the centre of a 1024 by 768 screen.
        Dudi::CParticleEmitter* emitter = manager.AddEmitter(def.mParams, nullptr, 512, 384);
        ASSERT_NE(emitter, nullptr);
        // Sets an upper bound on 0.01-second steps: the emitter's life, clamped at 0, plus the
        // particles' longest life, in hundredths, plus 2. A life of 0.5 with a longest particle
        // life of 1.2 allows 172 updates.
        const int limit =
            int((std::max(def.mParams.mEmitterLife, 0.0f) + def.mParams.mLifeMax) * 100) + 2;
        int updates = 0, most = 0;
        // Stops once the emitter is gone or the bound is reached; the trail's endless emitter runs
        // to the bound.
        while (manager.GetEmitterCount() > 0 && updates < limit)
        {
            manager.Update(0.01f);
            ++updates;
            if (manager.GetEmitterCount() > 0)
                most = std::max(most, manager.GetEmitter(0)->GetLiveCount());
        }
        EXPECT_EQ(manager.GetEmitterCount(), trail ? 1 : 0) << path;
        // At some point at least two particles must be alive at once.
        EXPECT_GT(most, 1) << path;
    }
}

TEST_F(GameData, TheMusicLoopsDecodeAndLastAMinute)
{
    for (const std::string track :
         {"music/menu_music.ogg", "music/level_music.ogg", "music/contests.ogg"})
    {
        auto source = Dudi::OggStreamSource::Open(track);
        ASSERT_TRUE(source) << track;
        // Holds 4096 frames of every channel; Read is asked for 4096 frames at a time, and the
        // returned counts are summed.
        std::vector<int16_t> frames(4096 * source->Channels());
        size_t total = 0, read;
        while ((read = source->Read(frames.data(), 4096)) > 0)
            total += read;
        // Total frames divided by the sample rate gives seconds, so 2,646,000 frames at 44,100 per
        // second is exactly 60.0.
        EXPECT_GE(double(total) / source->SamplesPerSecond(), 60.0) << track;
    }
}

} // namespace
