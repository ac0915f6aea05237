/*
 * Builds a cell manager from a text picture and drives it for tests. The constructor sizes the
 * settings from the picture, lists '#' slots as holes, seeds the random generator, builds the
 * manager, and then fills each slot through a symbol-to-file lookup. It finishes by forcing
 * Waiting and clearing what the host and the presentation recorded during setup. Picture turns
 * cell files back into symbols. Click aims at the centre of a slot, scaled by the host. The Run
 * helpers call Step until a condition holds or the cap is reached.
 */
#include "GridFixture.h"

#include "core/MersenneTwister.h"

#include <algorithm>
#include <map>

namespace board_testing
{

namespace
{

// Holds the symbols that are not plain kind letters. It is a function-local static, so the map is
// built on first use and shared by PathOf and Picture.
const std::map<char, std::string>& Symbols()
{
    static const std::map<char, std::string> symbols = {
        {'O', "data/cells/oxygen.xml"},   {'S', "data/cells/stone.xml"},
        {'L', "data/cells/a_locked.xml"}, {'P', "data/cells/anchor.xml"},
        {'X', "data/cells/puffer.xml"},   {'B', "data/cells/star.xml"},
        {'G', "data/cells/a.xml"},        {'C', "data/cells/coin.xml"},
    };
    return symbols;
}

} // namespace

Dudi::CellManagerSettings GridFixture::FillerSettings()
{
    Dudi::CellManagerSettings settings;
    // Each of the four kinds gets weight 1.0, so each gets an equal share of refills.
    for (const char* kind : {"e", "f", "g", "h"})
        settings.pool.push_back({std::string("data/cells/") + kind + ".xml", 1.0f});
    return settings;
}

std::string GridFixture::PathOf(char symbol)
{
    // A letter from a to h maps straight to its own file, so 'c' gives "data/cells/c.xml". Other
    // symbols go through the table, and one that is missing, such as '?', gives an empty path.
    if (symbol >= 'a' && symbol <= 'h')
        return std::string("data/cells/") + symbol + ".xml";
    const auto found = Symbols().find(symbol);
    return found == Symbols().end() ? std::string() : found->second;
}

GridFixture::GridFixture(const std::vector<std::string>& picture,
                         Dudi::CellManagerSettings settings, unsigned seed)
{
    settings.rows = static_cast<int>(picture.size());
    // The width comes from the first row only. On an empty picture, at(0) throws
    // std::out_of_range. Every later row is indexed up to that width.
    settings.cols = static_cast<int>(picture.at(0).size());
    // Holes have to be in the settings before the manager is built, so they are gathered first as
    // {col, row, ""} entries, column first.
    for (int row = 0; row < settings.rows; ++row)
    {
        for (int col = 0; col < settings.cols; ++col)
        {
            if (picture[row][col] == '#')
                settings.freeCells.push_back({col, row, ""});
        }
    }
    // Seeding before construction makes random choices during the build repeat for the same seed.
    Dudi::SRand(seed);
    manager = std::make_unique<Dudi::CCellManager>(host, presentation, settings, "fixture");
    host.manager = manager.get();
    for (int row = 0; row < settings.rows; ++row)
    {
        for (int col = 0; col < settings.cols; ++col)
        {
            const char symbol = picture[row][col];
            // Empty slots and holes both get a null cell. A hole differs only by its freeCells
            // entry.
            if (symbol == '.' || symbol == '#')
            {
                manager->SetCell(col, row, nullptr);
                continue;
            }
            // config is a local copy, so setting timed for 'C' affects only this cell.
            Dudi::CellConfig config = manager->GetConfig(PathOf(symbol));
            config.timed = symbol == 'C';
            auto cell = std::make_unique<Dudi::CCell>(manager.get(), config);
            // 'G' is built from the plain "a" file and then made a bearer. Picture recognises it
            // by its non-zero birthCoins.
            if (symbol == 'G')
                cell->MakeCoinBearer();
            cell->SetSize(settings.cellSize);
            cell->SetOrigin(settings.areaX, settings.areaY);
            cell->SetColRow(col, row);
            manager->SetCell(col, row, std::move(cell));
        }
    }
    // The manager is forced to Waiting and the recorders are emptied, so a test sees only the
    // events its own steps cause.
    manager->SetState(Dudi::CellManagerState::Waiting);
    presentation.Clear();
    host.destroyed.clear();
    host.removedCells.clear();
}

std::vector<std::string> GridFixture::Picture() const
{
    const Dudi::CellManagerSettings& settings = manager->GetSettings();
    // Every slot starts as '.', so null cells stay '.'.
    std::vector<std::string> picture(settings.rows, std::string(settings.cols, '.'));
    for (int row = 0; row < settings.rows; ++row)
    {
        for (int col = 0; col < settings.cols; ++col)
        {
            if (manager->IsFreeCell(col, row))
            {
                picture[row][col] = '#';
                continue;
            }
            const Dudi::CCell* cell = At(col, row);
            if (cell == nullptr)
                continue;
            const Dudi::CellConfig& config = cell->GetConfig();
            char symbol = '?';
            // A path of exactly this length with the "data/cells/" prefix is a one-letter kind,
            // and the character at index 11 becomes the symbol. For example, "data/cells/e.xml"
            // gives 'e'.
            if (config.file.size() == std::string("data/cells/a.xml").size() &&
                config.file.compare(0, 11, "data/cells/") == 0)
                symbol = config.file[11];
            // Table matches override the letter found above. 'G' is skipped because its path is
            // the plain "a" path.
            for (const auto& [letter, path] : Symbols())
            {
                if (path == config.file && letter != 'G')
                    symbol = letter;
            }
            // Non-zero birthCoins marks a bearer and replaces the 'a' found above.
            if (config.birthCoins != 0)
                symbol = 'G';
            picture[row][col] = symbol;
        }
    }
    return picture;
}

void GridFixture::Click(int col, int row, int clickCode)
{
    const Dudi::CellManagerSettings& settings = manager->GetSettings();
    // The point is origin plus col times size plus half a cell. With areaX 100 and cellSize 60,
    // column 3 gives 100 + 180 + 30 = 310, which is then multiplied by host.scale.
    const int half = settings.cellSize / 2;
    const int x = settings.areaX + col * settings.cellSize + half;
    const int y = settings.areaY + row * settings.cellSize + half;
    manager->OnClick(static_cast<int>(x * host.scale), static_cast<int>(y * host.scale), clickCode);
    // Each Click is a full press and release. The release is sent at 0, 0 with code 1.
    manager->MouseUp(0, 0, 1);
}

bool GridFixture::RunUntil(const std::function<bool()>& done, int maxUpdates)
{
    // The predicate is tested only after a Step, so a condition that already holds still costs one
    // update. A maxUpdates of 0 returns false at once.
    for (int update = 0; update < maxUpdates; ++update)
    {
        Step();
        if (done())
            return true;
    }
    return false;
}

bool GridFixture::RunUntilPlayerWaits(int maxUpdates)
{
    return RunUntil(
        [this]
        {
            return manager->GetState() == Dudi::CellManagerState::Waiting &&
                   manager->IsPlayerTurn() && manager->AllSettled();
        },
        maxUpdates);
}

bool GridFixture::RunMove()
{
    return RunUntil(
        [this]
        {
            // A counted no-moves dialog also ends the run, alongside the same waiting test
            // RunUntilPlayerWaits uses.
            return host.noTurnsDialogs > 0 ||
                   (manager->GetState() == Dudi::CellManagerState::Waiting &&
                    manager->IsPlayerTurn() && manager->AllSettled());
        });
}

// Counts over all rows. For example, {"aCa", "CC"} with 'C' gives 3.
int CountSymbol(const std::vector<std::string>& picture, char symbol)
{
    int count = 0;
    for (const std::string& row : picture)
        count += static_cast<int>(std::count(row.begin(), row.end(), symbol));
    return count;
}

void GridFixture::Step(int updates)
{
    for (int update = 0; update < updates; ++update)
    {
        manager->Update();
        // Every update made through Step is also counted in host.updateCount.
        ++host.updateCount;
    }
}

} // namespace board_testing
