/*
 * Loads a level's jigsaw pieces and lets the player move them into place. Each piece has a
 * picture, a starting point and its right point. A click grabs the topmost loose piece whose mask
 * is set under the pointer, drags move it by the pointer's travel, and the next click drops it,
 * snapping it home when it lies within the level's deviation. Placed pieces draw first, then loose
 * ones in list order, then the held one; a drop moves the piece to the end of the list so it lies
 * above the other loose pieces.
 */
#include "game/boards/CPuzzle.h"

#include "game/base/CXmlNode.h"
#include "game/base/TextPieces.h"
#include "game/boards/TintedImage.h"
#include "game/effects/PixelHelpers.h"
#include "game/rules/ConfigFile.h"

#include "core/StringHelpers.h"
#include "graphics/Color.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>

namespace Dudi
{

namespace
{

// Far beyond any screen, yet small enough that a piece's drawing and dragging arithmetic
// on it stays inside an int.
constexpr int kFarthestPiece = 1000000;

// "x y" as two integers; anything but exactly two pieces leaves (0, 0). Whether the point
// lies within reach of the screen's arithmetic.
bool ReadPiecePoint(const CXmlNode& node, const char* name, float& x, float& y)
{
    x = 0;
    y = 0;
    const CXmlAttribute* attribute = node.FindAttribute(name);
    if (attribute == nullptr)
        return true;
    const std::vector<std::string> parts = SplitBySpaces(attribute->mValue);
    if (parts.size() != 2)
        return true;
    const int readX = LeadingInt(StringToWString(parts[0]));
    const int readY = LeadingInt(StringToWString(parts[1]));
    if (readX < -kFarthestPiece || readX > kFarthestPiece || readY < -kFarthestPiece ||
        readY > kFarthestPiece)
        return false;
    x = float(readX);
    y = float(readY);
    return true;
}

} // namespace

CPuzzlePiece::CPuzzlePiece(Image* image, float x, float y, float rightX, float rightY)
    : mRightX(rightX), mRightY(rightY), mImage(image), mX(x), mY(y)
{
    BuildMask();
}

void CPuzzlePiece::BuildMask()
{
    const int width = mImage->GetWidth();
    const int height = mImage->GetHeight();
    // Every pixel starts hittable, so a picture that is not a MemoryImage is hit anywhere in its
    // rectangle. Otherwise a pixel is hittable where GetImagePixel succeeds, stored at index i + j
    // * width.
    mMask.assign(size_t(width) * size_t(height), 1);
    auto* pixels = dynamic_cast<MemoryImage*>(mImage);
    if (pixels == nullptr)
        return;
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
        {
            uint32_t argb = 0;
            mMask[size_t(i + j * width)] = GetImagePixel(pixels, i, j, &argb) ? 1 : 0;
        }
}

void CPuzzlePiece::MoveBy(int dx, int dy)
{
    mX += float(dx);
    mY += float(dy);
}

void CPuzzlePiece::TrySnap()
{
    const float dx = mRightX - mX;
    const float dy = mRightY - mY;
    // A piece snaps only when its distance is strictly below the deviation. With a deviation of
    // 20, an offset of (12, 16) is exactly 20 and stays loose, while (12, 15), about 19.2, snaps.
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (float(mDeviation) > distance)
    {
        mPlaced = true;
        mX = mRightX;
        mY = mRightY;
    }
}

bool CPuzzlePiece::HitTest(float px, float py) const
{
    const int width = mImage->GetWidth();
    const int height = mImage->GetHeight();
    // The bounds include the far edges, so px equal to mX plus the width passes here; the next
    // check turns it away before it can index past the mask.
    if (px < mX || px > mX + float(width) || py < mY || py > mY + float(height))
        return false;
    const int ix = int(px - mX);
    const int iy = int(py - mY);
    if (ix >= width || iy >= height)
        return false;
    return mMask[size_t(ix + iy * width)] == 1;
}

void CPuzzlePiece::Draw(Graphics* g, float scale) const
{
    const Rect dest(int(mX * scale), int(mY * scale), int(float(mImage->GetWidth()) * scale),
                    int(float(mImage->GetHeight()) * scale));
    const Rect whole(0, 0, mImage->GetWidth(), mImage->GetHeight());
    // Loose pieces are dimmed with a grey tint, while placed pieces draw in their own colours.
    if (mPlaced)
        g->DrawImageStretched(mImage, dest.mX, dest.mY, dest.mWidth, dest.mHeight);
    else
        DrawImageTinted(g, mImage, whole, dest, Color(150, 150, 150, 255));
}

CPuzzle::CPuzzle(PuzzleHost& host, const std::string& levelFile)
    : mHost(host), mLevelFile(levelFile)
{
    LoadConfig();
}

void CPuzzle::LoadConfig()
{
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(mLevelFile);
    const CXmlNode* config = root ? root->FindChild("PuzzleConfig") : nullptr;
    if (config == nullptr)
        return;
    // The deviation is read before the pieces because each piece takes its own copy when it is
    // created.
    if (const CXmlAttribute* deviation = config->FindAttribute("deviation"))
        mDeviation = LeadingInt(StringToWString(deviation->mValue));
    Image* image = nullptr;
    for (unsigned i = 0; i < config->GetChildCount(); ++i)
    {
        const CXmlNode& node = *config->GetChild(int(i));
        // A node without an image attribute reuses the last picture read. After a failed read,
        // every node up to the next picture is skipped.
        if (const CXmlAttribute* path = node.FindAttribute("image"))
        {
            image = mHost.GetImage(path->mValue);
            if (image == nullptr)
                ReportFileProblem("Level file", mLevelFile,
                                  "the piece picture " + path->mValue + " cannot be read");
        }
        // A piece without a picture could never be seen, taken or placed.
        if (image == nullptr)
            continue;
        float x = 0;
        float y = 0;
        float rightX = 0;
        float rightY = 0;
        if (!ReadPiecePoint(node, "pos", x, y) ||
            !ReadPiecePoint(node, "right_pos", rightX, rightY))
        {
            ReportFileProblem("Level file", mLevelFile,
                              "a piece's place lies out of reach and is left out");
            continue;
        }
        auto piece = std::make_unique<CPuzzlePiece>(image, x, y, rightX, rightY);
        piece->SetDeviation(mDeviation);
        mPieces.push_back(std::move(piece));
    }
}

void CPuzzle::Click(int x, int y, int /*clickCode*/)
{
    mHost.PlaySound("SOUND_SELECTION", 0);
    // While a piece is held, any click only drops it; taking another piece needs a further click.
    if (mHeld != nullptr)
    {
        Release();
        return;
    }
    // Searching from the back finds the piece drawn last, which is the topmost loose one.
    for (auto it = mPieces.rbegin(); it != mPieces.rend(); ++it)
    {
        CPuzzlePiece* piece = it->get();
        if (!piece->IsPlaced() && piece->HitTest(float(x), float(y)))
        {
            Hold(piece, x, y);
            return;
        }
    }
}

void CPuzzle::Hold(CPuzzlePiece* piece, int x, int y)
{
    if (mHeld != nullptr)
        Release();
    mHeld = piece;
    mLastX = x;
    mLastY = y;
}

void CPuzzle::Drag(int x, int y)
{
    if (mHeld == nullptr)
        return;
    // The piece moves by the pointer's travel since the last point, so the spot where it was
    // grabbed stays under the pointer.
    mHeld->MoveBy(x - mLastX, y - mLastY);
    mLastX = x;
    mLastY = y;
}

void CPuzzle::Release()
{
    if (mHeld == nullptr)
        return;
    mHeld->TrySnap();
    // The dropped piece goes on top of the loose ones.
    const auto found = std::find_if(mPieces.begin(), mPieces.end(),
                                    [this](const auto& piece) { return piece.get() == mHeld; });
    std::rotate(found, std::next(found), mPieces.end());
    mHeld = nullptr;
}

bool CPuzzle::AllPlaced() const
{
    // An empty puzzle counts as fully placed.
    return mHeld == nullptr && std::all_of(mPieces.begin(), mPieces.end(),
                                           [](const auto& piece) { return piece->IsPlaced(); });
}

void CPuzzle::Draw(Graphics* g) const
{
    const float s = mHost.GetUIScale();
    for (const auto& piece : mPieces)
        if (piece->IsPlaced())
            piece->Draw(g, s);
    for (const auto& piece : mPieces)
        if (!piece->IsPlaced() && piece.get() != mHeld)
            piece->Draw(g, s);
    if (mHeld != nullptr)
        mHeld->Draw(g, s);
}

} // namespace Dudi
