// The match board's reading of a level file, start tag by start tag.
#include "game/rules/LevelSettings.h"

#include "game/rules/ConfigFile.h"

#include <algorithm>

namespace Dudi
{

namespace
{

// The root tag's name; section paths are built from it, such as Root_Element/LevelGoals/Collect.
const std::wstring kRoot = L"Root_Element";

// A goal needs a name and a count of 1 or more, or the map is left alone. A second tag with the
// same name replaces the earlier count instead of adding to it.
void ReadGoal(const XMLElement& element, std::map<std::string, int>& goals)
{
    std::string name;
    int count = 0;
    ReadText(element, L"name", name);
    ReadInt(element, L"count", count);
    if (!name.empty() && count > 0)
        goals[name] = count;
}

HelpPicture ReadPicture(const XMLElement& element)
{
    HelpPicture picture;
    ReadText(element, L"name", picture.name);
    ReadPoint(element, L"pos", picture.x, picture.y);
    return picture;
}

// Keeps an absent text attribute (nullopt) apart from a text id of 0.
std::optional<int> ReadTextId(const XMLElement& element)
{
    int id = 0;
    if (!ReadInt(element, L"text", id))
        return std::nullopt;
    return id;
}

// The same file under either kind of slash.
bool SameFile(std::string first, std::string second)
{
    // Only the slashes are made alike; letter case and extra path parts still count, so
    // "data/A.xml" and "data/a.xml" differ.
    std::replace(first.begin(), first.end(), '\\', '/');
    std::replace(second.begin(), second.end(), '\\', '/');
    return first == second;
}

void ReadRoot(const XMLElement& element, LevelSettings& settings, const std::string& path)
{
    // Starts from the current value so the report can name the one kept: with the defaults,
    // max_oxygen 0 keeps 100 and reports "using 100".
    int maxOxygen = settings.maxOxygen;
    if (ReadInt(element, L"max_oxygen", maxOxygen))
    {
        if (maxOxygen >= 1)
            settings.maxOxygen = maxOxygen;
        else
            ReportFileProblem("Level file", path,
                              "max_oxygen " + std::to_string(maxOxygen) + " is below 1; using " +
                                  std::to_string(settings.maxOxygen));
    }
    ReadFloat(element, L"dec_oxygen_speed", settings.decOxygenSpeed);
    ReadFloat(element, L"gold_time", settings.goldTime);
    ReadFloat(element, L"silver_time", settings.silverTime);
    ReadInt(element, L"shoot_swaps", settings.shootSwaps);
    int maxShootSwaps = 0;
    if (ReadInt(element, L"max_shoot_swaps", maxShootSwaps))
        settings.maxShootSwaps = static_cast<float>(maxShootSwaps);
    // Checked only when the attribute was read; an include that names this very file, under either
    // kind of slash, is reported and cleared.
    if (ReadText(element, L"include_level", settings.includeLevel) &&
        SameFile(settings.includeLevel, path))
    {
        ReportFileProblem("Level file", path, "include_level names the level itself; ignored");
        settings.includeLevel.clear();
    }
    // The text id is read only alongside find_image, so a find_image_text_id on its own is
    // ignored.
    if (ReadText(element, L"find_image", settings.findImage))
    {
        int textId = 0;
        if (ReadInt(element, L"find_image_text_id", textId))
            settings.findImageTextId = textId;
    }
    ReadFlag(element, L"loc_mouse_input", settings.locMouseInput);
    ReadText(element, L"game_comics", settings.gameComics);
    ReadFloat(element, L"dynamic_help_wait", settings.dynamicHelpWait);
}

void ReadLevelElement(const XMLElement& element, LevelSettings& settings, const std::string& path)
{
    // Elements are told apart by the path of their enclosing section plus their own tag name, so a
    // Cell under LevelGoals/Collect is a player goal and one under AiSettings/CollectGoals is a
    // computer goal.
    const std::wstring& section = element.mSection;
    const std::wstring& name = element.mValue;
    if (section == kRoot + L"/LevelGoals/Collect" && name == L"Cell")
    {
        ReadGoal(element, settings.playerGoals);
    }
    else if (section == kRoot + L"/HelpDialogs" && name == L"Dialog")
    {
        HelpDialogRecord dialog;
        dialog.textId = ReadTextId(element);
        ReadText(element, L"image", dialog.image);
        ReadPoint(element, L"linkTo", dialog.anchorX, dialog.anchorY);
        float startTime = 0;
        // startTime stays empty unless the attribute is given, instead of holding a 0.
        if (ReadFloat(element, L"start_time", startTime))
            dialog.startTime = startTime;
        ReadText(element, L"special_marker", dialog.specialMarker);
        settings.helpDialogs.push_back(dialog);
    }
    else if (section == kRoot + L"/HelpDialogs/Dialog" && name == L"BackgroundObject")
    {
        // A nested picture attaches to the latest Dialog, because start tags arrive in document
        // order; one with no Dialog before it is dropped.
        if (!settings.helpDialogs.empty())
            settings.helpDialogs.back().pictures.push_back(ReadPicture(element));
    }
    else if (section == kRoot + L"/BackgroundObjects" && name == L"BackgroundObject")
    {
        BackgroundObject object;
        ReadText(element, L"name", object.image);
        ReadPoint(element, L"pos", object.x, object.y);
        ReadFlag(element, L"afterFish", object.afterFish);
        ReadText(element, L"name_change", object.nameChange);
        float blur = 0;
        if (ReadFloat(element, L"blur", blur))
            object.blur = blur;
        settings.backgroundObjects.push_back(object);
    }
    else if (section == kRoot + L"/BackgroundObjects" && name == L"FishSettings")
    {
        FishSettings fish;
        ReadFloat(element, L"small_fish_start", fish.smallStart);
        ReadFloat(element, L"small_fish_end", fish.smallEnd);
        ReadFloat(element, L"big_fish_start", fish.bigStart);
        ReadFloat(element, L"big_fish_end", fish.bigEnd);
        settings.fishSettings = fish;
    }
    else if (section == kRoot + L"/AiSettings/CollectGoals" && name == L"Cell")
    {
        ReadGoal(element, settings.aiGoals);
    }
    else if (section == kRoot && name == L"AiSettings")
    {
        // The AiSettings tag alone, even with no attributes, makes the level a competition; its
        // goals come from the Cell tags nested in it.
        settings.hasAi = true;
        ReadInt(element, L"shoot_swaps", settings.aiShootSwaps);
        int maxShootSwaps = 0;
        if (ReadInt(element, L"max_shoot_swaps", maxShootSwaps))
            settings.aiMaxShootSwaps = static_cast<float>(maxShootSwaps);
    }
    else if (name == kRoot)
    {
        ReadRoot(element, settings, path);
    }
    else if (section == kRoot + L"/DynamicHelpDialogs" && name == L"Dialog")
    {
        DynamicHelpRecord dialog;
        dialog.textId = ReadTextId(element);
        ReadText(element, L"cellName", dialog.cellName);
        ReadText(element, L"image", dialog.image);
        settings.dynamicHelp.push_back(dialog);
    }
    else if (section == kRoot + L"/DynamicHelpDialogs/Dialog" && name == L"BackgroundObject")
    {
        if (!settings.dynamicHelp.empty())
            settings.dynamicHelp.back().pictures.push_back(ReadPicture(element));
    }
}

} // namespace

// False only when the file cannot be opened; a file that stops on a syntax error still answers
// true and keeps what was read before the error.
bool ReadLevelFile(const std::string& path, LevelSettings& settings)
{
    const bool opened = ReadStartElements(path, [&settings, &path](const XMLElement& element)
                                          { ReadLevelElement(element, settings, path); });
    if (!opened)
        ReportFileProblem("Level file", path, "cannot be opened; the level takes its defaults");
    return opened;
}

} // namespace Dudi
