// What the match board takes from a level file: oxygen, medal times, shooting tools,
// the collect goals of both sides, the follow-up level, the found object, help bubbles
// and background pictures. Pictures, texts and comics are kept as the file names them
// (paths, resource ids, text ids); the board turns them into images and texts.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Dudi
{

// A picture inside a help bubble: a resource id and its top-left corner.
struct HelpPicture
{
    std::string name;
    float x = 0;
    float y = 0;
};

// A help bubble that opens when the play time reaches its start time.
struct HelpDialogRecord
{
    std::optional<int> textId;
    // Base path of the bubble images.
    std::string image;
    // The logical point the bubble's corner is placed at; -1, -1 for none.
    float anchorX = -1;
    float anchorY = -1;
    std::optional<float> startTime;
    // The help step run when the bubble closes.
    std::string specialMarker;
    std::vector<HelpPicture> pictures;
};

// A help bubble pointing at a cell of a kind once one is on the grid.
struct DynamicHelpRecord
{
    std::optional<int> textId;
    std::string cellName;
    std::string image;
    std::vector<HelpPicture> pictures;
    // The help step run when the bubble closes; only the tutorial's own steps set one.
    std::string linkStep;
};

// A picture of the board's background, by its image path.
struct BackgroundObject
{
    std::string image;
    float x = 0;
    float y = 0;
    // Drawn after the swimmers.
    bool afterFish = false;
    // Radius of the blurred copy shown while the board is in place.
    std::optional<float> blur;
    // The picture it turns into once a pairs level is won; empty for none.
    std::string nameChange;
};

// Scale ranges of the background swimmers: the near layer small, the far one big.
struct FishSettings
{
    float smallStart = 0.5f;
    float smallEnd = 0.7f;
    float bigStart = 0.8f;
    float bigEnd = 1.0f;
};

struct LevelSettings
{
    int maxOxygen = 100;
    // Oxygen lost per second of the player's own turn.
    float decOxygenSpeed = 1.0f;
    float goldTime = 60;
    float silverTime = 20;
    int shootSwaps = 0;
    float maxShootSwaps = 100;
    std::string includeLevel;
    std::string findImage;
    std::optional<int> findImageTextId;
    bool locMouseInput = false;
    std::string gameComics;
    // Seconds a kind's help waits once its cells are on the grid.
    float dynamicHelpWait = 5.0f;

    std::map<std::string, int> playerGoals;
    // The level is a competition against the computer.
    bool hasAi = false;
    int aiShootSwaps = 0;
    float aiMaxShootSwaps = 100;
    std::map<std::string, int> aiGoals;

    std::vector<HelpDialogRecord> helpDialogs;
    std::vector<DynamicHelpRecord> dynamicHelp;
    std::vector<BackgroundObject> backgroundObjects;
    std::optional<FishSettings> fishSettings;
};

// Reads the match board's part of a level file; false, with every default kept, when
// the file cannot be opened. Values that cannot be used are reported with the file.
bool ReadLevelFile(const std::string& path, LevelSettings& settings);

} // namespace Dudi
