// The match board's rules: which removed cells count toward whose goals, how both
// sides' oxygen drains and refills, win and loss, the medal, the level's end with its
// follow-up, and the restart after a loss.
#include "game/boards/CSimpleBoard.h"

#include "game/effects/CFadeOverlay.h"
#include "game/particles/CParticleManager.h"
#include "game/profiles/CUser.h"
#include "game/profiles/CUserManager.h"
#include "game/profiles/ProfileNumbers.h"
#include "game/rules/CCellManager.h"

#include "widgets/ButtonWidget.h"

#include <algorithm>

namespace Dudi
{

namespace
{

int CountOf(const CSimpleBoard::CollectGoals& counts, const std::string& kind)
{
    const auto found = counts.find(kind);
    return found == counts.end() ? 0 : found->second;
}

bool AllReached(const CSimpleBoard::CollectGoals& goals, const CSimpleBoard::CollectGoals& counts)
{
    return std::all_of(goals.begin(), goals.end(),
                       [&counts](const auto& goal)
                       { return CountOf(counts, goal.first) >= goal.second; });
}

// When the kind is absent, returns the number of goals, i.e. the first slot past the used ones;
// from 6 on, GoalIconPosition gives its fallback spot.
int IndexOf(const CSimpleBoard::CollectGoals& goals, const std::string& kind)
{
    int index = 0;
    for (const auto& goal : goals)
    {
        if (goal.first == kind)
            return index;
        ++index;
    }
    return index;
}

} // namespace

// Goes by the credited counts raised on removal in CreditPlayer/CreditOpponent. The win check
// (PlayerCollectedAll) goes by the counts of CountCollected.
bool CSimpleBoard::PlayerNeedsKind(const std::string& kind)
{
    const auto goal = mPlayerGoals.find(kind);
    return goal != mPlayerGoals.end() && CountOf(mPlayerCredited, kind) < goal->second;
}

bool CSimpleBoard::AiNeedsKind(const std::string& kind)
{
    const auto goal = mAiGoals.find(kind);
    return goal != mAiGoals.end() && CountOf(mAiCredited, kind) < goal->second;
}

bool CSimpleBoard::PlayerCollectedAll() const
{
    return AllReached(mPlayerGoals, mPlayerCollected);
}

bool CSimpleBoard::AiCollectedAll() const
{
    return AllReached(mAiGoals, mAiCollected);
}

bool CSimpleBoard::PlayerGoalsReached()
{
    return AllReached(mPlayerGoals, mPlayerCredited);
}

bool CSimpleBoard::AiGoalsReached()
{
    // A race is decided by the player's gauge alone: the opponent's oxygen count ends
    // nothing, and the grid would wait for good in the opponent's turn if it stopped here.
    return !IsOxygenRace() && AllReached(mAiGoals, mAiCredited);
}

// Appends to kinds without clearing it first.
void CSimpleBoard::AiGoalKindsLeft(std::vector<std::string>& kinds)
{
    for (const auto& goal : mAiGoals)
    {
        if (CountOf(mAiCredited, goal.first) < goal.second)
            kinds.push_back(goal.first);
    }
}

bool CSimpleBoard::IsOxygenRace() const
{
    return mAiGoals.size() == 1 && mAiGoals.begin()->first == "oxygen";
}

Vector2 CSimpleBoard::GoalIconPosition(int index)
{
    // Two rows of three icons on the left panel; an index outside 0 to 5 gets one fixed spot.
    static const Vector2 kPositions[6] = {{24, 285}, {83, 285}, {141, 285},
                                          {24, 339}, {83, 339}, {141, 339}};
    if (index >= 0 && index < 6)
        return kPositions[index];
    return {24, 306};
}

Vector2 CSimpleBoard::GetGoalIconPos(const std::string& kind) const
{
    return GoalIconPosition(IndexOf(mPlayerGoals, kind));
}

void CSimpleBoard::CountCollected(const std::string& kind, bool opponent)
{
    ++(opponent ? mAiCollected : mPlayerCollected)[kind];
}

void CSimpleBoard::AddFadingCopy(CCell* cell, const Vector2& centre)
{
    AddEffect(cell->GetImage(), centre.x, centre.y, cell->GetFrameRect());
}

// Returns false only for a locked cell: the hit just breaks the lock.
bool CSimpleBoard::CellDestroyed(CCell* cell, bool credit)
{
    const CellConfig config = cell->GetConfig();
    if (config.locked)
    {
        cell->BreakLock();
        return false;
    }
    const Vector2 centre = cell->GetCenter();
    if (mCells->IsPlayerMove())
        mCells->SetEffectPos(centre);
    // A collected cell that brings coins spawns them and credits nothing itself.
    if (config.collected && config.birthCoins != 0)
    {
        mCells->SpawnCoins(config.name, config.birthCoins);
        return true;
    }
    // Uncredited removals and timed cells whose timer never started still count as destroyed, but
    // nobody gains from them.
    if (!credit || (config.timed && !config.timerStarted))
        return true;
    if (mCells->IsPlayerMove())
        CreditPlayer(cell, config, centre, config.timed);
    else
        CreditOpponent(cell, config, centre);
    return true;
}

void CSimpleBoard::CreditPlayer(CCell* cell, const CellConfig& config, const Vector2& centre,
                                bool clickedTimed)
{
    const float maxOxygen = float(mMaxOxygen);
    float oxygenValue = config.oxygen;
    // A clicked timed cell always gives 1.5 % of the maximum oxygen, whatever its config says, and
    // pays one coin to the profile.
    if (clickedTimed)
    {
        oxygenValue = 1.5f;
        AddEmitter("particles/bubble.psi", mContext.GetResourceImage("IMAGE_BUBBLE"), centre.x,
                   centre.y);
        mContext.PlaySound("SOUND_KILL_OXYGEN", 0);
    }
    if (oxygenValue > 0)
    {
        // Oxygen is a percentage of the maximum, and what is pending is capped to the room left in
        // the gauge. Example: with a maximum of 60, a value of 5 adds 3; with 58 already in the
        // gauge, at most 2 stays pending.
        mPendingOxygen += oxygenValue * maxOxygen / 100;
        mPendingOxygen = std::min(mPendingOxygen, maxOxygen - mOxygen);
        // This flight only shows the oxygen going to the gauge and is marked so that it does not
        // count.
        LaunchFlyingCell(centre, Vector2(50, 500), config.name)->counts = false;
    }
    const int credited = ++mPlayerCredited[config.name];
    const auto goal = mPlayerGoals.find(config.name);
    // Only removals up to the goal's count fly to the goal icon; extras and kinds outside the
    // goals just fade where they were.
    if (goal != mPlayerGoals.end() && credited <= goal->second)
    {
        const Vector2 icon = GetGoalIconPos(config.name);
        FlyingCell* flight = LaunchFlyingCell(centre, icon + Vector2(25, 25), config.name);
        if (config.explosion)
        {
            flight->speed /= 3;
            flight->slow = true;
        }
        // The flight that fills the goal carries the completion effect, aimed at the icon's
        // centre.
        if (credited == goal->second)
        {
            flight->completionEffect = true;
            flight->completionX = icon.x + 24;
            flight->completionY = icon.y + 24;
        }
    }
    else
    {
        AddFadingCopy(cell, centre);
    }
    if (config.scores > 0)
        mScore = AddToProfileTotal(mScore, config.scores);
    // Without a profile there is nobody to pay.
    if (clickedTimed)
    {
        if (CUser* user = ActiveUser())
            user->mMoney = AddToProfileTotal(user->mMoney, 1);
    }
}

void CSimpleBoard::CreditOpponent(CCell* cell, const CellConfig& config, const Vector2& centre)
{
    const float maxOxygen = float(mMaxOxygen);
    const bool race = IsOxygenRace();
    if (config.oxygen > 0)
    {
        mAiPendingOxygen += config.oxygen * maxOxygen / 100;
        mAiPendingOxygen = std::min(mAiPendingOxygen, maxOxygen - mAiOxygen);
        if (!race)
            LaunchFlyingCell(centre, Vector2(1050, 500), config.name);
    }
    const int credited = ++mAiCredited[config.name];
    const auto goal = mAiGoals.find(config.name);
    // In an oxygen race the opponent's removals never fly anywhere. They only fade, while still
    // filling its pending oxygen and credit counts.
    if (!race && goal != mAiGoals.end() && credited <= goal->second)
    {
        const Vector2 icon = GoalIconPosition(IndexOf(mAiGoals, config.name));
        FlyingCell* flight = LaunchFlyingCell(centre, icon + Vector2(825, 25), config.name);
        if (credited == goal->second)
        {
            flight->completionEffect = true;
            flight->completionX = icon.x + 834;
            flight->completionY = icon.y + 24;
        }
    }
    else
    {
        AddFadingCopy(cell, centre);
    }
}

// Moves at most 0.1 per call. Example: a pending 0.25 arrives as 0.1, 0.1, then 0.05.
void CSimpleBoard::TransferOxygen(float& oxygen, float& pending)
{
    if (pending <= 0)
        return;
    if (pending - 0.1f > 0)
    {
        oxygen += 0.1f;
        pending -= 0.1f;
    }
    else
    {
        oxygen += pending;
        pending = 0;
    }
}

void CSimpleBoard::UpdateOxygen()
{
    const float maxOxygen = float(mMaxOxygen);
    const bool hasAi = mCells->HasAi();
    // In the player's turn the gauge drains by decOxygenSpeed / 100 per call. Below 30 % of the
    // maximum it toggles visibility every 30 updates to blink.
    if (mCells->IsPlayerTurn())
    {
        mOxygen = std::min(mOxygen - mLevel.decOxygenSpeed / 100, maxOxygen);
        if (mOxygen < 0.3f * maxOxygen)
        {
            if (mUpdateCount % 30 == 0)
                mGaugeShown = !mGaugeShown;
        }
        else
        {
            mGaugeShown = true;
        }
    }
    else if (hasAi)
    {
        // In a race the opponent's gauge is held full; the race is decided by the player's gauge
        // (see AiGoalsReached).
        if (IsOxygenRace())
            mAiOxygen = maxOxygen;
        // In the opponent's turn its pending oxygen passes through TransferOxygen twice, once here
        // and once below, so it fills at up to 0.2 per call.
        mAiOxygen -= 0.01f;
        TransferOxygen(mAiOxygen, mAiPendingOxygen);
        mAiOxygen = std::min(mAiOxygen, maxOxygen);
    }
    TransferOxygen(mOxygen, mPendingOxygen);
    if (hasAi)
    {
        TransferOxygen(mAiOxygen, mAiPendingOxygen);
        mAiOxygen = std::min(mAiOxygen, maxOxygen);
    }
}

// Lower times are better: beating the silver time gives silver, and beating the gold time raises
// it to gold. Example: with gold 60, silver 90 and 75 played, the medal is silver. Any opponent
// level other than a race always gives gold.
std::wstring CSimpleBoard::GetMedal() const
{
    std::wstring medal = L"none";
    if (mSilverTime > mPlayTime)
        medal = L"silver";
    if (mGoldTime > mPlayTime)
        medal = L"gold";
    if (mCells->HasAi() && !IsOxygenRace())
        medal = L"gold";
    return medal;
}

void CSimpleBoard::CheckWinLose()
{
    // A win is checked before any loss, so collecting everything on the same update that oxygen
    // runs out still wins.
    if (PlayerCollectedAll())
    {
        mWinCaption.reset();
        mWinCaption =
            std::make_unique<CWinCaption>(mContext, *mParticles, mContext.GetWinLetters());
        mState = MatchBoardState::Won;
        // Without a profile there is nobody to record the score or the rank for.
        if (ActiveUser() != nullptr)
        {
            BankScore();
            // A chain records once, at its last level, under its first level's name.
            if (mLevel.includeLevel.empty())
            {
                CUserManager* users = mContext.GetUserManager();
                if (mIncluded)
                    users->SetLevelRank(mParentLevel, IsOxygenRace() ? mCarriedRank : GetMedal());
                else
                    users->SetLevelRank(mLevelFile, GetMedal());
            }
        }
        return;
    }
    // Without an opponent, or in a race, the only way to lose is an empty gauge.
    if (!mCells->HasAi() || IsOxygenRace())
    {
        if (mOxygen <= 0)
        {
            mState = MatchBoardState::Lost;
            OpenLoseDialog(mCompetition ? 1031 : 0);
        }
        return;
    }
    if (AiCollectedAll())
    {
        mState = MatchBoardState::Lost;
        OpenLoseDialog(1032);
    }
    else if (mOxygen <= 0)
    {
        mState = MatchBoardState::Lost;
        OpenLoseDialog(1031);
    }
}

void CSimpleBoard::FinishLevel()
{
    mCells->ResetIdleTimer(true);
    // Flights still in the air hold trails of the particle manager and would count
    // into whatever comes next.
    ClearFlights();
    mParticles->Clear();
    mArmedTool = 0;
    UpdateCursor();
    mWinCaption.reset();
    // The found object's text comes first. State stays FoundObject with the timer at 3, so the
    // next call continues past this step once the text is cleared.
    if (mState == MatchBoardState::FoundObject && !mFoundText.empty())
    {
        ShowFoundObjectText(mFoundText);
        mFoundText.clear();
        mFoundTimer = 3.0f;
        return;
    }
    if (mState == MatchBoardState::Won)
    {
        if (mSkipButton)
            mSkipButton->SetVisible(false);
        // A won level with an end comic hides the play buttons and offers only skip; the comic's
        // end (EndComicShown) continues the level.
        if (StartComic(L"EndComics"))
        {
            CFadeOverlay::GetInstance()->Restart();
            for (ButtonWidget* button :
                 {mPictureButton.get(), mToolButtons[0].get(), mToolButtons[1].get(),
                  mToolButtons[2].get(), mToolButtons[3].get(), mBackButton.get()})
            {
                if (button)
                    button->SetVisible(false);
            }
            if (mSkipButton)
                mSkipButton->SetVisible(true);
            mState = MatchBoardState::EndComic;
            return;
        }
        // Without an end comic, a found object takes its turn: the cells fade out before the level
        // goes on.
        if (mFoundImage != nullptr)
        {
            mState = MatchBoardState::FoundObject;
            mCells->FadeOutCells();
            return;
        }
    }
    BankScore();
    // A level with a follow-up passes its time, score and medal on and starts the next one under
    // the same chain key.
    if (!mLevel.includeLevel.empty())
    {
        const std::string key = mIncluded ? mParentLevel : mLevelFile;
        mContext.SetCarriedResult(mPlayTime, mScore, GetMedal());
        LeaveBoard();
        mContext.StartLevelWithParent(mLevel.includeLevel, key);
        return;
    }
    // A solo level stops on its statistics dialog, paused; what follows is left to
    // ResultsConfirmed.
    if (!mCells->HasAi())
    {
        mState = MatchBoardState::Results;
        mContext.ShowArrowCursor();
        SetPaused(true);
        mContext.ShowStatsDialog(mPlayTime, mScore, GetMedal());
        return;
    }
    LeaveBoard();
    if (mCompetition)
        mContext.GoCompetition();
    else
        mContext.GoSelectLevel();
}

void CSimpleBoard::RestartLevel()
{
    mContext.ShowArrowCursor();
    // A competition restarts from the competition screen, never in place.
    if (mCompetition)
    {
        LeaveBoard();
        mContext.GoCompetition();
        return;
    }
    // Losing against an opponent outside a race marks the level as not won and returns to level
    // selection.
    if (mCells->HasAi() && !IsOxygenRace())
    {
        if (CUserManager* users = mContext.GetUserManager();
            users != nullptr && ActiveUser() != nullptr)
            users->SetLevelRank(mIncluded ? mParentLevel : mLevelFile, L"not_win");
        LeaveBoard();
        mContext.GoSelectLevel();
        return;
    }
    // A race reached through a chain starts the chain again from its first level.
    if (mIncluded && mCells->HasAi())
    {
        LeaveBoard();
        mContext.StartLevelWithParent(mParentLevel, mParentLevel);
        return;
    }
    CBaseBoard::RestartLevel();
    // Flights of the lost attempt must not count into the new one.
    ClearFlights();
    mEffects.clear();
    for (CCell*& sample : mSampleMove)
        sample = nullptr;
    mPlayerCollected.clear();
    mPlayerCredited.clear();
    mAiCollected.clear();
    mAiCredited.clear();
    mPendingOxygen = 0;
    mAiPendingOxygen = 0;
    mAiOxygen = float(mMaxOxygen);
    // The new cell manager is made after every count is cleared. Each restart then scales its
    // difficulty by the number of restarts so far.
    NewCellManager();
    ++mRestartCount;
    mCells->ScaleDynamicDifficulty(mRestartCount);
    mPlayTime = 0;
    mPlayerCharge = 0;
    mScore = 0;
    mState = MatchBoardState::Playing;
    mArmedTool = 0;
    // The tool buttons are reset to their uncharged look, since the charge has just been set to 0.
    for (size_t k = 0; k < 4; ++k)
    {
        if (ButtonWidget* button = mToolButtons[k].get())
        {
            button->SetDisabled(true);
            button->mDisabledImage =
                mContext.GetResourceImage(std::string(kToolImageIds[k]) + "_UNACTIVE");
        }
    }
}

} // namespace Dudi
