// The picture pieces of a puzzle level. A click picks a piece up where its picture is
// not transparent, the mouse carries it, the next click drops it; a piece dropped
// closer to its place than the puzzle's deviation jumps there and stays for good.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class Graphics;
class Image;

// What the pieces ask of the board they lie on.
class PuzzleHost
{
public:
    virtual ~PuzzleHost() = default;
    // A picture through the game's image cache; null when it cannot be read.
    virtual Image* GetImage(const std::string& path) = 0;
    virtual void PlaySound(const std::string& id, float cooldown) = 0;
    // Screen pixels per logical unit.
    virtual float GetUIScale() = 0;
};

class CPuzzlePiece
{
public:
    CPuzzlePiece(Image* image, float x, float y, float rightX, float rightY);

    void SetDeviation(int pixels) { mDeviation = pixels; }
    bool IsPlaced() const { return mPlaced; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    Image* GetImage() const { return mImage; }
    void MoveBy(int dx, int dy);
    // Places the piece when it lies nearer to its place than the deviation.
    void TrySnap();
    // Edges of the picture included, transparent pixels excluded.
    bool HitTest(float px, float py) const;
    void Draw(Graphics* g, float scale) const;

private:
    void BuildMask();

    float mRightX;
    float mRightY;
    Image* mImage;
    float mX;
    float mY;
    bool mPlaced = false;
    // One byte per pixel, 1 where the picture is not fully transparent.
    std::vector<uint8_t> mMask;
    int mDeviation = 6;
};

class CPuzzle
{
public:
    CPuzzle(PuzzleHost& host, const std::string& levelFile);

    // Any mouse button: drops the held piece, else takes the topmost loose piece hit.
    void Click(int x, int y, int clickCode);
    void Drag(int x, int y);
    // Drops the held piece where it is, snapping it when it is near its place.
    void Release();
    void Hold(CPuzzlePiece* piece, int x, int y);
    bool AllPlaced() const;
    void Update() {}
    void Draw(Graphics* g) const;

    const CPuzzlePiece* GetHeld() const { return mHeld; }
    // In drawing order among the loose pieces: the last is on top.
    const std::vector<std::unique_ptr<CPuzzlePiece>>& GetPieces() const { return mPieces; }
    int GetDeviation() const { return mDeviation; }

private:
    void LoadConfig();

    PuzzleHost& mHost;
    std::vector<std::unique_ptr<CPuzzlePiece>> mPieces;
    std::string mLevelFile;
    CPuzzlePiece* mHeld = nullptr;
    int mLastX = 0;
    int mLastY = 0;
    int mDeviation = 6;
};

} // namespace Dudi
