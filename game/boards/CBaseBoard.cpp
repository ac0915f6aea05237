// The board base: construction from the level file, the per-update order of what every
// board shows around the play, the shot charges and what the cell manager asks of it.
#include "game/boards/CBaseBoard.h"
#include "game/boards/BoardComicsHost.h"

#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/comics/CComicsPlayer.h"
#include "game/effects/CFadeOverlay.h"
#include "game/effects/CSwimmer.h"
#include "game/effects/CWanderMotion.h"
#include "game/particles/CParticleEmitter.h"
#include "game/particles/CParticleManager.h"
#include "game/particles/ParticleFile.h"
#include "game/profiles/CUser.h"
#include "game/profiles/CUserManager.h"
#include "game/profiles/ProfileNumbers.h"
#include "game/rules/CCell.h"
#include "game/rules/CCellManager.h"

#include "app/DudiAppBase.h"
#include "core/MersenneTwister.h"
#include "graphics/AnimInfo.h"
#include "graphics/DDImage.h"
#include "graphics/Font.h"
#include "resources/ImageFont.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Dudi
{

namespace
{

// The note of a refused shot stays a second, then fades within about half a second.
constexpr float kRefusedShotShown = 255 + 100 * 4.5f;
// Starting at 705 and falling 4.5 per update, the note takes 100 updates to sink to 255 and about
// 57 more to reach 0.
constexpr float kRefusedShotFade = 4.5f;

} // namespace

OxygenBubble::OxygenBubble() : wander(std::make_unique<CWanderMotion>()) {}
// Defined here, where CWanderMotion's header is included, so the unique_ptr can delete a complete
// type.
OxygenBubble::~OxygenBubble() = default;

CBaseBoard::CBaseBoard(BoardContext& context, const std::string& levelFile)
    : mContext(context), mLevelFile(levelFile)
{
    // Everything below copies from mLevel, so the file must be read first.
    ReadLevelFile(levelFile, mLevel);
    mDynamicHelpWait = mLevel.dynamicHelpWait;
    mMaxOxygen = mLevel.maxOxygen;
    mOxygen = float(mMaxOxygen);
    mGoldTime = mLevel.goldTime;
    mSilverTime = mLevel.silverTime;
    mPlayerShootSwaps = mLevel.shootSwaps;
    mPlayerMaxShootSwaps = mLevel.maxShootSwaps;
    mAiShootSwaps = mLevel.aiShootSwaps;
    mAiMaxShootSwaps = mLevel.aiMaxShootSwaps;
    mMouseInputLocked = mLevel.locMouseInput;

    mHintFont = mContext.GetResourceFont("FONT_TEXT_HINTS");
    mHudFont = mContext.GetResourceFont("FONT_TEXT_HUD");
    // dynamic_cast gives null for fonts that are not image fonts, and for a null font, so only
    // image fonts take the UI scale.
    for (Font* font : {mHintFont, mHudFont})
    {
        if (auto* imageFont = dynamic_cast<ImageFont*>(font))
            imageFont->SetScale(gUIScale);
    }

    // Ten swimmers are made. A draw under 30 picks the first picture id, under 60 the second, and
    // any other the third.
    for (int i = 0; i < 10; ++i)
    {
        const unsigned r = Rand(100u);
        const char* id = r < 30   ? "IMAGE_CELL_RAK"
                         : r < 60 ? "IMAGE_CELL_YELLOW_TANG"
                                  : "IMAGE_CELL_YELLOW";
        auto swimmer = std::make_unique<CSwimmer>(mContext.GetApp(), mContext.GetResourceImage(id));
        if (mLevel.fishSettings)
        {
            const FishSettings& fish = *mLevel.fishSettings;
            // With fish settings, even-indexed swimmers take the small scale range and odd ones
            // the big, five of each.
            if (i % 2 == 0)
                swimmer->SetScaleRange(fish.smallStart, fish.smallEnd, true);
            else
                swimmer->SetScaleRange(fish.bigStart, fish.bigEnd, false);
        }
        mSwimmers.push_back(std::move(swimmer));
    }
    mParticles = std::make_unique<CParticleManager>(60.0f);
    LoadBackground(mLevel.backgroundObjects);

    // The level's own cell bubbles wait behind the general tips; with tips off the level
    // opens none of its timed bubbles.
    const bool tipsDisabled = TipsDisabled();
    if (!tipsDisabled)
        LoadCellHelp();
    mDynamicHelp.insert(mDynamicHelp.end(), mLevel.dynamicHelp.begin(), mLevel.dynamicHelp.end());
    if (!tipsDisabled)
        mTimedHelp = mLevel.helpDialogs;
    // The host keeps a reference to this board and must exist before the opening comic starts.
    mComicsHost = std::make_unique<BoardComicsHost>(*this);
    StartComic(StartComicSection());
}

CBaseBoard::~CBaseBoard()
{
    mComic.reset();
    // Trails die with the particle manager; the flights must not hear of it afterwards.
    ClearFlights();
    mParticles.reset();
    for (const std::unique_ptr<CSwimmer>& swimmer : mSwimmers)
        swimmer->Release();
}

void CBaseBoard::SetCarriedResult(float playTime, int score, const std::wstring& rank)
{
    mCarriedTime = playTime;
    mCarriedScore = float(score);
    mCarriedRank = rank;
}

void CBaseBoard::SetPaused(bool paused)
{
    mPaused = paused;
    if (CCellManager* manager = GetCellManager())
        manager->ResetIdleTimer(false);
}

void CBaseBoard::RestartLevel()
{
    SetPaused(false);
    mSlideDirection = -1;
    mOxygen = float(mMaxOxygen);
    mWinTimer = 0;
    mPlayerCharge = 0;
    mSlideOffset = 1024;
    mSlideSpeed = 0;
    mGoldAlpha = 255;
    mSilverAlpha = 0;
    mScore = 0;
    // Zeroing the banked score together with the score makes the next BankScore count the whole
    // new score as unbanked.
    mBankedScore = 0;
    CFadeOverlay::GetInstance()->Restart();
}

void CBaseBoard::PulseSceneHint()
{
    if (mSlideOffset == 1024 && !mComic)
    {
        // Moving 1 per call while the board rests at offset 1024 with no comic, the value turns at
        // 455 and at -200, so one full cycle takes 1310 calls. Otherwise it only sinks, and the
        // clamp holds it in range.
        mHint3Alpha += float(mHint3Direction);
        if (mHint3Alpha >= 455 && mHint3Direction == 1)
            mHint3Direction = -1;
        else if (mHint3Alpha <= -200 && mHint3Direction == -1)
            mHint3Direction = 1;
    }
    else
    {
        mHint3Alpha -= 1;
    }
    mHint3Alpha = Clamp(mHint3Alpha, -200, 455);
}

void CBaseBoard::LeaveBoard()
{
    mContext.RemoveBoard(this);
}

void CBaseBoard::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    CFadeOverlay::GetInstance()->Restart();
}

void CBaseBoard::Update()
{
    // While the game is inactive nothing on the board advances: swimmers, flights, particles and
    // help all stop.
    if (!mContext.IsActive())
        return;
    Widget::Update();
    MarkDirty();
    ResumeAfterComicsHelp();
    UpdateOxygenBubbles();
    if (mSwimmersMoving)
    {
        // The swimmers take the first pair of Update arguments while the board is off its resting
        // offset and sliding back, and the second pair otherwise.
        const bool inPlace = mSlideOffset < 1024 && mSlideDirection == -1;
        for (const std::unique_ptr<CSwimmer>& swimmer : mSwimmers)
        {
            if (inPlace)
                swimmer->Update(10, false);
            else
                swimmer->Update(1, true);
        }
    }
    UpdateFlyingCells();
    UpdateEffects();
    mRefusedShotAlpha = std::max(0.0f, mRefusedShotAlpha - kRefusedShotFade);
    // Particles advance a fixed 0.01 per update, whatever the frame time.
    mParticles->Update(0.01f);
    UpdateHelp();
}

void CBaseBoard::ShotRefused()
{
    mRefusedShotAlpha = kRefusedShotShown;
}

void CBaseBoard::AddPlayerShotCharge(int runLength)
{
    // Only a run longer than 3 adds charge, and it adds 1 however long the run is. For example, a
    // run of 5 adds 1, and the total is capped at the maximum.
    if (runLength > 3)
        mPlayerCharge += 1;
    if (mPlayerCharge > mPlayerMaxShootSwaps)
        mPlayerCharge = mPlayerMaxShootSwaps;
}

void CBaseBoard::AddAiShotCharge(int runLength)
{
    if (runLength > 3)
        mAiCharge += 1;
    if (mAiCharge > mAiMaxShootSwaps)
        mAiCharge = mAiMaxShootSwaps;
}

// The level is the charge measured in quarters of mAiShootSwaps. With 8 swaps, a charge of 8 or
// more gives 4, 6 gives 3, 4 gives 2, 2 gives 1, and 1 gives 0. With 0 swaps, any charge of 0 or
// more gives 4.
int CBaseBoard::GetAiShotLevel()
{
    const float swaps = float(mAiShootSwaps);
    if (swaps <= mAiCharge)
        return 4;
    if (mAiCharge >= swaps * 3 / 4)
        return 3;
    if (mAiCharge >= swaps * 2 / 4)
        return 2;
    if (mAiCharge >= swaps / 4)
        return 1;
    return 0;
}

Point CBaseBoard::GetSlideOffset(int x, int y) const
{
    // This is the size in layout units: pixels divided by the UI scale, with 1024 x 768 pixels
    // used when the widget has no size yet.
    const int width = int(float(mWidth > 0 ? mWidth : 1024) / gUIScale);
    const int height = int(float(mHeight > 0 ? mHeight : 768) / gUIScale);
    const int offset = int(mSlideOffset);
    // dx and dy measure from the nearer edge and are negative in the right or bottom half. At 1024
    // x 768, x=900 and y=20 give dx=-124 and dy=20, so the result is mX = offset.
    const int dx = x > width / 2 ? x - width : x;
    const int dy = y > height / 2 ? y - height : y;
    Point result;
    if (std::abs(dy) > std::abs(dx))
        result.mX = dx > 0 ? -offset : offset;
    else if (dx < 0)
        result.mX = offset;
    else
        result.mY = dy > 0 ? -offset : offset;
    return result;
}

void CBaseBoard::CellRemoved(CCell* cell)
{
    for (CCell*& sample : mSampleMove)
    {
        // The removed cell's slots are set to null, not erased, so the sample keeps its length.
        if (sample == cell)
            sample = nullptr;
    }
}

float CBaseBoard::GetUIScale()
{
    return gUIScale;
}

void CBaseBoard::GetMousePosition(int& x, int& y)
{
    // The result is 0, 0 when there is no application or widget manager.
    x = 0;
    y = 0;
    DudiAppBase* app = mContext.GetApp();
    if (app != nullptr && app->mWidgetManager != nullptr)
    {
        x = app->mWidgetManager->mLastMouseX;
        y = app->mWidgetManager->mLastMouseY;
    }
}

Image* CBaseBoard::GetMirroredImage(const std::string& kindName, Image* image)
{
    // Kept in the game's image cache, so every board of the run shares one copy a kind.
    const std::string key = kindName + "_mirrored";
    if (Image* cached = mContext.GetImage(key))
        return cached;
    DudiAppBase* app = mContext.GetApp();
    // Without a picture or an application, or when duplication fails, the unmirrored picture is
    // returned and nothing is cached.
    if (image == nullptr || app == nullptr)
        return image;
    MemoryImage* mirrored = app->DuplicateImage(image);
    if (mirrored == nullptr)
        return image;
    app->FlipImageHorizontally(mirrored);
    mContext.StoreImage(key, mirrored);
    return mirrored;
}

CelSheet CBaseBoard::GetCelSheet(const Image& image)
{
    // The frame delay is 0 for a picture with no animation info.
    return {image.mWidth, image.mHeight, image.mNumCols, image.mNumRows,
            image.mAnimInfo ? image.mAnimInfo->mFrameDelay : 0};
}

void CBaseBoard::PlaySound(const std::string& id, float cooldown)
{
    mContext.PlaySound(id, cooldown);
}

void CBaseBoard::SetLoopingSound(const std::string& id, bool playing)
{
    mContext.SetLoopingSound(id, playing);
}

void CBaseBoard::StartEmitter(const std::string& particleFile, const std::string& image,
                              ImageFrom from, float x, float y)
{
    // Resource ids and file paths go through different lookups.
    Image* picture =
        from == ImageFrom::Resource ? mContext.GetResourceImage(image) : mContext.GetImage(image);
    AddEmitter(particleFile, picture, x, y);
}

void CBaseBoard::SetCursorImage(const std::string& name)
{
    mContext.SetArrowCursorImage(mContext.GetImage(name));
}

CParticleEmitter* CBaseBoard::AddEmitter(const std::string& particleFile, Image* image, float x,
                                         float y)
{
    const ParticleDef& def = mContext.GetParticleDef(particleFile);
    CParticleEmitter* emitter = mParticles->AddEmitter(def.mParams, image, x, y);
    // The emitter may be null, and then the additive flag from the particle definition is not set.
    if (emitter != nullptr)
        emitter->mAdditive = def.mAdditive;
    return emitter;
}

CUser* CBaseBoard::ActiveUser()
{
    CUserManager* users = mContext.GetUserManager();
    return users != nullptr ? users->GetActiveUser() : nullptr;
}

void CBaseBoard::BankScore()
{
    CUser* user = ActiveUser();
    // Nothing is banked without an active user or when no points were added since the last bank.
    // Otherwise only the unbanked difference goes to the profile, which is then saved.
    if (user == nullptr || mScore == mBankedScore)
        return;
    user->mScores = AddToProfileTotal(user->mScores, mScore - mBankedScore);
    mBankedScore = mScore;
    // An active user was found through the user manager, so the manager is not null here.
    mContext.GetUserManager()->Save();
}

int CBaseBoard::GetHudScore()
{
    const CUser* user = ActiveUser();
    // Without an active user, the total starts from 0.
    return AddToProfileTotal(user != nullptr ? user->mScores : 0, mScore - mBankedScore);
}

} // namespace Dudi
