// The manager's settings from the level file, the cell files, their cache and ids, the
// weighted pool and the choice of the next cell's config.
#include "game/rules/CCellManager.h"

#include "game/rules/ConfigFile.h"

#include "game/base/TextPieces.h"

#include "core/StringHelpers.h"

#include <algorithm>
#include <set>

namespace Dudi
{

namespace
{

// Fills the grid settings from the level file and checks them. It also loads and caches the cell
// files and deals the configs of new cells. LoadSettings feeds each start element of the level
// file to ReadGridElement, which chooses a field by the element's section path and name.
// CheckGridSettings must then bring the sizes and placements within the screen and the grid, and
// BuildPool fills mPool from the pool entries. GetConfig caches one CellConfig per path, and both
// ids it sets come from the single table in mKindIds. NextConfig hands out queued bonus configs
// first, then weighted draws held within the maxEquals limits.
const std::wstring kRoot = L"Root_Element";
// mSection holds the path of the element's parent. The children of CellManagerSettings therefore
// match only when that path is exactly kGridSection plus the given suffix.
const std::wstring kGridSection = L"Root_Element/CellManagerSettings";

// The logical screen a grid must fit into.
constexpr int kScreenWidth = 1024;
// Example: with cell_size 60, at most 1024 / 60 = 17 columns and 768 / 60 = 12 rows fit.
constexpr int kScreenHeight = 768;

// Draws before NextConfig gives up on finding a config below its limit.
constexpr int kMaxConfigDraws = 100;

// The pool of the smallest sample level: the kinds every data set has.
const PoolEntry kFallbackPool[] = {
    {"data/cells/rak.xml", 1.0f},
    {"data/cells/yellow.xml", 1.0f},
    {"data/cells/yellow_tang.xml", 1.0f},
    {"data/cells/oxygen.xml", 0.3f},
};

// Attributes that are missing leave the default values of CellPlacement in place.
CellPlacement ReadPlacement(const XMLElement& element)
{
    CellPlacement placement;
    ReadInt(element, L"x", placement.x);
    ReadInt(element, L"y", placement.y);
    ReadText(element, L"config", placement.config);
    return placement;
}

void ReadGridElement(const XMLElement& element, CellManagerSettings& settings)
{
    const std::wstring& section = element.mSection;
    const std::wstring& name = element.mValue;
    if (section == kRoot && name == L"CellManagerSettings")
    {
        ReadInt(element, L"x_cells_count", settings.cols);
        ReadInt(element, L"y_cells_count", settings.rows);
        ReadInt(element, L"cell_size", settings.cellSize);
        ReadInt(element, L"game_arey_x_start", settings.areaX);
        ReadInt(element, L"game_arey_y_start", settings.areaY);
    }
    else if (section == kGridSection + L"/CollectCells" && name == L"Cell")
    {
        settings.collectCells.push_back(ReadPlacement(element));
    }
    else if (section == kGridSection + L"/FreeCells" && name == L"Cell")
    {
        CellPlacement hole = ReadPlacement(element);
        // Free cells are holes. They keep their position but name no cell file.
        hole.config.clear();
        settings.freeCells.push_back(hole);
    }
    else if (section == kGridSection + L"/CellsConfigs" && name == L"Cell")
    {
        PoolEntry entry;
        ReadText(element, L"config", entry.config);
        ReadFloat(element, L"prob", entry.prob);
        settings.pool.push_back(entry);
    }
    else if (section == kGridSection && name == L"MaxEquals")
    {
        // Each attribute name becomes a cell-file path. For example, rak="3" gives
        // "data/cells/rak.xml" a limit of 3. The path must match the pool's config text for
        // NextConfig to find the limit.
        for (const auto& [file, value] : element.mAttributes)
            settings.maxEquals["data/cells/" + WStringToString(file) + ".xml"] = LeadingInt(value);
    }
    else if (section == kRoot + L"/Bonuses" && name == L"Bonus")
    {
        BonusRule rule;
        ReadInt(element, L"count", rule.count);
        ReadText(element, L"collect_name", rule.collectName);
        ReadText(element, L"bonus_config", rule.bonusConfig);
        // A rule with a count of zero or below is dropped.
        if (rule.count > 0)
            settings.bonuses.push_back(rule);
    }
    else if (section == kRoot && name == L"AiSettings")
    {
        int seeCoeff = 0;
        // A field is changed only when its attribute can be read. An AiSettings element alone is
        // enough to turn the opponent on.
        if (ReadInt(element, L"see_coeff", seeCoeff))
            settings.seeCoeff = static_cast<float>(seeCoeff);
        ReadFloat(element, L"think_time", settings.thinkTime);
        int seeFourCoeff = 0;
        if (ReadInt(element, L"see_four_coeff", seeFourCoeff))
            settings.seeFourCoeff = static_cast<float>(seeFourCoeff);
        settings.hasOpponent = true;
    }
    else if (section == kGridSection + L"/DynamicDifficulty" && name == L"Cell")
    {
        std::string config;
        float prob = 0;
        ReadText(element, L"config", config);
        ReadFloat(element, L"prob", prob);
        // If two elements name the same config, the later one wins.
        settings.dynamicDifficulty[config] = prob;
    }
}

// A count of cells that fits the screen: the value itself, or else the default cut to
// what fits.
int FitCount(int value, int fallback, int cellSize, int span, const char* attribute,
             const std::string& levelFile)
{
    // The count is replaced when it is below 1 or does not fit. With cellSize 60 and span 1024,
    // the limit is 17. A value of 20 then becomes the smaller of the default and 17. The division
    // needs cellSize to be at least 1, so CheckGridSettings checks cellSize first.
    const int most = span / cellSize;
    if (value >= 1 && value <= most)
        return value;
    const int fitted = std::min(fallback, most);
    ReportFileProblem("Level file", levelFile,
                      std::string(attribute) + " " + std::to_string(value) + " does not fit the " +
                          "screen with cells of " + std::to_string(cellSize) + "; using " +
                          std::to_string(fitted));
    return fitted;
}

// Placements outside the grid are left out: the grid's arithmetic must never meet them.
void KeepPlacementsInGrid(std::vector<CellPlacement>& placements, int cols, int rows,
                          const char* list, const std::string& levelFile)
{
    const auto outside = [&](const CellPlacement& placement)
    {
        if (placement.x >= 0 && placement.x < cols && placement.y >= 0 && placement.y < rows)
            return false;
        ReportFileProblem("Level file", levelFile,
                          std::string("the cell of ") + list + " at " +
                              std::to_string(placement.x) + "," + std::to_string(placement.y) +
                              " is outside the grid; it is left out");
        return true;
    };
    // remove_if calls the predicate once for each placement, so each dropped cell is reported
    // once.
    placements.erase(std::remove_if(placements.begin(), placements.end(), outside),
                     placements.end());
}

} // namespace

CellManagerSettings CCellManager::LoadSettings(const std::string& levelFile)
{
    CellManagerSettings settings;
    // If the file cannot be read, the problem is reported and the settings are returned as they
    // stand.
    if (!ReadStartElements(levelFile, [&settings](const XMLElement& element)
                           { ReadGridElement(element, settings); }))
        ReportFileProblem("Level file", levelFile, "cannot be opened; the grid takes its defaults");
    return settings;
}

CellConfig CCellManager::LoadCellConfig(const std::string& path)
{
    CellConfig config;
    config.file = path;
    if (!ReadStartElements(path,
                           [&config](const XMLElement& element)
                           {
                               // Only the element name is compared, not the section, so these
                               // elements are read at any depth. The stone and explosion flags are
                               // set by the element being present at all.
                               const std::wstring& name = element.mValue;
                               if (name == L"Root_Element")
                               {
                                   ReadText(element, L"name", config.name);
                                   ReadInt(element, L"scores", config.scores);
                                   ReadFlag(element, L"locked", config.locked);
                                   ReadFlag(element, L"collectPart", config.collectPart);
                                   ReadFlag(element, L"can_mirror", config.canMirror);
                                   ReadFlag(element, L"bonus", config.bonus);
                               }
                               else if (name == L"oxigen")
                               {
                                   int oxygen = 0;
                                   if (ReadInt(element, L"value", oxygen))
                                       config.oxygen = static_cast<float>(oxygen);
                               }
                               else if (name == L"birth_coins")
                               {
                                   ReadInt(element, L"count", config.birthCoins);
                               }
                               else if (name == L"stone")
                               {
                                   config.stone = true;
                               }
                               else if (name == L"explosion")
                               {
                                   config.explosion = true;
                               }
                           }))
        ReportFileProblem("Cell file", path, "cannot be opened; its cells have no kind");
    else if (config.name.empty())
        ReportFileProblem("Cell file", path,
                          "names no kind (no Root_Element with a name); its cells have no kind");
    return config;
}

const CellConfig& CCellManager::GetConfig(const std::string& path)
{
    const auto found = mConfigs.find(path);
    if (found != mConfigs.end())
        return found->second;
    CellConfig config = LoadCellConfig(path);
    // The kind name and the file path take ids from the same table. For example, if the table
    // starts empty, "rak" gets id 0 and then "data/cells/rak.xml" gets id 1.
    config.kindId = GetKindId(config.name);
    config.fileId = GetKindId(path);
    return mConfigs.emplace(path, config).first->second;
}

bool CCellManager::OnlyPlacedCellsOfKind(const std::string& kind)
{
    // True when a kind appears among the placed collect cells but in neither the pool nor the
    // bonuses, so no new cell of that kind can be dealt. Each check may load and cache the config
    // files it names.
    const auto ofKind = [&](const std::string& path) { return GetConfig(path).name == kind; };
    return std::any_of(mSettings.collectCells.begin(), mSettings.collectCells.end(),
                       [&](const CellPlacement& placement) { return ofKind(placement.config); }) &&
           std::none_of(mSettings.pool.begin(), mSettings.pool.end(),
                        [&](const PoolEntry& entry) { return ofKind(entry.config); }) &&
           std::none_of(mSettings.bonuses.begin(), mSettings.bonuses.end(),
                        [&](const BonusRule& rule) { return ofKind(rule.bonusConfig); });
}

int CCellManager::GetKindId(const std::string& text)
{
    // emplace leaves an existing entry unchanged. Text seen before keeps its id, and new text gets
    // the table's size as its id: 0, 1, 2 and so on, in the order first seen.
    return mKindIds.emplace(text, static_cast<int>(mKindIds.size())).first->second;
}

int CCellManager::KindFilter(const std::string& kind) const
{
    // Ids start at 0, so neither -1 nor -2 can be mistaken for a real id.
    if (kind == "any")
        return -1;
    const auto found = mKindIds.find(kind);
    // A name nothing was read under matches no cell.
    return found == mKindIds.end() ? -2 : found->second;
}

int CCellManager::CountKind(const std::string& path)
{
    // Cells are counted by file id, so the count covers cells from this exact file, not every cell
    // of the same kind name. An unseen path is added to the id table as a side effect.
    const int fileId = GetKindId(path);
    int count = 0;
    for (const auto& cell : mGrid)
    {
        if (cell != nullptr && cell->GetConfig().fileId == fileId)
            ++count;
    }
    return count;
}

void CCellManager::ScaleDynamicDifficulty(int restarts)
{
    for (const auto& [config, prob] : mSettings.dynamicDifficulty)
        mPool.AddWeight(config, prob * static_cast<float>(restarts));
}

void CCellManager::CheckGridSettings()
{
    // cellSize is fixed first because FitCount divides by it. The replacement value is the default
    // of a freshly made CellManagerSettings.
    if (mSettings.cellSize < 1 || mSettings.cellSize > kScreenHeight)
    {
        ReportFileProblem("Level file", mLevelFile,
                          "cell_size " + std::to_string(mSettings.cellSize) +
                              " is not a size a cell can have; using 60");
        mSettings.cellSize = CellManagerSettings().cellSize;
    }
    mSettings.cols = FitCount(mSettings.cols, CellManagerSettings().cols, mSettings.cellSize,
                              kScreenWidth, "x_cells_count", mLevelFile);
    mSettings.rows = FitCount(mSettings.rows, CellManagerSettings().rows, mSettings.cellSize,
                              kScreenHeight, "y_cells_count", mLevelFile);
    mSettings.areaX = CornerOnScreen(mSettings.areaX, CellManagerSettings().areaX, kScreenWidth,
                                  "game_arey_x_start", mLevelFile);
    mSettings.areaY = CornerOnScreen(mSettings.areaY, CellManagerSettings().areaY, kScreenHeight,
                                  "game_arey_y_start", mLevelFile);
    // Placements are filtered only after cols and rows have their final values.
    KeepPlacementsInGrid(mSettings.collectCells, mSettings.cols, mSettings.rows, "CollectCells",
                         mLevelFile);
    KeepPlacementsInGrid(mSettings.freeCells, mSettings.cols, mSettings.rows, "FreeCells",
                         mLevelFile);
}

void CCellManager::BuildPool()
{
    // Only kinds that can form runs make a grid that can be played.
    std::set<int> matchingKinds;
    for (PoolEntry& entry : mSettings.pool)
    {
        // Negative probabilities are set to 0 in place, so mPool.Add below never receives them.
        if (entry.prob < 0)
        {
            ReportFileProblem("Level file", mLevelFile,
                              "the probability of " + entry.config + " is below 0; using 0");
            entry.prob = 0;
        }
        // Entries with zero probability are still added to mPool, but they do not count toward the
        // kinds that can match.
        if (entry.prob > 0)
        {
            const CellConfig& config = GetConfig(entry.config);
            // Stone and collectPart cells are left out because they break runs, as HasMovingTriple
            // also treats them.
            if (!config.stone && !config.collectPart)
                matchingKinds.insert(config.kindId);
        }
    }
    for (auto& [config, prob] : mSettings.dynamicDifficulty)
    {
        if (prob < 0)
        {
            ReportFileProblem("Level file", mLevelFile,
                              "the dynamic difficulty of " + config + " is below 0; using 0");
            prob = 0;
        }
    }
    // For example, a pool holding only rak and one stone gives a single kind, so the whole pool is
    // replaced, including the stone.
    if (matchingKinds.size() < 2)
    {
        ReportFileProblem("Level file", mLevelFile,
                          "the cells of CellsConfigs give fewer than two kinds that can match; "
                          "using rak, yellow, yellow_tang and oxygen");
        mSettings.pool.assign(std::begin(kFallbackPool), std::end(kFallbackPool));
    }
    for (const PoolEntry& entry : mSettings.pool)
        mPool.Add(entry.config, entry.prob);
}

std::string CCellManager::NextConfig(bool bonusAllowed)
{
    // Refill calls with true. Redraws call with false, so they never use up queued bonuses.
    if (bonusAllowed && !mBonusQueue.empty())
    {
        std::string path = mBonusQueue.front();
        mBonusQueue.pop_front();
        return path;
    }
    std::string path;
    for (int draw = 0; draw < kMaxConfigDraws; ++draw)
    {
        path = mPool.Pick();
        const auto limit = mSettings.maxEquals.find(path);
        // The draw is accepted when the path has no limit or when fewer cells of that file are on
        // the grid than the limit allows. For example, a limit of 3 with 3 such cells present
        // sends it back for another draw.
        if (limit == mSettings.maxEquals.end() || CountKind(path) < limit->second)
            break;
    }
    // Every draw at its limit: the last one is taken all the same.
    return path;
}

} // namespace Dudi
