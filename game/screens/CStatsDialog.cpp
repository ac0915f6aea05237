// The statistics dialog.
#include "CStatsDialog.h"

#include "GameApp.h"

#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/boards/CBaseBoard.h"
#include "game/screens/CSoundPlayer.h"

#include "core/StringFormat.h"
#include "graphics/Color.h"
#include "graphics/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

namespace
{

// Each count takes this many updates.
constexpr float kCountUpdates = 200;

// Moves one step of what is left to count onto the shown value; false once it is all
// shown. The end shows the total itself: two hundred float steps add up to a hair less
// than it, which the truncated figure would show one point short.
bool CountStep(float& toCount, float step, float& shown, float total)
{
    // A zero step, which comes from a zero total, ends at once with the total shown. Otherwise a
    // 7.3 s count moves 0.0365 per update and ends on the call where less than one step remains.
    if (toCount - step >= 0 && step > 0)
    {
        toCount -= step;
        shown += step;
        return true;
    }
    shown = total;
    toCount = 0;
    return false;
}

} // namespace

CStatsDialog::CStatsDialog(GameApp* app, Image* component)
    : CGameDialog(app, component, DialogId::Stats, "FONT_TEXT_STATS", true, false),
      mStatsFont(app->GetScaledFont("FONT_TEXT_STATS")),
      mHeaderFont(app->GetScaledFont("FONT_TEXT_STATS_HEADER"))
{
    if (mOk)
        mOk->mHandCursor = true;
}

void CStatsDialog::SetResults(float playTime, int score, const std::wstring& medal)
{
    mTimeToCount = playTime;
    mScoreToCount = float(score);
    mTotalTime = playTime;
    mTotalScore = float(score);
    mMedal = medal;
}

std::wstring CStatsDialog::FormatTime(float seconds)
{
    // 125.7 s gives minutes 2 and seconds int(5.7) = 5, shown as "2:05"; %.2d pads the seconds to
    // two digits.
    const int minutes = int(seconds / 60);
    return WStrFormat(L"%d:%.2d", minutes, int(seconds - minutes * 60.0f));
}

void CStatsDialog::Update()
{
    Widget::Update();
    MarkDirty();
    // Widget::Update and MarkDirty still run while the application is inactive or minimized; the
    // timer, the counts and the closing all wait.
    if (!mApp->mActive || mApp->mMinimized)
        return;
    mTimer += 0.01f;
    ShowChildrenWhileOpen();
    // After the closing zoom the dialog is closed, and OnClosed tells the board the results are
    // confirmed.
    if (mClosing && mTimer > kCloseDuration)
    {
        mApp->CloseDialog(this);
        OnClosed();
        return;
    }
    if (mTimer < 2 * kCloseDuration)
        return;
    // Nothing counts until mTimer passes twice kCloseDuration. The steps are taken once from what
    // remains, so each count lasts kCountUpdates updates.
    if (mState == 0)
    {
        mTimeStep = mTimeToCount / kCountUpdates;
        mScoreStep = mScoreToCount / kCountUpdates;
        mState = 1;
    }
    const int updates = mApp->mUpdateCount;
    // State 1 counts the time with a sound every 10th application update, state 3 counts the score
    // with a sound every 20th, and state 5 fades the medal in at 2.55 per update, taking 100
    // updates to reach 255. States 2 and 4 pass on within the same update, so the score starts
    // right after the time ends.
    if (mState == 1)
    {
        if (!CountStep(mTimeToCount, mTimeStep, mShownTime, mTotalTime))
            mState = 2;
        if (updates % 10 == 0)
            CSoundPlayer::GetInstance()->Play("SOUND_STATS_SCORES", 0);
    }
    if (mState == 2)
        mState = 3;
    if (mState == 3)
    {
        if (!CountStep(mScoreToCount, mScoreStep, mShownScore, mTotalScore))
            mState = 4;
        if (updates % 20 == 0)
            CSoundPlayer::GetInstance()->Play("SOUND_STATS_SCORES", 0);
    }
    if (mState == 4)
        mState = 5;
    if (mState == 5)
        mMedalAlpha = Clamp(mMedalAlpha + 2.55f, 0, 255);
    if (!mClosing)
        UpdateHoverAlphas();
}

void CStatsDialog::SkipCount()
{
    // Jumping to state 5 also stops the count sounds and makes DrawRows show every row, with the
    // medal at full alpha.
    mState = 5;
    mShownTime = mTotalTime;
    mShownScore = mTotalScore;
    mTimeToCount = 0;
    mScoreToCount = 0;
    mMedalAlpha = 255;
}

void CStatsDialog::MouseDown(int /*x*/, int /*y*/, int /*clickCode*/)
{
    SkipCount();
}

void CStatsDialog::OnButtonClick(int id)
{
    if (id != kOkId || mClosing)
        return;
    mClosing = true;
    // State 5 stops the counts where they stand. The sheet is then rendered into a new image at
    // the component's scaled size, or at the dialog's size without a component, and mTimer
    // restarts so the closing zoom runs for kCloseDuration.
    mState = 5;
    // The closing zoom shows the sheet as it stands now.
    const float s = gUIScale;
    mRendered = std::make_unique<DDImage>();
    mRendered->Create(mComponentImage ? int(mComponentImage->GetWidth() * s) : mWidth,
                      mComponentImage ? int(mComponentImage->GetHeight() * s) : mHeight);
    mRenderContext = std::make_unique<Graphics>(mRendered.get());
    RenderImage();
    mTimer = 0;
    ShowChildrenWhileOpen();
}

void CStatsDialog::OnClosed()
{
    if (auto* board = dynamic_cast<CBaseBoard*>(mApp->GetBoard()))
        board->ResultsConfirmed();
}

void CStatsDialog::PlaceChildren(int x, int y, int width)
{
    PlaceOkAtBottom(x, y, width);
}

void CStatsDialog::DrawRows(Graphics* g, int medalAlpha)
{
    const float s = gUIScale;
    UseBodyText(g, mStatsFont);
    // Rows appear as the state advances: time from state 1, score from 3, the medal from 5. Only a
    // gold or silver medal has an image.
    if (mState > 0)
    {
        g->DrawString(mApp->GetText(1010), int(60 * s), int(167 * s));
        g->DrawString(FormatTime(mShownTime), int(450 * s), int(167 * s));
    }
    if (mState > 2)
    {
        g->DrawString(mApp->GetText(1011), int(60 * s), int(217 * s));
        g->DrawString(WStrFormat(L"%d", int(mShownScore)), int(450 * s), int(217 * s));
    }
    Image* medal = nullptr;
    if (mMedal == L"gold")
        medal = mApp->GetResImage("IMAGE_GOLD_MEDAL");
    else if (mMedal == L"silver")
        medal = mApp->GetResImage("IMAGE_SILVER_MEDAL");
    if (mState > 4 && medal)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, medalAlpha));
        g->DrawImage(medal, int(mWidth / 2 - medal->GetWidth() * s * 0.5f),
                     int(284 * s - medal->GetHeight() * s * 0.5f));
        g->SetColorizeImages(false);
    }
}

void CStatsDialog::DrawBody(Graphics* g)
{
    const std::wstring title = mApp->GetText(1014);
    UseBodyText(g, mHeaderFont, Color(45, 25, 230));
    const int width = mHeaderFont ? mHeaderFont->StringWidth(title) : 0;
    g->DrawString(title, (mWidth - width) / 2, int(110 * gUIScale));
    // When drawing into the off-screen context, the rows are left to RenderImage, which adds them
    // only while closing and with the medal at full alpha.
    if (g != mRenderContext.get())
        DrawRows(g, int(mMedalAlpha));
}

void CStatsDialog::RenderImage()
{
    CGameDialog::RenderImage();
    if (mClosing)
        DrawRows(mRenderContext.get(), 255);
}

CGameDialog::Tip CStatsDialog::TipOf(DialogButton* /*button*/)
{
    // Every button gets the same tip, text 1120.
    return Tip{1120, 40, 55, int(20 * gUIScale)};
}

} // namespace Dudi
