/*
 * Paints the match grid in passes so that later layers cover earlier ones: all cells, then every
 * selection frame, then the dying cells, the empty-cell holes and, once idle time exceeds 5, the
 * hint arrows. Animated pictures pick their cel from the host's update count, offset by each
 * cell's start frame, and are scaled from cel size to cell size through a transform; single
 * pictures are stretched or transformed whole. The only state kept between calls is the arrows'
 * bob, which advances once per hint draw.
 */
#include "game/boards/CellGridPainter.h"
#include "game/boards/DrawHelpers.h"

#include "game/base/FloatHelpers.h"
#include "game/rules/BoardHost.h"
#include "game/rules/CCell.h"
#include "game/rules/CCellManager.h"

#include "graphics/AnimInfo.h"
#include "graphics/DrawMode.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Transform.h"

#include <cmath>

namespace Dudi
{

namespace
{

int CelCount(const Image* image)
{
    return image != nullptr ? image->mNumCols * image->mNumRows : 0;
}

// Pictures without animation information change cel every update.
int FrameDelay(const Image& image)
{
    if (image.mAnimInfo && image.mAnimInfo->mFrameDelay > 0)
        return image.mAnimInfo->mFrameDelay;
    return 1;
}

// The cel an animated picture shows after the given updates, counted on from the
// cell's own start frame; updatesPerCel need not be whole.
Rect CelAt(const Image& image, float updatesPerCel, int updates, int startFrame)
{
    // With 8 cels in 4 columns, 100 updates at 4 per cel and start frame 3 give (25 + 3) % 8 = 4,
    // the first cel of the second row.
    const int cel = (int(float(updates) / updatesPerCel) + startFrame) % CelCount(&image);
    const int width = image.GetCelWidth();
    const int height = image.GetCelHeight();
    return Rect(cel % image.mNumCols * width, cel / image.mNumCols * height, width, height);
}

// An overlay drawn over the whole cell: animated through a transform, or stretched.
void DrawOverlayImage(Graphics* g, Image* image, int updates, int startFrame, float s, int size,
                      float x, float y)
{
    if (image == nullptr)
        return;
    // An animated overlay is scaled from its cel to the cell and drawn about the cell's centre; a
    // single picture is stretched over the cell's top-left square.
    if (CelCount(image) > 1)
    {
        const Rect cel = CelAt(*image, float(FrameDelay(*image)), updates, startFrame);
        const Transform transform = ScaleTransform(s * float(size) / float(cel.mWidth),
                                                   s * float(size) / float(cel.mHeight));
        g->DrawImagePartTransform(image, transform, cel, (float(size / 2) + x) * s,
                                  (float(size / 2) + y) * s);
    }
    else
    {
        DrawStretched(g, image, int(x * s), int(y * s), int(float(size) * s), int(float(size) * s));
    }
}

// The cell's own picture: a timed coin turns faster as its six seconds run out.
Rect CellCel(const CCell& cell, const Image& image, int updates)
{
    float updatesPerCel = float(FrameDelay(image));
    if (cell.GetConfig().timed)
    {
        // Each unit of age cuts the delay by 2/15: a 5-update delay becomes 3 at age 3 and 1 at
        // age 6; from age 7.5 the product is no longer positive, so 1 is used.
        updatesPerCel *= 1 - cell.GetAge() * 0.13333334f;
        if (updatesPerCel <= 0)
            updatesPerCel = 1;
    }
    Rect cel = CelAt(image, updatesPerCel, updates, cell.GetStartFrame());
    if (cell.IsMirrored())
        cel.mX = (image.mNumCols - 1) * cel.mWidth - cel.mX;
    return cel;
}

void SetFadeColour(Graphics* g, int alpha)
{
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
}

} // namespace

void CellGridPainter::Draw(Graphics* g, const CCellManager& cells, BoardHost& host,
                           const Point& offset)
{
    const CellManagerSettings& settings = cells.GetSettings();
    for (int col = 0; col < settings.cols; ++col)
    {
        for (int row = 0; row < settings.rows; ++row)
        {
            if (const CCell* cell = cells.GetCell(col, row))
                DrawCell(g, *cell, host, offset);
        }
    }
    // Selections are drawn in their own pass, so no neighbouring cell covers a frame.
    for (int col = 0; col < settings.cols; ++col)
    {
        for (int row = 0; row < settings.rows; ++row)
        {
            if (const CCell* cell = cells.GetCell(col, row))
                DrawSelection(g, *cell, host, offset);
        }
    }
    for (const std::unique_ptr<CCell>& cell : cells.GetDyingCells())
        DrawCell(g, *cell, host, offset);
    DrawHoles(g, cells, host, offset);
    if (cells.GetIdleTime() > 5)
        DrawHintArrows(g, cells, host, offset);
}

void CellGridPainter::DrawCell(Graphics* g, const CCell& cell, BoardHost& host,
                               const Point& offset) const
{
    const float s = host.GetUIScale();
    const int size = cell.GetSize();
    const Vector2 wiggle = cell.GetWiggleOffset();
    Vector2 p = cell.GetPosition() + wiggle + Vector2(float(offset.mX), float(offset.mY));
    // A cell still waiting to be born is moved to (1024, 768), the far corner of the 1024 by 768
    // layout.
    if (cell.GetBirthDelay() > 0)
        p = Vector2(1024, 768);
    const bool wiggling = std::hypot(wiggle.x, wiggle.y) > 0.001f;
    const float centreX = (float(size / 2) + p.x) * s;
    const float centreY = (float(size / 2) + p.y) * s;
    // A negative fade alpha means no fade; zero or more colours the cel, and both overlays below,
    // with that alpha.
    const int fadeAlpha = cell.GetFadeAlpha();
    const int updates = host.GetUpdateCount();
    if (Image* image = cell.GetImage())
    {
        if (CelCount(image) > 1)
        {
            const Rect cel = CellCel(cell, *image, updates);
            const Transform transform = ScaleTransform(s * float(size) / float(cel.mWidth),
                                                       s * float(size) / float(cel.mHeight));
            if (fadeAlpha >= 0)
                SetFadeColour(g, fadeAlpha);
            if (wiggling)
                g->DrawImagePartTransformF(image, transform, cel, centreX, centreY);
            else
                g->DrawImagePartTransform(image, transform, cel, centreX, centreY);
            g->SetColorizeImages(false);
        }
        else
        {
            // A single picture is never faded.
            const Transform transform = ScaleTransform(s * float(size) / float(image->mWidth),
                                                       s * float(size) / float(image->mHeight));
            if (wiggling)
                g->DrawImageTransformF(image, transform, centreX, centreY);
            else
                g->DrawImageTransform(image, transform, centreX, centreY);
        }
    }
    const CellConfig& config = cell.GetConfig();
    const int start = cell.GetStartFrame();
    // The fade colour is set once for both overlays and is reset only if it was set.
    if (fadeAlpha >= 0 && (config.locked || config.birthCoins != 0))
        SetFadeColour(g, fadeAlpha);
    if (config.locked)
        DrawOverlayImage(g, host.GetResourceImage("IMAGE_CELL_LOCK"), updates, start, s, size, p.x,
                         p.y);
    if (config.birthCoins != 0)
        DrawOverlayImage(g, host.GetResourceImage("IMAGE_CELL_SVITOC"), updates, start, s, size,
                         p.x, p.y);
    if (fadeAlpha >= 0)
        g->SetColorizeImages(false);
}

void CellGridPainter::DrawSelection(Graphics* g, const CCell& cell, BoardHost& host,
                                    const Point& offset) const
{
    const float alpha = cell.GetSelectionAlpha();
    if (alpha <= 0)
        return;
    Image* first = host.GetResourceImage("IMAGE_CELL_SELECTION");
    if (first == nullptr)
        return;
    const float s = host.GetUIScale();
    const int size = cell.GetSize();
    const Vector2 position = cell.GetPosition();
    const float x = (float(size / 2) + float(offset.mX) + position.x) * s;
    const float y = (float(offset.mY) + position.y + float(size / 2)) * s;
    const int updates = host.GetUpdateCount();
    // An animated selection picture shows only its cel, without the alpha, the additive mode or
    // the second frame.
    if (CelCount(first) > 1)
    {
        const Rect cel = CelAt(*first, float(FrameDelay(*first)), updates, cell.GetStartFrame());
        const Transform transform = ScaleTransform(s * float(size) / float(cel.mWidth),
                                                   s * float(size) / float(cel.mHeight));
        g->DrawImagePartTransform(first, transform, cel, x, y);
        return;
    }
    // The two frames turn against each other at one radian a second.
    const float spin = cell.GetSpin();
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, int(Clamp(alpha, 0, 255))));
    g->SetDrawMode(DRAWMODE_ADDITIVE);
    Transform forward;
    forward.RotateRad(spin);
    forward.Scale(s, s);
    g->DrawImageTransform(first, forward, x, y);
    if (Image* second = host.GetResourceImage("IMAGE_CELL_SELECTION_2"))
    {
        // Scaling before rotating here, and rotating before scaling above, give the same result
        // because the scale is uniform.
        Transform backward;
        backward.Scale(s, s);
        backward.RotateRad(-spin);
        g->DrawImageTransform(second, backward, x, y);
    }
    g->SetDrawMode(DRAWMODE_NORMAL);
    g->SetColorizeImages(false);
}

void CellGridPainter::DrawHoles(Graphics* g, const CCellManager& cells, BoardHost& host,
                                const Point& offset) const
{
    Image* image = host.GetResourceImage("IMAGE_CELL_EMPTY");
    if (image == nullptr)
        return;
    const float s = host.GetUIScale();
    const CellManagerSettings& settings = cells.GetSettings();
    for (const CellPlacement& hole : settings.freeCells)
    {
        // Holes past the first column start one unit right and are one narrower, leaving a gap
        // line: with a cell size of 64, column 0 is 63 wide at its cell's left edge, and column 1
        // is 62 wide starting 65 units in.
        int x = settings.areaX + hole.x * settings.cellSize + offset.mX;
        const int y = settings.areaY + hole.y * settings.cellSize + offset.mY;
        int width = settings.cellSize - 1;
        if (hole.x > 0)
        {
            ++x;
            --width;
        }
        DrawStretched(g, image, int(float(x) * s), int(float(y) * s), int(float(width) * s),
                      int(float(settings.cellSize - 1) * s));
    }
}

void CellGridPainter::DrawHintArrows(Graphics* g, const CCellManager& cells, BoardHost& host,
                                     const Point& offset)
{
    const CellPair& oxygen = cells.GetHintOxygen();
    // The oxygen hint is used when both of its cells are set; otherwise any hint pair is used.
    const CellPair& pair =
        oxygen.first != nullptr && oxygen.second != nullptr ? oxygen : cells.GetHintAny();
    Image* image = host.GetResourceImage("IMAGE_HELPER");
    if (pair.first == nullptr || pair.second == nullptr || image == nullptr)
        return;
    const float s = host.GetUIScale();
    const Vector2 first = pair.first->GetCenter();
    // half reaches from the first cell's centre to the midpoint, and perpendicular is 12 units
    // across that line, so the arrows sit on either side of the midpoint.
    const Vector2 half = (pair.second->GetCenter() - first) * 0.5f;
    const Vector2 perpendicular = NormalizeVector2(Vector2(-half.y, half.x)) * 12;
    Transform arrow;
    // A vertical gap over 5 units means the pair is stacked, so the arrows turn 90 degrees; the
    // second arrow turns a further 180 to face the first.
    if (std::fabs(half.y) > 5)
        arrow.RotateDeg(90);
    arrow.Scale(s, s);
    Transform opposite = arrow;
    opposite.RotateDeg(180);
    // The bob moves 0.2 with each call of this method and turns back once it passes 5 or -5, so it
    // swings a little beyond those bounds.
    mArrowBob += mArrowBobDirection * 0.2f;
    if (mArrowBob > 5)
        mArrowBobDirection = -1;
    else if (mArrowBob < -5)
        mArrowBobDirection = 1;
    // The two arrows slide along the line in opposite directions by the bob.
    const Vector2 along = NormalizeVector2(half) * mArrowBob;
    const Vector2 shift(float(offset.mX), float(offset.mY));
    const Vector2 at1 = (first + half + perpendicular - along + shift) * s;
    const Vector2 at2 = (first + half - perpendicular + along + shift) * s;
    g->DrawImageTransformF(image, arrow, at1.x, at1.y);
    g->DrawImageTransformF(image, opposite, at2.x, at2.y);
}

} // namespace Dudi
