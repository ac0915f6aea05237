/*
 * Builds and runs the pairs grid. The constructor reads the level's grid size, holes, weighted
 * cell pool and per-kind maximums, then fills every slot that is not a hole, two slots of one kind
 * at a time, redrawing kinds and partner slots so equal cells seldom touch. Clicks toggle cells in
 * and out of a selection of two. Each update fades every cover toward its state and, once the
 * later-selected cell is face up, removes a matching pair through the host's OnPairCollected. The
 * manager owns every cell through mCells and deletes it on removal or in its destructor.
 */
#include "game/boards/CPairCellManager.h"

#include "game/boards/TintedImage.h"
#include "game/rules/ConfigFile.h"

#include "core/MersenneTwister.h"
#include "core/StringHelpers.h"
#include "graphics/AnimInfo.h"
#include "graphics/Color.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Transform.h"

#include <algorithm>
#include <iterator>

namespace Dudi
{

namespace
{

// Draws before a kind's maximum stops being honoured, and slots tried before a partner
// may touch a cell of its own kind.
constexpr int kMaxDraws = 100;
// Draws of NextConfig before it looks for a kind below its maximum in order.
constexpr int kMaxLimitedDraws = 1000;
// A grid larger than this is no level the screen can show.
constexpr int kMaxGridSide = 64;
// The logical screen the grid stands on, and the corner a level that misplaces it gets.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kDefaultCorner = 100;

// Kinds every data set has, for a level whose pool names none.
const char* const kFallbackKinds[] = {"data/cells/rak.xml", "data/cells/yellow.xml",
                                      "data/cells/yellow_tang.xml"};

// At least one cel in each direction, so a picture without cel counts still gives 1 and the modulo
// in GetFrameRect never divides by zero.
int CelCount(const Image& image)
{
    return std::max(1, image.mNumCols) * std::max(1, image.mNumRows);
}

// Pictures without animation information change cel every update.
int FrameDelay(const Image& image)
{
    if (image.mAnimInfo && image.mAnimInfo->mFrameDelay > 0)
        return image.mAnimInfo->mFrameDelay;
    return 1;
}

} // namespace

// The face picture is looked up by the upper-cased kind name, so a kind named rak asks for
// IMAGE_CELL_RAK; either picture may be null, and Draw then skips that layer.
CPairCell::CPairCell(PairCellHost& host, const PairCellConfig& config)
    : mHost(host), mConfig(config)
{
    mFaceImage = host.GetResourceImage("IMAGE_CELL_" + StringToUpper(config.name));
    mBackImage = host.GetResourceImage("IMAGE_CELL_BACK");
    UpdatePosition();
}

void CPairCell::SetColRow(int col, int row)
{
    mCol = col;
    mRow = row;
    UpdatePosition();
}

void CPairCell::SetSize(int size)
{
    mSize = size;
    UpdatePosition();
}

void CPairCell::SetOrigin(int x, int y)
{
    mOriginX = float(x);
    mOriginY = float(y);
    UpdatePosition();
}

// The screen position is the area corner plus column and row in cells: with size 60 and origin
// (100, 100), cell (3, 2) lies at (280, 220).
void CPairCell::UpdatePosition()
{
    mX = float(mSize * mCol) + mOriginX;
    mY = float(mSize * mRow) + mOriginY;
}

bool CPairCell::Contains(int x, int y) const
{
    const float px = float(x);
    const float py = float(y);
    // Strict comparisons, so a click on the shared edge of two neighbouring cells selects neither.
    return mX < px && px < mX + float(mSize) && mY < py && py < mY + float(mSize);
}

void CPairCell::UpdateCover(bool selected)
{
    // While selected, the cover takes 43 updates to clear fully (255 / 6, rounded up). A
    // deselected cell is covered again in 17 updates.
    mCoverAlpha += selected ? -6.0f : 15.0f;
    mCoverAlpha = std::clamp(mCoverAlpha, 0.0f, 255.0f);
}

Rect CPairCell::GetFrameRect() const
{
    if (mFaceImage == nullptr)
        return Rect();
    const Image& image = *mFaceImage;
    if (CelCount(image) <= 1)
        return Rect(0, 0, image.GetWidth(), image.GetHeight());
    // Example: 4 columns and 2 rows of cels give 8; with a delay of 3 and update count 61, frame
    // is 61 / 3 = 20, then 20 % 8 = 4, which is column 0 of row 1.
    const int frame = (mHost.GetUpdateCount() / FrameDelay(image)) % CelCount(image);
    const int cols = std::max(1, image.mNumCols);
    const int width = image.GetCelWidth();
    const int height = image.GetCelHeight();
    return Rect(frame % cols * width, frame / cols * height, width, height);
}

void CPairCell::Draw(Graphics* g, const Point& offset) const
{
    const float s = mHost.GetUIScale();
    const float x = mX + float(offset.mX);
    const float y = mY + float(offset.mY);
    const int half = mSize / 2;
    // The face shows only while the cover is not fully opaque, and the tinted back is laid over it
    // with the cover alpha, so the two cross-fade as the cover moves.
    if (mCoverAlpha < 255 && mFaceImage != nullptr)
    {
        // An animated face draws its current cel through a transform that scales the cel to the
        // cell, positioned at the cell centre. A single picture is stretched over the cell's
        // square.
        if (CelCount(*mFaceImage) > 1)
        {
            const Rect cel = GetFrameRect();
            Transform transform;
            transform.Scale(float(mSize) * s / float(cel.mWidth),
                            float(mSize) * s / float(cel.mHeight));
            g->DrawImagePartTransform(mFaceImage, transform, cel, (x + float(half)) * s,
                                      (y + float(half)) * s);
        }
        else
        {
            g->DrawImageStretched(mFaceImage, int(x * s), int(y * s), int(float(mSize) * s),
                                  int(float(mSize) * s));
        }
    }
    if (mCoverAlpha > 0 && mBackImage != nullptr)
    {
        // The back is shifted one unit right and is one unit narrower and two shorter than the
        // cell.
        DrawImageTinted(g, mBackImage, Rect(0, 0, mBackImage->GetWidth(), mBackImage->GetHeight()),
                        Rect(int((x + 1) * s), int(y * s), int(float(mSize - 1) * s),
                             int(float(mSize - 2) * s)),
                        Color(255, 255, 255, int(mCoverAlpha)));
    }
}

CPairCellManager::CPairCellManager(PairCellHost& host, const std::string& levelFile)
    : mHost(host), mLevelFile(levelFile)
{
    LoadSettings();
    AllocGrid();
}

CPairCellManager::~CPairCellManager()
{
    // The selection only borrows cells. mCells owns each one, and its null slots (holes and
    // removed cells) are skipped harmlessly by delete.
    mSelection.clear();
    for (CPairCell* cell : mCells)
        delete cell;
}

void CPairCellManager::LoadSettings()
{
    // Elements are matched by their section path and value. Each FreeCells Cell adds a hole, and
    // each CellsConfigs Cell adds a pool entry with weight 1 unless prob is given.
    ReadStartElements(
        mLevelFile,
        [this](const XMLElement& element)
        {
            const std::wstring& section = element.mSection;
            const std::wstring& name = element.mValue;
            if (section == L"Root_Element" && name == L"CellManagerSettings")
            {
                ReadInt(element, L"x_cells_count", mCols);
                ReadInt(element, L"y_cells_count", mRows);
                ReadInt(element, L"cell_size", mCellSize);
                ReadInt(element, L"game_arey_x_start", mAreaX);
                ReadInt(element, L"game_arey_y_start", mAreaY);
            }
            else if (section == L"Root_Element/CellManagerSettings/FreeCells" && name == L"Cell")
            {
                int x = 0;
                int y = 0;
                ReadInt(element, L"x", x);
                ReadInt(element, L"y", y);
                mHoles.emplace_back(x, y);
            }
            else if (section == L"Root_Element/CellManagerSettings/CellsConfigs" && name == L"Cell")
            {
                std::string config;
                float prob = 1.0f;
                ReadText(element, L"config", config);
                ReadFloat(element, L"prob", prob);
                mPool.Add(config, prob);
            }
            else if (section == L"Root_Element/CellManagerSettings" && name == L"MaxEquals")
            {
                // Each attribute of MaxEquals is a kind's short name, stored under the
                // data/cells/<name>.xml form, so rak limits data/cells/rak.xml as NextConfig looks
                // it up.
                for (const auto& attribute : element.mAttributes)
                {
                    int limit = 0;
                    ReadInt(element, attribute.first.c_str(), limit);
                    mMaxEquals["data/cells/" + WStringToString(attribute.first) + ".xml"] = limit;
                }
            }
        });
    // An out-of-range size replaces all three values at once rather than clamping each one, and
    // the cell size may not exceed the screen height.
    if (mCols < 1 || mRows < 1 || mCols > kMaxGridSide || mRows > kMaxGridSide || mCellSize < 1 ||
        mCellSize > kScreenHeight)
    {
        ReportFileProblem("Level file", mLevelFile,
                          "the pairs grid is " + std::to_string(mCols) + " x " +
                              std::to_string(mRows) + " of " + std::to_string(mCellSize) +
                              " pixels; using 10 x 10 of 60");
        mCols = 10;
        mRows = 10;
        mCellSize = 60;
    }
    mAreaX = CornerOnScreen(mAreaX, kDefaultCorner, kScreenWidth, "game_arey_x_start", mLevelFile);
    mAreaY = CornerOnScreen(mAreaY, kDefaultCorner, kScreenHeight, "game_arey_y_start", mLevelFile);
    // Without this the pool would have nothing to pick, and FillGrid could not fill a slot.
    if (mPool.GetEntries().empty())
    {
        ReportFileProblem("Level file", mLevelFile,
                          "CellsConfigs names no cell; using rak, yellow and yellow_tang");
        for (const char* kind : kFallbackKinds)
            mPool.Add(kind, 1.0f);
    }
}

PairCellConfig CPairCellManager::LoadCellConfig(const std::string& file) const
{
    PairCellConfig config;
    config.file = file;
    // The oxigen value is read as an int and kept as a float percent. A file lacking these
    // elements leaves the scores and oxygen at zero.
    ReadStartElements(file,
                      [&config](const XMLElement& element)
                      {
                          if (element.mValue == L"Root_Element")
                          {
                              ReadText(element, L"name", config.name);
                              ReadInt(element, L"scores", config.scores);
                          }
                          else if (element.mValue == L"oxigen")
                          {
                              int value = 0;
                              ReadInt(element, L"value", value);
                              config.oxygen = float(value);
                          }
                      });
    return config;
}

PairCellConfig CPairCellManager::GetConfig(const std::string& file)
{
    // Each kind's file is read once and then served from the cache; every caller gets its own
    // copy, which CPairCell keeps as mConfig.
    auto found = mConfigCache.find(file);
    if (found == mConfigCache.end())
        found = mConfigCache.emplace(file, LoadCellConfig(file)).first;
    return found->second;
}

void CPairCellManager::AllocGrid()
{
    // Slots are stored row by row at index col + row * cols, so in a 10-column grid (3, 2) is slot
    // 23. Every slot starts null, which lets FillGrid treat each non-hole slot as free.
    mCells.assign(size_t(mCols) * size_t(mRows), nullptr);
    FillGrid();
}

CPairCell* CPairCellManager::GetCell(int col, int row) const
{
    // An out-of-range slot gives null, so NeighbourHas can look past the grid's edges without
    // checks of its own.
    if (col < 0 || row < 0 || col >= mCols || row >= mRows)
        return nullptr;
    return mCells[size_t(col + row * mCols)];
}

void CPairCellManager::SetCell(int col, int row, CPairCell* cell)
{
    if (col < 0 || row < 0 || col >= mCols || row >= mRows)
        return;
    mCells[size_t(col + row * mCols)] = cell;
}

bool CPairCellManager::IsHole(int col, int row) const
{
    return std::find(mHoles.begin(), mHoles.end(), std::make_pair(col, row)) != mHoles.end();
}

int CPairCellManager::CountConfig(const std::string& file) const
{
    return int(std::count_if(mCells.begin(), mCells.end(),
                             [&file](const CPairCell* cell)
                             { return cell != nullptr && cell->GetConfig().file == file; }));
}

int CPairCellManager::CountCells() const
{
    return int(mCells.size()) - int(std::count(mCells.begin(), mCells.end(), nullptr));
}

std::string CPairCellManager::NextConfig()
{
    std::string path;
    // A kind with a maximum is taken only while it has fewer cells on the grid than that maximum.
    // Each draw recounts over the whole grid.
    for (int draw = 0; draw < kMaxLimitedDraws; ++draw)
    {
        path = mPool.Pick();
        const auto limit = mMaxEquals.find(path);
        if (limit == mMaxEquals.end() || CountConfig(path) < limit->second)
            return path;
    }
    // Every draw hit a kind at its maximum: take the first kind that still has room, or,
    // when the maximums leave none for the free slots, the last draw.
    for (const RandomPoolEntry& entry : mPool.GetEntries())
    {
        const auto limit = mMaxEquals.find(entry.name);
        if (limit == mMaxEquals.end() || CountConfig(entry.name) < limit->second)
            return entry.name;
    }
    return path;
}

bool CPairCellManager::NeighbourHas(int col, int row, const std::string& file) const
{
    // All eight surrounding slots, diagonals included, count as touching.
    for (int c = col - 1; c <= col + 1; ++c)
        for (int r = row - 1; r <= row + 1; ++r)
        {
            if (c == col && r == row)
                continue;
            const CPairCell* cell = GetCell(c, r);
            if (cell != nullptr && cell->GetConfig().file == file)
                return true;
        }
    return false;
}

size_t CPairCellManager::PickEmptySlot(const std::vector<std::pair<int, int>>& free) const
{
    // One chance in ten for each free slot, pass after pass in filling order, so early
    // slots are a little more likely than late ones.
    for (;;)
        for (size_t slot = 0; slot < free.size(); ++slot)
            if (Rand(10u) > 8)
                return slot;
}

// The cell copies the cached config and takes the manager's cell size and area corner as its
// origin.
void CPairCellManager::PlaceCell(int col, int row, const std::string& file)
{
    auto* cell = new CPairCell(mHost, GetConfig(file));
    cell->SetColRow(col, row);
    cell->SetSize(mCellSize);
    cell->SetOrigin(mAreaX, mAreaY);
    SetCell(col, row, cell);
}

void CPairCellManager::FillGrid()
{
    // The free slots in filling order, each taken out as it is filled: the first is the
    // next to fill, and the partners are drawn from the rest.
    std::vector<std::pair<int, int>> free;
    // Slots are listed column by column, each from the bottom row up, skipping holes: in a 2 x 2
    // grid without holes the order is (0,1), (0,0), (1,1), (1,0).
    for (int col = 0; col < mCols; ++col)
        for (int row = mRows - 1; row >= 0; --row)
            if (!IsHole(col, row) && GetCell(col, row) == nullptr)
                free.emplace_back(col, row);
    while (!free.empty())
    {
        const auto [col, row] = free.front();
        free.erase(free.begin());
        std::string path = NextConfig();
        // Up to 99 more draws look for a kind that no neighbour of the slot already has; after
        // that, the last draw is placed anyway.
        for (int draw = 1; draw < kMaxDraws && NeighbourHas(col, row, path); ++draw)
            path = NextConfig();
        PlaceCell(col, row, path);
        // With an odd number of free slots, the last one gets a single cell that has no partner of
        // its own.
        if (free.empty())
            continue;
        size_t partner = PickEmptySlot(free);
        // The partner slot is redrawn up to 99 times while it touches a cell of the chosen kind,
        // including the first cell just placed.
        for (int choice = 1;
             choice < kMaxDraws && NeighbourHas(free[partner].first, free[partner].second, path);
             ++choice)
            partner = PickEmptySlot(free);
        PlaceCell(free[partner].first, free[partner].second, path);
        free.erase(free.begin() + std::ptrdiff_t(partner));
    }
}

CPairCell* CPairCellManager::CellAt(int x, int y) const
{
    // Returns the first cell, column by column, that strictly contains the point.
    for (int col = 0; col < mCols; ++col)
        for (int row = 0; row < mRows; ++row)
        {
            CPairCell* cell = GetCell(col, row);
            if (cell != nullptr && cell->Contains(x, y))
                return cell;
        }
    return nullptr;
}

bool CPairCellManager::IsSelected(const CPairCell* cell) const
{
    return std::find(mSelection.begin(), mSelection.end(), cell) != mSelection.end();
}

void CPairCellManager::ToggleSelection(CPairCell* cell)
{
    // The sound plays on every toggle, whether selecting or deselecting.
    mHost.PlaySound("SOUND_SELECTION", 0);
    const auto found = std::find(mSelection.begin(), mSelection.end(), cell);
    if (found == mSelection.end())
        mSelection.push_back(cell);
    else
        mSelection.erase(found);
}

void CPairCellManager::OnClick(int x, int y, int clickCode)
{
    if (clickCode != 1)
        return;
    CPairCell* clicked = CellAt(x, y);
    if (clicked == nullptr)
        return;
    // This branch handles a click while two cells are already up. A matching pair is resolved at
    // once, even if its faces are still uncovering, and a mismatched pair is dropped; the clicked
    // cell then starts a new selection. Clicking one half of a mismatch keeps it selected, because
    // the cleared selection no longer holds it.
    if (mSelection.size() >= mGroupSize)
    {
        // The clicked cell may be one of the pair the resolution removes; look it up
        // again by its slot instead of keeping a pointer that may be gone.
        const int col = clicked->GetCol();
        const int row = clicked->GetRow();
        ResolveSelection(false);
        mSelection.clear();
        clicked = GetCell(col, row);
        if (clicked == nullptr)
            return;
    }
    ToggleSelection(clicked);
}

void CPairCellManager::Update()
{
    // Every cell fades toward its state before resolving is tried, so a removal waits for the face
    // to show.
    for (CPairCell* cell : mCells)
        if (cell != nullptr)
            cell->UpdateCover(IsSelected(cell));
    ResolveSelection(true);
}

void CPairCellManager::ResolveSelection(bool waitForCovers)
{
    if (mSelection.size() != mGroupSize)
        return;
    // Only the cells after the first are checked for being fully uncovered; in a pair, that is the
    // later-selected cell.
    if (waitForCovers && std::any_of(std::next(mSelection.begin()), mSelection.end(),
                                     [](const CPairCell* cell) { return !cell->IsUncovered(); }))
        return;
    // Matching compares kind names, not files, so two files sharing a name also pair up.
    for (size_t i = 1; i < mSelection.size(); ++i)
        if (mSelection[i]->GetConfig().name != mSelection[i - 1]->GetConfig().name)
            return;
    // A copy is walked because RemoveCell erases from mSelection. Each cell is credited to the
    // host before it is deleted.
    const std::vector<CPairCell*> group = mSelection;
    for (CPairCell* cell : group)
    {
        mHost.OnPairCollected(*cell);
        RemoveCell(cell);
    }
    mSelection.clear();
}

void CPairCellManager::RemoveCell(CPairCell* cell)
{
    mSelection.erase(std::remove(mSelection.begin(), mSelection.end(), cell), mSelection.end());
    // Setting the slot to null takes the cell out of drawing, clicking and counting.
    std::replace(mCells.begin(), mCells.end(), cell, static_cast<CPairCell*>(nullptr));
    delete cell;
}

bool CPairCellManager::NoPairsLeft() const
{
    // A kind counts only while it has two or more cells left, and an empty grid also gives true.
    // Each cell recounts its kind over the whole grid.
    return std::none_of(mCells.begin(), mCells.end(),
                        [this](const CPairCell* cell)
                        { return cell != nullptr && CountConfig(cell->GetConfig().file) >= 2; });
}

void CPairCellManager::Draw(Graphics* g) const
{
    // The slide offset is taken once, for the area corner, and moves every cell by the same
    // amount.
    const Point offset = mHost.GetSlideOffset(mAreaX, mAreaY);
    for (int col = 0; col < mCols; ++col)
        for (int row = 0; row < mRows; ++row)
            if (const CPairCell* cell = GetCell(col, row))
                cell->Draw(g, offset);
}

} // namespace Dudi
