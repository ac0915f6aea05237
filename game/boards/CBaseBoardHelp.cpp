// The board's help: bubbles of the level file that open at a time of play, bubbles that
// point at a cell of a kind once one lies on a settled grid (the general cell tips, shown
// once per profile, and the level's own), and the tutorial's steps, which the bubbles
// start as they close and which end in a swap the board makes for the player.
#include "game/boards/CBaseBoard.h"
#include "game/boards/HelpBubble.h"

#include "game/base/CXmlNode.h"
#include "game/base/UIScale.h"
#include "game/profiles/CUserManager.h"
#include "game/rules/CCell.h"
#include "game/rules/CCellManager.h"

#include <cstdlib>

namespace Dudi
{

namespace
{

constexpr const char* kCellHelpFile = "data/cellHelp.xml";
constexpr const char* kHelpImage = "images/help/help";
constexpr const char* kClickCellImage = "images/help/help_no_button";
constexpr const char* kSampleMove = "sample_move";
constexpr const char* kSampleMoveStep2 = "sample_move_step_2";
constexpr int kLeftClick = 1;
// A step's bubble opens half a second of play later with the usual wait of five seconds.
constexpr float kStepPlayTime = 4.5f;

// Attribute value, or nullptr when the node has no such attribute.
const std::string* Attribute(const CXmlNode& node, const char* name)
{
    const CXmlAttribute* attribute = node.FindAttribute(name);
    return attribute ? &attribute->mValue : nullptr;
}

DynamicHelpRecord StepRecord(int textId, const char* image, const char* cellName,
                             const char* linkStep)
{
    DynamicHelpRecord record;
    record.textId = textId;
    record.image = image;
    record.cellName = cellName;
    record.linkStep = linkStep;
    return record;
}

} // namespace

bool CBaseBoard::TipsDisabled()
{
    CUserManager* users = mContext.GetUserManager();
    return users != nullptr && users->GetFlag("disable_tips") == 1;
}

void CBaseBoard::LoadCellHelp()
{
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(kCellHelpFile);
    if (!root)
        return;
    CUserManager* users = mContext.GetUserManager();
    for (unsigned i = 0; i < root->GetChildCount(); ++i)
    {
        const CXmlNode& node = *root->GetChild(int(i));
        if (node.GetName() != "DynamicHelp")
            continue;
        DynamicHelpRecord record;
        if (const std::string* text = Attribute(node, "text"))
            record.textId = std::atoi(text->c_str());
        if (const std::string* image = Attribute(node, "image"))
            record.image = *image;
        if (const std::string* cellName = Attribute(node, "cellName"))
            record.cellName = *cellName;
        // A flag of any value means the profile has seen this tip.
        if (users == nullptr || users->GetFlag(record.cellName + "_help_flag") == -1)
            mDynamicHelp.push_back(record);
    }
}

HelpBubble* CBaseBoard::ShowHelpDialog(Image* image, const std::wstring& text,
                                       const std::vector<HelpPicture>& pictures)
{
    SetPaused(true);
    mContext.ShowArrowCursor();
    HelpBubble* bubble = mContext.ShowHelpDialog(image, text);
    if (bubble != nullptr)
        bubble->SetPictures(pictures);
    return bubble;
}

void CBaseBoard::ShowFoundObjectText(const std::wstring& text)
{
    if (HelpBubble* bubble = ShowHelpDialog(mContext.GetImage("images/help/help_big"), text))
        bubble->SetTop(mHeight / 2);
}

void CBaseBoard::ClearHelp()
{
    mTimedHelp.clear();
    mDynamicHelp.clear();
}

void CBaseBoard::UpdateHelp()
{
    // Once the level is decided its ending is on its way: a tip opened now would only
    // pause the board and hold the results back, or open over them.
    if (!IsInPlay())
        return;
    for (auto timed = mTimedHelp.begin(); timed != mTimedHelp.end(); ++timed)
    {
        // A bubble read without a start time opens as play begins.
        if (timed->startTime.value_or(0.0f) > mPlayTime)
            continue;
        const HelpDialogRecord record = *timed;
        mTimedHelp.erase(timed);
        Image* image = record.image.empty() ? nullptr : mContext.GetImage(record.image);
        HelpBubble* bubble = ShowHelpDialog(
            image, record.textId ? mContext.GetText(*record.textId) : L"", record.pictures);
        if (bubble != nullptr)
        {
            bubble->SetImageName(record.image);
            bubble->SetAnchor(record.anchorX, record.anchorY);
            bubble->LayOutAgain();
            if (!record.specialMarker.empty())
                bubble->SetLinkTo(record.specialMarker);
        }
        break;
    }

    if (mDynamicHelp.empty() || mPlayTime <= mDynamicHelpWait || !IsIdle())
        return;
    for (size_t i = 0; i < mDynamicHelp.size(); ++i)
    {
        // Taken out first: showing it may queue further records.
        DynamicHelpRecord record = mDynamicHelp[i];
        if (ShowDynamicHelp(record))
        {
            mDynamicHelp.erase(mDynamicHelp.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}

bool CBaseBoard::ShowDynamicHelp(const DynamicHelpRecord& record)
{
    CCell* target = nullptr;
    Image* image = nullptr;
    const bool clickCell = record.cellName == kSampleMove || record.cellName == kSampleMoveStep2;
    if (record.cellName == kSampleMove)
    {
        // A swap that lines up oxygen shows what the tutorial has just explained.
        CCellManager* cells = GetCellManager();
        CellPair move;
        if (cells == nullptr ||
            !(cells->FindHorizontalMove("oxygen", move) ||
              cells->FindVerticalMove("oxygen", move) || cells->FindHorizontalMove("any", move) ||
              cells->FindVerticalMove("any", move)))
            return false;
        mSampleMove[0] = move.first;
        mSampleMove[1] = move.second;
        target = mSampleMove[0];
    }
    else if (record.cellName == kSampleMoveStep2)
    {
        target = mSampleMove[1];
        // The partner has left the grid: a bubble waiting for a click on it would never
        // close, so the demonstration ends here and the player plays on.
        if (target == nullptr)
        {
            mMouseInputLocked = false;
            return true;
        }
    }
    else
    {
        target = FindCellOfKind(record.cellName);
        if (target == nullptr)
            return false;
        if (CUserManager* users = mContext.GetUserManager())
            users->SetFlag(record.cellName + "_help_flag", 1);
        if (!record.image.empty())
            image = mContext.GetImage(record.image);
    }

    HelpBubble* bubble = ShowHelpDialog(
        image, record.textId ? mContext.GetText(*record.textId) : L"", record.pictures);
    if (bubble == nullptr)
        return true;
    bubble->SetImageName(record.image);
    bubble->SetTargetCell(target);
    bubble->AnchorToCell();
    bubble->LayOutAgain();
    if (!record.linkStep.empty())
        bubble->SetLinkTo(record.linkStep);
    if (clickCell)
        bubble->HideOkButton();
    return true;
}

void CBaseBoard::ClickSampleCell(CCell* cell)
{
    CCellManager* cells = GetCellManager();
    if (cell == nullptr || cells == nullptr)
        return;
    const Vector2 centre = cell->GetCenter();
    cells->OnClick(int(centre.x * gUIScale), int(centre.y * gUIScale), kLeftClick);
}

void CBaseBoard::RunHelpStep(const std::string& step)
{
    if (step == "start_oxygen_help")
    {
        mDynamicHelp.push_back(StepRecord(3, kHelpImage, "oxygen", "start_sample_move"));
        mPlayTime = kStepPlayTime;
    }
    else if (step == "start_sample_move")
    {
        mDynamicHelp.push_back(StepRecord(19, kClickCellImage, kSampleMove, "sample_move_step_2"));
        mPlayTime = kStepPlayTime;
    }
    else if (step == "sample_move_step_2")
    {
        ClickSampleCell(mSampleMove[0]);
        mDynamicHelp.push_back(
            StepRecord(20, kClickCellImage, kSampleMoveStep2, "sample_move_step_2_end"));
        mPlayTime = kStepPlayTime;
    }
    else if (step == "sample_move_step_2_end")
    {
        ClickSampleCell(mSampleMove[1]);
        mMouseInputLocked = false;
    }
}

} // namespace Dudi
