// The grid of the pairs board: face-down cells laid out in pairs of one kind, drawn at
// random by weight so that two equal cells seldom touch. A click turns a cell over; two
// face-up cells of one kind leave the grid together and are credited to the board,
// two of different kinds stay up until the next click. Nothing refills the grid.
#pragma once

#include "game/rules/CRandomPool.h"

#include "core/Point.h"
#include "core/Rect.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Dudi
{

class Graphics;
class Image;
class CPairCell;

// One kind of pairs cell as its file under "data/cells/" gives it.
struct PairCellConfig
{
    // Identity of the kind for counting, filling and the end of the level.
    std::string file;
    // Two cells match when their names are equal; also names the face picture.
    std::string name;
    int scores = 0;
    // Percent of the board's maximum oxygen credited when the cell is removed.
    float oxygen = 0;
};

// What the grid asks of the board it lies on.
class PairCellHost
{
public:
    virtual ~PairCellHost() = default;
    // Null when the resource is missing.
    virtual Image* GetResourceImage(const std::string& id) = 0;
    virtual void PlaySound(const std::string& id, float cooldown) = 0;
    // Called for each cell of a removed pair, before the cell is deleted.
    virtual void OnPairCollected(const CPairCell& cell) = 0;
    // The board's update count, which paces animated faces.
    virtual int GetUpdateCount() = 0;
    // How far the board has slid the point (x, y) away.
    virtual Point GetSlideOffset(int x, int y) = 0;
    // Screen pixels per logical unit.
    virtual float GetUIScale() = 0;
};

class CPairCell
{
public:
    CPairCell(PairCellHost& host, const PairCellConfig& config);

    void SetColRow(int col, int row);
    void SetSize(int size);
    void SetOrigin(int x, int y);

    int GetCol() const { return mCol; }
    int GetRow() const { return mRow; }
    int GetSize() const { return mSize; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    const PairCellConfig& GetConfig() const { return mConfig; }
    Image* GetFaceImage() const { return mFaceImage; }
    float GetCenterX() const { return mX + float(mSize / 2); }
    float GetCenterY() const { return mY + float(mSize / 2); }
    // Strictly inside: a point on the border between two cells belongs to neither.
    bool Contains(int x, int y) const;
    float GetCoverAlpha() const { return mCoverAlpha; }
    bool IsUncovered() const { return mCoverAlpha == 0; }
    // A selected cell uncovers by 6 per update, any other covers again by 15.
    void UpdateCover(bool selected);
    // The source rectangle of the face's current cel.
    Rect GetFrameRect() const;
    void Draw(Graphics* g, const Point& offset) const;

private:
    void UpdatePosition();

    PairCellHost& mHost;
    int mCol = 0;
    int mRow = 0;
    float mOriginX = 0;
    float mOriginY = 0;
    int mSize = 60;
    float mX = 0;
    float mY = 0;
    float mCoverAlpha = 255;
    PairCellConfig mConfig;
    Image* mFaceImage = nullptr;
    Image* mBackImage = nullptr;
};

class CPairCellManager
{
public:
    CPairCellManager(PairCellHost& host, const std::string& levelFile);
    ~CPairCellManager();
    CPairCellManager(const CPairCellManager&) = delete;
    CPairCellManager& operator=(const CPairCellManager&) = delete;

    int GetCols() const { return mCols; }
    int GetRows() const { return mRows; }
    int GetCellSize() const { return mCellSize; }
    int GetAreaX() const { return mAreaX; }
    int GetAreaY() const { return mAreaY; }

    CPairCell* GetCell(int col, int row) const;
    bool IsHole(int col, int row) const;
    CPairCell* CellAt(int x, int y) const;
    // Click codes: 1 a single left click; anything else is ignored.
    void OnClick(int x, int y, int clickCode);
    void Update();
    // No cell file has two or more cells left on the grid.
    bool NoPairsLeft() const;
    int CountConfig(const std::string& file) const;
    int CountCells() const;
    const std::vector<CPairCell*>& GetSelection() const { return mSelection; }
    bool IsSelected(const CPairCell* cell) const;
    void Draw(Graphics* g) const;
    PairCellConfig GetConfig(const std::string& file);

private:
    void LoadSettings();
    PairCellConfig LoadCellConfig(const std::string& file) const;
    void AllocGrid();
    void FillGrid();
    std::string NextConfig();
    bool NeighbourHas(int col, int row, const std::string& file) const;
    // A slot of the free ones, as the index into them.
    size_t PickEmptySlot(const std::vector<std::pair<int, int>>& free) const;
    void PlaceCell(int col, int row, const std::string& file);
    void SetCell(int col, int row, CPairCell* cell);
    void ToggleSelection(CPairCell* cell);
    void ResolveSelection(bool waitForCovers);
    // Takes the cell off the grid and out of the selection, then deletes it.
    void RemoveCell(CPairCell* cell);

    PairCellHost& mHost;
    std::string mLevelFile;
    std::vector<CPairCell*> mCells;
    CRandomPool mPool;
    std::vector<std::pair<int, int>> mHoles;
    std::map<std::string, PairCellConfig> mConfigCache;
    int mCols = 10;
    int mRows = 10;
    int mAreaY = 100;
    int mAreaX = 100;
    int mCellSize = 60;
    size_t mGroupSize = 2;
    std::vector<CPairCell*> mSelection;
    std::map<std::string, int> mMaxEquals;
};

} // namespace Dudi
