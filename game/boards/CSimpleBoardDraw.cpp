// The match board's drawing: background and effects from the board base, the grid,
// the player's gauge, score and goal panel, the timer and tool strip, the opponent's
// HUD in a competition, and the found object zooming in.
#include "game/boards/CSimpleBoard.h"
#include "game/boards/DrawHelpers.h"

#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/comics/CComicsPages.h"
#include "game/comics/CComicsPlayer.h"
#include "game/profiles/CUser.h"
#include "game/profiles/CUserManager.h"
#include "game/rules/CCellManager.h"

#include "core/StringHelpers.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "widgets/ButtonWidget.h"

#include <cstdio>

namespace Dudi
{

namespace
{

const Color kHudColor(234, 226, 15);

// Formats into a 64-wide buffer, so longer text is cut off. Formats with a single %d ignore the
// second number.
std::wstring Format(const wchar_t* format, int first, int second)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, first, second);
    return text;
}

// Turns a kind into its icon's resource id in upper case. Example: "shell" becomes
// "IMAGE_CELL_SHELL_ICON".
std::string IconId(const std::string& kind)
{
    std::string id = "IMAGE_CELL_" + kind + "_ICON";
    for (char& c : id)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

} // namespace

void CSimpleBoard::Draw(Graphics* g)
{
    DeferOverlay(0);
    PrewarmOnFirstDraw(g);
    // Intro pages cover the whole screen, so nothing of the board is drawn under them.
    if (mPages)
    {
        mPages->Draw(g);
        return;
    }
    // While a comic plays, only it, the hand-drawn buttons and the win caption are drawn.
    if (mComic)
    {
        mComic->Draw(g);
        DrawStripAndCaption(g);
        return;
    }
    const float s = gUIScale;
    CBaseBoard::Draw(g);
    DrawEffects(g);
    const CellManagerSettings& settings = mCells->GetSettings();
    // The grid is drawn at the board's slide offset for the manager's area corner, so it leaves
    // the screen together with the HUD.
    mPainter.Draw(g, *mCells, *this, GetSlideOffset(settings.areaX, settings.areaY));
    // The gauge's on/off state is the low-oxygen blink kept by UpdateOxygen.
    if (mOxygen > 0 && mGaugeShown)
        DrawGauge(g, mOxygen, 36 - mSlideOffset, true);
    DrawHud(g);
    g->SetColor(kHudColor);
    DrawPlayerGoals(g);
    DrawToolPanel(g);
    // Mirrors UpdateToolButtons, so that buttons hidden there stay hidden even if something showed
    // them in between.
    if (mPlayerShootSwaps < 1)
    {
        for (const std::unique_ptr<ButtonWidget>& button : mToolButtons)
        {
            if (button)
            {
                button->SetVisible(false);
                button->SetDisabled(true);
            }
        }
    }
    if (mCells->HasAi())
        DrawOpponentHud(g);
    // The found object grows and fades in from the middle of the screen as mFoundTimer rises.
    // Example: at 0.3 it is drawn at alpha 76 and scale 0.4. From about 1 it is fully opaque, and
    // from 2.1 on it reaches full size.
    if (mState == MatchBoardState::FoundObject && mFoundImage != nullptr)
    {
        const float a = Clamp(mFoundTimer * 255, 0, 255);
        const float f = Clamp(mFoundTimer / 3 + 0.3f, 0, 1);
        const float w = float(mFoundImage->mWidth);
        const float h = float(mFoundImage->mHeight);
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, int(a)));
        DrawStretched(g, mFoundImage, int((512 - w * f / 2) * s), int((200 - h * f / 2) * s),
                      int(w * f * s), int(h * f * s));
        g->SetColorizeImages(false);
    }
    DrawStripAndCaption(g);
}

void CSimpleBoard::DrawStripAndCaption(Graphics* g)
{
    // The real picture button only shows on a board at rest that is outside a comic; while it
    // slides or shows the picture, the buttons are painted by DrawToolStrip instead.
    if (mSlideOffset == 0 && mState != MatchBoardState::PictureView)
    {
        if (mPictureButton && !mComic)
            mPictureButton->SetVisible(true);
    }
    else
    {
        if (mPictureButton)
            mPictureButton->SetVisible(false);
        DrawToolStrip(g);
    }
    if (mWinCaption)
        mWinCaption->Draw(g);
}

void CSimpleBoard::DrawGauge(Graphics* g, float oxygen, float x, bool bubbles)
{
    Image* gauge = mContext.GetImage("images/hud/oxygen");
    if (gauge == nullptr)
        return;
    const float s = gUIScale;
    // The gauge is cut rather than squeezed. Example: a 200 px picture at 50 of 100 oxygen shows
    // its left 100 px.
    const int filled = int(float(gauge->mWidth) * oxygen / float(mMaxOxygen));
    const Rect dest(int(x * s), int(484 * s), int(float(filled) * s),
                    int(float(gauge->mHeight) * s));
    DrawPartStretched(g, gauge, dest, Rect(0, 0, filled, gauge->mHeight));
    if (bubbles)
        DrawOxygenBubbles(g, dest.mX, dest.mY, dest);
}

void CSimpleBoard::DrawHud(Graphics* g)
{
    const float s = gUIScale;
    const float offset = mSlideOffset;
    // Before the numbers, so that a wide number lies over its label's plate, not under it.
    DrawHudPlates(g);
    g->SetFont(mHudFont);
    g->SetColor(kHudColor);
    // Oxygen and score are centred on the column at x 150, which moves with the slide.
    const int centre = int((150 - offset) * s);
    const std::wstring oxygen = Format(L"%d/%d", int(mOxygen), mMaxOxygen);
    const int oxygenWidth = mHudFont != nullptr ? mHudFont->StringWidth(oxygen) : 0;
    g->DrawString(oxygen, centre - oxygenWidth / 2, int(465 * s));
    const std::wstring score = Format(L"%d", GetHudScore(), 0);
    const int scoreWidth = mHudFont != nullptr ? mHudFont->StringWidth(score) : 0;
    g->DrawString(score, centre - scoreWidth / 2, int(422 * s));
    DrawHudLabels(g);
}

void CSimpleBoard::DrawPlayerGoals(Graphics* g)
{
    DrawGoalPanel(g, mPlayerGoals, mPlayerCollected, false);
}

void CSimpleBoard::DrawGoalPanel(Graphics* g, const CollectGoals& goals,
                                 const CollectGoals& collected, bool opponent)
{
    const float s = gUIScale;
    const float offset = mSlideOffset;
    int index = 0;
    for (const auto& goal : goals)
    {
        const Vector2 position = GoalIconPosition(index++);
        // The opponent's panel is the player's layout moved 813 px right, and it slides the other
        // way.
        const float x = opponent ? position.x + 813 + offset : position.x - offset;
        const float y = position.y;
        Image* icon = mContext.GetResourceImage(IconId(goal.first));
        if (icon == nullptr)
            continue;
        // Sheet icons show cel (1, 1): at full cel size for the player, and at 35 × 35 for the
        // opponent.
        if (icon->mNumCols > 1 || icon->mNumRows > 1)
        {
            const int width = opponent ? 35 : icon->GetCelWidth();
            const int height = opponent ? 35 : icon->GetCelHeight();
            g->DrawImageCel(icon, Rect(int(x), int(y), width, height), 1, 1);
        }
        else
        {
            const float shift = opponent ? 0 : 4;
            DrawStretched(g, icon, int((x + shift) * s), int(y * s), int(float(icon->mWidth) * s),
                          int(float(icon->mHeight) * s));
        }
        const auto found = collected.find(goal.first);
        const int count = found == collected.end() ? 0 : found->second;
        if (count < goal.second)
        {
            // The player follows a kind only the level places by the cells left on
            // the grid; every other goal needs its count.
            if (opponent || !mCells->OnlyPlacedCellsOfKind(goal.first))
            {
                const std::wstring text = Format(L"%d/%d", count, goal.second);
                const int width = mHudFont != nullptr ? mHudFont->StringWidth(text) : 0;
                g->SetFont(mHudFont);
                g->SetColor(kHudColor);
                // The count is right-aligned at 54 px past the icon's left edge.
                g->DrawString(text, int((x + 54) * s) - width, int((y + (opponent ? 49 : 50)) * s));
            }
        }
        else if (Image* complete = mContext.GetResourceImage("IMAGE_CELL_COMPLETE"))
        {
            DrawStretched(g, complete, int((x + 20) * s), int((y + 20) * s),
                          int(float(complete->mWidth) * s), int(float(complete->mHeight) * s));
        }
    }
}

void CSimpleBoard::DrawToolPanel(Graphics* g)
{
    // The play timer shows only without an opponent; in a competition, that column holds the
    // opponent's HUD.
    if (!mCells->HasAi())
    {
        g->SetColor(kHudColor);
        DrawTimer(g, true);
    }
    // Resizing happens on every draw because UpdateBlink swaps mButtonImage, and the click area
    // must follow the picture that is shown.
    for (size_t k = 0; k < 4; ++k)
    {
        // A blink frame is as large as the button's own picture.
        if (ButtonWidget* button = mToolButtons[k].get(); button != nullptr && button->mButtonImage)
        {
            const float s = gUIScale;
            button->Resize(int(23 * s), int(float(kToolRows[k]) * s),
                           int(float(button->mButtonImage->mWidth) * s),
                           int(float(button->mButtonImage->mHeight) * s));
        }
    }
}

// Uses the same quarter thresholds as UpdateToolButtons, but with the opponent's shots and charge.
// These tools are only pictures and never buttons.
void CSimpleBoard::DrawOpponentToolStrip(Graphics* g)
{
    const float s = gUIScale;
    const float swaps = float(mAiShootSwaps);
    const float charge = mAiCharge;
    const float x = mSlideOffset + 833;
    for (int k = 1; k <= 4; ++k)
    {
        if (!(mAiMaxShootSwaps > swaps * float(k - 1) / 4))
            continue;
        const char* state = "_UNACTIVE";
        if (charge >= swaps * float(k) / 4)
            state = "_ACTIVE";
        else if (charge >= swaps * (float(k) - 0.5f) / 4)
            state = "_HALF_ACTIVE";
        Image* image = mContext.GetResourceImage(std::string(kToolImageIds[k - 1]) + state);
        if (image == nullptr)
            continue;
        DrawStretched(g, image, int(x * s), int(float(kToolRows[k - 1]) * s),
                      int(float(image->mWidth) * s), int(float(image->mHeight) * s));
    }
}

void CSimpleBoard::DrawOpponentHud(Graphics* g)
{
    // In an oxygen race the opponent's HUD, tools included, is not drawn at all.
    if (IsOxygenRace())
        return;
    const float s = gUIScale;
    const float offset = mSlideOffset;
    if (mAiOxygen > 0)
        DrawGauge(g, mAiOxygen, offset + 848, false);
    g->SetFont(mHudFont);
    g->SetColor(kHudColor);
    const std::wstring oxygen = Format(L"%d/%d", int(mAiOxygen), mMaxOxygen);
    const int width = mHudFont != nullptr ? mHudFont->StringWidth(oxygen) : 0;
    g->DrawString(oxygen, int(offset * s + 960 * s) - width / 2, int(465 * s));
    DrawGoalPanel(g, mAiGoals, mAiCollected, true);
    if (mAiShootSwaps > 0)
        DrawOpponentToolStrip(g);
}

} // namespace Dudi
