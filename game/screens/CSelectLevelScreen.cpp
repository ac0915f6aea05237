// The level map screen.
#include "CSelectLevelScreen.h"

#include "CButton.h"
#include "CHelpDialog.h"
#include "CMainMenuScreen.h"
#include "GameApp.h"

#include "game/base/CXmlNode.h"
#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/effects/CFadeOverlay.h"
#include "game/profiles/CUserManager.h"
#include "game/rules/ConfigFile.h"
#include "game/screens/CSoundPlayer.h"
#include "game/text/TextLayout.h"

#include "core/FileHelpers.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Transform.h"
#include "platform/window/WinCodes.h"
#include "widgets/WidgetManager.h"

#include <cmath>
#include <cstdlib>

namespace Dudi
{

namespace
{

// Update starts this level once per profile, when an active profile's "tutorial" flag is not 1,
// and sets the flag as it does; clicks on the map pass true to StartLevel, while this start passes
// false.
constexpr const char* kTutorialLevel = "data\\configs\\level_0.xml";
// Winning this level opens the first competitions; the map then says so once.
constexpr const char* kCompetitionsOpenedBy = "data/configs/level_6.xml";
// Text id that ShowCompetitionHelp passes to GetText for the help bubble.
constexpr int kCompetitionHelpText = 25;
// After this many idle seconds the buttons and the far icons fade.
constexpr float kIdleFade = 5.0f;
// Clicks count only while the buttons are this visible.

} // namespace

// Each Root_Element "Level" element becomes one entry, in file order, even when its level file
// cannot be read. The level file is loaded only to see whether it has an AiSettings child, so a
// map of N levels reads N + 1 files.
std::vector<LevelMapEntry> ReadLevelMap(const std::string& path)
{
    std::vector<LevelMapEntry> levels;
    // The reader goes through the file layer, so the map may come from the pak archive;
    // a syntax error keeps the levels read before it.
    const bool opened =
        ReadStartElements(path,
                          [&](const XMLElement& element)
                          {
                              if (element.mSection != L"Root_Element" || element.mValue != L"Level")
                                  return;
                              LevelMapEntry entry;
                              // A missing attribute keeps its default: an empty file name, or
                              // position 0. Positions are in unscaled units and are multiplied by
                              // gUIScale when drawn.
                              ReadText(element, L"config", entry.levelFile);
                              int x = 0;
                              int y = 0;
                              ReadInt(element, L"x", x);
                              ReadInt(element, L"y", y);
                              entry.x = float(x);
                              entry.y = float(y);
                              const std::unique_ptr<CXmlNode> level = LoadXmlFile(entry.levelFile);
                              if (!level)
                                  ReportFileProblem("Level map", path,
                                                    "names the level \"" + entry.levelFile +
                                                        "\", which cannot be read");
                              // An unreadable level counts as a plain level, not a competition.
                              entry.competition = level && level->FindChild("AiSettings");
                              levels.push_back(entry);
                          });
    if (!opened)
        ReportFileProblem("Level map", path, "cannot be opened: the map shows no level");
    else if (levels.empty())
        ReportFileProblem("Level map", path, "names no level: the map shows no level");
    return levels;
}

// The screen owns both buttons until RemoveButtons hands them to deferred deletion. The map file
// is read once here, so a changed levels.xml only shows on a new screen.
CSelectLevelScreen::CSelectLevelScreen(GameApp* app)
    : mApp(app), mBackground(app->GetResImage("IMAGE_SELECTLEVEL")),
      mSmallFont(app->GetScaledFont("FONT_TEXT_MAIN_MENU_SMALL")),
      mHintFont(app->GetScaledFont("FONT_TEXT_HINTS")), mNext(new CButton(kNextId, this)),
      mBack(new CButton(kBackId, this)), mLevels(ReadLevelMap("data/levels.xml")),
      mNextUnderlay(app->GetImage("images/menu/next_level/next_level_button_under"))
{
    CFadeOverlay::GetInstance()->Restart();
    app->SelectCursor(0);
}

CSelectLevelScreen::~CSelectLevelScreen()
{
    // RemoveButtons nulls both pointers after queuing them with DeferDelete, and deleting a null
    // pointer does nothing, so the buttons are not deleted twice.
    delete mNext;
    delete mBack;
}

void CSelectLevelScreen::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    const float s = gUIScale;
    // Positions and sizes are given in unscaled units; at gUIScale 1.5, Next lands at 690, 978. A
    // button without an image keeps its old size and place.
    auto place = [s](CButton* button, float x, float y)
    {
        if (Image* image = button->mButtonImage)
            button->Resize(int(x * s), int(y * s), int(image->GetWidth() * s),
                           int(image->GetHeight() * s));
    };
    mNext->mButtonImage = mApp->GetResImage("IMAGE_BUTTON_NEXT");
    mNext->mOverImage = mApp->GetResImage("IMAGE_BUTTON_NEXT_OVER");
    mNext->mDownImage = mApp->GetResImage("IMAGE_BUTTON_NEXT_CLICKED");
    mNext->mDisabledImage = mApp->GetResImage("IMAGE_BUTTON_NEXT_DISABLED");
    place(mNext, 460, 652);
    manager->AddWidget(mNext);

    mBack->SetFont(mSmallFont);
    mBack->mLabel = mApp->GetText(1041);
    mBack->mButtonImage = mApp->GetResImage("IMAGE_BACK_TO_MENU_BUTTON");
    mBack->mOverImage = mApp->GetResImage("IMAGE_BACK_TO_MENU_BUTTON_OVER");
    mBack->mDownImage = mApp->GetResImage("IMAGE_BACK_TO_MENU_BUTTON_CLICKED");
    mBack->SetColor(ButtonColor::Label, gButtonLabelColor);
    mBack->SetColor(ButtonColor::LabelHilite, gButtonLabelHiliteColor);
    // The button is right-aligned: x is 1024 minus the image width before scaling, so its right
    // edge lands at 1024 * gUIScale.
    if (Image* image = mBack->mButtonImage)
        place(mBack, float(1024 - image->GetWidth()), 0);
    manager->AddWidget(mBack);

    // Next is disabled only once the map's last level is won, since nothing is left for it to
    // start.
    if (!mLevels.empty() && mApp->GetUserManager()->IsLevelCompleted(mLevels.back().levelFile))
        mNext->SetDisabled(true);
    FindLevels();
}

void CSelectLevelScreen::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    for (CButton* button : {mNext, mBack})
    {
        if (button)
            manager->RemoveWidget(button);
    }
}

void CSelectLevelScreen::RemoveButtons()
{
    // The screen leaves the manager while both buttons are still set. All three are only queued
    // for deletion, so the caller can still use mApp afterwards. The nulled pointers make Draw,
    // DrawOverlay, Update and RemovedFromManager skip the buttons.
    mWidgetManager->RemoveWidget(this);
    mApp->DeferDelete(this);
    mApp->DeferDelete(mNext);
    mApp->DeferDelete(mBack);
    mNext = nullptr;
    mBack = nullptr;
}

void CSelectLevelScreen::StartLevel(const std::string& levelFile)
{
    // The level file goes with the screen.
    const std::string level = levelFile;
    // mHoveredLevel and mCurrentLevel, the usual arguments, are fields of this screen, which is
    // why they are copied above before the screen is queued for deletion.
    RemoveButtons();
    mApp->StartLevel(level, true);
}

Image* CSelectLevelScreen::IconOf(size_t index, bool& locked)
{
    CUserManager* users = mApp->GetUserManager();
    const LevelMapEntry& level = mLevels[index];
    locked = false;
    // A completed level picks its icon by rank. Gold shows the gold icon of its kind, and only
    // plain levels have a silver icon, so a competition won with silver, or with any other rank,
    // shows the normal competition icon. An unwon level is open only if it is at mCurrentIndex;
    // every other one is locked.
    if (users->IsLevelCompleted(level.levelFile))
    {
        const std::wstring rank = users->GetLevelRank(level.levelFile);
        if (rank == L"gold")
            return mApp->GetResImage(level.competition ? "IMAGE_LEVELCOMPETITION_ICON_GOLD"
                                                       : "IMAGE_LEVEL_ICON_GOLD");
        if (rank == L"silver" && !level.competition)
            return mApp->GetResImage("IMAGE_LEVEL_ICON_SILVER");
        return mApp->GetResImage(level.competition ? "IMAGE_LEVELCOMPETITION_ICON"
                                                   : "IMAGE_LEVEL_ICON");
    }
    if (int(index) == mCurrentIndex)
        return mApp->GetResImage(level.competition ? "IMAGE_LEVELCOMPETITION_ICON"
                                                   : "IMAGE_LEVEL_ICON");
    locked = true;
    return mApp->GetResImage("IMAGE_LEVEL_ICON_UNACTIVE");
}

void CSelectLevelScreen::FindLevels()
{
    CUserManager* users = mApp->GetUserManager();
    Image* plainIcon = mApp->GetResImage("IMAGE_LEVEL_ICON");
    // The hit radius is the plain icon's scaled width, cut to whole pixels; without that icon
    // nothing can be hovered.
    const float radius = plainIcon ? float(int(plainIcon->GetWidth() * gUIScale)) : 0;
    mHoveredLevel.clear();
    // Found afresh each time: a level may have been won since.
    mCurrentIndex = -10;
    bool unfinishedBefore = false;
    for (size_t i = 0; i < mLevels.size(); ++i)
    {
        const LevelMapEntry& level = mLevels[i];
        const bool completed = users->IsLevelCompleted(level.levelFile);
        if (!completed && mCurrentIndex == -10)
        {
            mCurrentLevel = level.levelFile;
            mCurrentIndex = int(i);
            // A missing current level file sets mLevelFileMissing, which blocks Next and makes
            // Draw show text 1080; no method here sets the flag back to false.
            if (!FileExists(level.levelFile))
                mLevelFileMissing = true;
        }
        const float distance = std::hypot(mMouseX - level.x, mMouseY - level.y);
        // Only levels up to the first unwon one can be hovered, because unfinishedBefore is set
        // after this test. With levels 0 and 1 won and level 2 not, levels 0, 1 and 2 respond and
        // levels 3 onward do not. Where icons overlap, the later one wins.
        if (distance < radius && !unfinishedBefore)
        {
            mHoveredLevel = level.levelFile;
            if (!FileExists(level.levelFile))
            {
                mHoveredLevel.clear();
                mLevelFileMissing = true;
            }
        }
        if (!completed)
            unfinishedBefore = true;
    }
}

void CSelectLevelScreen::Draw(Graphics* g)
{
    const float s = gUIScale;
    DeferOverlay(0);
    if (mBackground)
        g->DrawImageStretched(mBackground, 0, 0, mWidth, mHeight);
    g->SetColorizeImages(true);
    for (size_t i = 0; i < mLevels.size(); ++i)
    {
        const LevelMapEntry& level = mLevels[i];
        g->SetColor(Color(255, 255, 255, int(level.alpha)));
        bool locked = false;
        Image* icon = IconOf(i, locked);
        if (!icon)
            continue;
        Transform transform;
        transform.Scale(s * level.scale, s * level.scale);
        g->DrawImagePartTransformF(icon, transform, Rect(0, 0, icon->GetWidth(), icon->GetHeight()),
                                   level.x * s, level.y * s);
    }
    g->SetColor(Color(255, 255, 255, int(mButtonAlpha)));
    // The underlay sits 8 units up and to the left of Next's place, and it fades with the buttons.
    if (mNextUnderlay)
        g->DrawImageStretched(mNextUnderlay, int(452 * s), int(644 * s),
                              int(mNextUnderlay->GetWidth() * s),
                              int(mNextUnderlay->GetHeight() * s));
    g->SetColorizeImages(false);
    for (CButton* button : {mNext, mBack})
    {
        if (button)
            button->mAlpha = mButtonAlpha;
    }
    if (mLevelFileMissing)
    {
        Font* font = mApp->GetScaledFont("FONT_TEXT_MAIN_MENU");
        const std::wstring text = mApp->GetText(1080);
        g->SetFont(font);
        g->SetColor(Color(0, 0, 0));
        const int width = font ? font->StringWidth(text) : 0;
        g->DrawString(text, int((512 - width / 2) * s), int(384 * s));
    }
    if (auto* help = dynamic_cast<CGameDialog*>(mApp->FindDialog(DialogId::Help)))
        help->DrawZoom(g);
}

void CSelectLevelScreen::DrawOverlay(Graphics* g)
{
    CFadeOverlay::GetInstance()->Draw(g);
    if (mTipAlpha <= 0 || !mNext)
        return;
    const float s = gUIScale;
    const std::wstring text = mApp->GetText(1190);
    const int alpha = int(mTipAlpha);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    DrawTipBox(g, mApp, int((mHintFont ? mHintFont->StringWidth(text) : 0) + 20 * s),
               float(int(mNext->mX / s + 75 - mX / s)), float(int(mNext->mY / s - mY / s - 15)));
    g->SetColorizeImages(false);
    g->SetFont(mHintFont);
    g->SetColor(Color(0, 0, 0, alpha));
    g->DrawString(text, int(mNext->mX + 90 * s - mX), int(mNext->mY - mY * s));
}

void CSelectLevelScreen::Update()
{
    if (!mApp->mActive)
        return;
    Widget::Update();
    MarkDirty();
    CUserManager* users = mApp->GetUserManager();
    // Each of the three checks below returns after acting, so a tutorial start, the competition
    // help or an open bubble each skip the rest of this update.
    if (users->GetActiveUser() && users->GetFlag("tutorial") != 1)
    {
        RemoveButtons();
        users->SetFlag("tutorial", 1);
        mApp->StartLevel(kTutorialLevel, false);
        return;
    }
    if (users->GetActiveUser() && users->GetFlag("competition_open_help") != 1 &&
        users->IsLevelCompleted(kCompetitionsOpenedBy))
    {
        // Told once per profile; a player who keeps tips off is not told, and not later.
        if (users->GetFlag("disable_tips") != 1)
            ShowCompetitionHelp();
        users->SetFlag("competition_open_help", 1);
        return;
    }
    // The map stands still under the bubble.
    if (mApp->FindDialog(DialogId::Help))
    {
        // Holding mIdleTime at 0 keeps the buttons from fading while the bubble is up.
        mIdleTime = 0;
        return;
    }
    // Each update counts as 0.01 s, so kIdleFade is reached after 500 updates without input.
    mIdleTime += 0.01f;
    FindLevels();
    UpdateScales();

    const float s = gUIScale;
    bool overNext = false;
    // The tip fades in only while the pointer lies inside the scaled image rectangle of an enabled
    // Next that is visible enough to click.
    if (mNext && !mNext->mDisabled && mButtonAlpha >= CButton::kClickableAlpha && mNext->mButtonImage)
    {
        const int mx = mWidgetManager->mLastMouseX;
        const int my = mWidgetManager->mLastMouseY;
        overNext = mNext->mX <= mx && mx <= mNext->mX + int(mNext->mButtonImage->GetWidth() * s) &&
                   mNext->mY <= my && my <= mNext->mY + int(mNext->mButtonImage->GetHeight() * s);
    }
    // At 4.5 per update, the tip goes from 0 to 255 in 57 updates.
    mTipAlpha = Clamp(mTipAlpha + (overNext ? 4.5f : -4.5f), 0, 255);

    const bool idle = mIdleTime > kIdleFade;
    mButtonAlpha = Approach(mButtonAlpha, idle ? 0 : 255, 2.0f);
    for (size_t i = 0; i < mLevels.size(); ++i)
    {
        float target = 255;
        if (idle)
        {
            const int distance = std::abs(mCurrentIndex - int(i));
            // When idle, icons near the current level stay visible: distance 0 or 1 keeps 255, 2
            // gives 127.5, 3 gives 85, and anything farther fades to 0. With every level won,
            // mCurrentIndex is -10, so every icon is more than 3 away and all of them fade.
            target = distance > 3 ? 0 : distance == 0 ? 255 : 255.0f / distance;
        }
        mLevels[i].alpha = Approach(mLevels[i].alpha, target, 2.0f);
    }
}

// The bubble is centred on the application at the image's scaled size; a missing image gives a 0
// by 0 dialog. It is registered as the Help dialog, which Update checks to freeze the map and Draw
// asks to draw its zoom.
void CSelectLevelScreen::ShowCompetitionHelp()
{
    Image* image = mApp->GetImage("images/help/Help_big");
    auto* help = new CHelpDialog(mApp, image, mApp->GetText(kCompetitionHelpText));
    const int width = image ? int(image->GetWidth() * gUIScale) : 0;
    const int height = image ? int(image->GetHeight() * gUIScale) : 0;
    help->Resize(mApp->mWidth / 2 - width / 2, mApp->mHeight / 2 - height / 2, width, height);
    mApp->RegisterDialog(DialogId::Help, help);
    mWidgetManager->SetFocus(help);
}

void CSelectLevelScreen::UpdateScales()
{
    // Other levels grow by 0.01 per update up to 1.15 while hovered, and shrink back to 1.0
    // otherwise. The current level pulses by 0.003 per update between 1.0 and 1.15, or between
    // 1.15 and 1.3 while hovered. It turns only after passing a bound: starting from 1.0, it
    // exceeds 1.15 after about 51 updates.
    for (LevelMapEntry& level : mLevels)
    {
        const bool hovered = level.levelFile == mHoveredLevel;
        if (level.levelFile != mCurrentLevel)
        {
            level.scale = Clamp(level.scale + (hovered ? 0.01f : -0.01f), 1.0f, 1.15f);
            continue;
        }
        const float lower = hovered ? 1.15f : 1.0f;
        const float upper = hovered ? 1.3f : 1.15f;
        level.scale += mPulseDirection * 0.3f / 100;
        if (level.scale > upper)
            mPulseDirection = -1;
        else if (level.scale < lower)
            mPulseDirection = 1;
    }
}

void CSelectLevelScreen::MouseMove(int x, int y)
{
    // The pointer is stored in unscaled units, the same units as each level's x and y, for the
    // hover test in FindLevels.
    mMouseX = x / gUIScale;
    mMouseY = y / gUIScale;
    mIdleTime = 0;
    FindLevels();
}

void CSelectLevelScreen::MouseDown(int /*x*/, int /*y*/, int clickCount)
{
    mIdleTime = 0;
    // The press position is ignored. The click goes to the level FindLevels last found under the
    // pointer, and only single clicks count, only while the buttons are visible enough.
    if (mButtonAlpha >= CButton::kClickableAlpha && clickCount == 1 && !mHoveredLevel.empty())
        StartLevel(mHoveredLevel);
}

void CSelectLevelScreen::KeyDown(int key)
{
    if (key != platform::VirtualKey::Escape)
        return;
    RemoveButtons();
    mApp->GoMainMenu();
}

void CSelectLevelScreen::OnButtonEnter(int /*id*/)
{
    // Entering a button wakes a faded map; the sound plays only once the button can be clicked.
    mIdleTime = 0;
    if (mButtonAlpha >= CButton::kClickableAlpha)
        CSoundPlayer::GetInstance()->Play("SOUND_OVER_BUTTON", 0);
}

void CSelectLevelScreen::OnButtonClick(int id)
{
    mIdleTime = 0;
    if (mButtonAlpha < CButton::kClickableAlpha)
        return;
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
    if (id == kBackId)
    {
        RemoveButtons();
        mApp->GoMainMenu();
    }
    else if (id == kNextId && !mLevelFileMissing && !mCurrentLevel.empty())
    {
        // Next starts the current level only if no level file has been found missing and a current
        // level has been set.
        StartLevel(mCurrentLevel);
    }
}

} // namespace Dudi
