// The competition screen: the eight competitions with their locks, plates and stars.
#include "CCompetitionScreen.h"

#include "CButton.h"
#include "GameApp.h"

#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/effects/CFadeOverlay.h"
#include "game/effects/CSwimmer.h"
#include "game/particles/CParticleManager.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CSoundPlayer.h"

#include "graphics/Color.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "platform/window/WinCodes.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

namespace
{

// Update adds 0.01 per active update, so the buttons start to fade after 500 updates with no mouse
// activity.
constexpr float kIdleFadeSeconds = 5.0f;

struct Competition
{
    const char* images; // the normal image; "_OVER" and "_UNACTIVE" follow from it
    int x;              // the button's centre, logical pixels
    int y;
    // The level whose completion enables this button in the current profile.
    const char* unlockedBy;
    // The contest level started by a click, passed on exactly as written here, backslashes
    // included.
    const char* level;
};

// Indexed by competition id minus 1; the first four sit in a row at y 192 and the last four at y
// 576.
constexpr Competition kCompetitions[CCompetitionScreen::kCompetitionCount] = {
    {"IMAGE_COMPETITION_1", 204, 192, "data/configs/level_6.xml",
     "data\\configs\\competition\\1.xml"},
    {"IMAGE_COMPETITION_2", 409, 192, "data/configs/level_6.xml",
     "data\\configs\\competition\\2.xml"},
    {"IMAGE_COMPETITION_3", 614, 192, "data/configs/level_12.xml",
     "data\\configs\\competition\\3.xml"},
    {"IMAGE_COMPETITION_4", 819, 192, "data/configs/level_18.xml",
     "data\\configs\\competition\\4.xml"},
    {"IMAGE_COMPETITION_5", 204, 576, "data/configs/level_20.xml",
     "data\\configs\\competition\\5.xml"},
    {"IMAGE_COMPETITION_6", 409, 576, "data/configs/level_22.xml",
     "data\\configs\\competition\\6.xml"},
    {"IMAGE_COMPETITION_7", 614, 576, "data/configs/level_24.xml",
     "data\\configs\\competition\\7.xml"},
    {"IMAGE_COMPETITION_SHARK", 819, 576, "data/configs/level_28.xml",
     "data\\configs\\competition\\shark.xml"},
};

// Where the last mouse move over this screen was, for the whole run.
BubbleTrail gCompetitionBubbles;

// Guards every lookup into kCompetitions, so an id of 0, a negative id or a larger id yields an
// empty path.
bool IsCompetitionId(int id)
{
    return id >= 1 && id <= CCompetitionScreen::kCompetitionCount;
}

} // namespace

std::string CCompetitionScreen::UnlockingLevel(int id)
{
    return IsCompetitionId(id) ? kCompetitions[id - 1].unlockedBy : "";
}

std::string CCompetitionScreen::CompetitionLevel(int id)
{
    return IsCompetitionId(id) ? kCompetitions[id - 1].level : "";
}

CCompetitionScreen::CCompetitionScreen(GameApp* app)
    : mParticles(std::make_unique<CParticleManager>(60)), mApp(app)
{
    mSmallFont = app->GetScaledFont("FONT_TEXT_MAIN_MENU_SMALL");
    mPlateLocked = app->GetResImage("IMAGE_COMPETITION_BUTTON_LOCKED");
    mPlate = app->GetResImage("IMAGE_COMPETITION_BUTTON");
    mPlateOver = app->GetResImage("IMAGE_COMPETITION_BUTTON_OVER");
    CFadeOverlay::GetInstance()->Restart();
    mSwimmers = MakeMenuSwimmers(app);
    mBackground = ReadMenuBackground(app, "data/mainMenu.xml", nullptr);
    mStar = app->GetImage("images/menu/star");
}

CCompetitionScreen::~CCompetitionScreen()
{
    // The screen deletes the buttons it created in AddedToManager.
    for (CButton* button : mButtons)
        delete button;
}

CButton* CCompetitionScreen::GetButton(int id) const
{
    // Ids 1 to kBackId map to mButtons[0] to mButtons[kBackId - 1]; any other id answers null.
    return id >= 1 && id <= kBackId ? mButtons[id - 1] : nullptr;
}

void CCompetitionScreen::AddedToManager(WidgetManager* manager)
{
    // Every competition tile is placed with half the first image's size, not its own. For example,
    // a first image 180 wide puts the first tile's left edge at 204 - 90 = 114 logical pixels
    // before scaling.
    Image* first = mApp->GetResImage(kCompetitions[0].images);
    const int w1 = first ? first->GetWidth() : 0;
    const int h1 = first ? first->GetHeight() : 0;
    Widget::AddedToManager(manager);
    const float s = gUIScale;

    auto* back = new CButton(kBackId, this);
    back->SetFont(mSmallFont);
    back->mLabel = mApp->GetText(1041);
    back->mButtonImage = mApp->GetResImage("IMAGE_BACK_TO_MENU_BUTTON");
    back->mOverImage = mApp->GetResImage("IMAGE_BACK_TO_MENU_BUTTON_OVER");
    back->mDownImage = mApp->GetResImage("IMAGE_BACK_TO_MENU_BUTTON_CLICKED");
    back->SetColor(ButtonColor::Label, gButtonLabelColor);
    back->SetColor(ButtonColor::LabelHilite, gButtonLabelHiliteColor);
    // The back button sits flush with the right edge of the 1024-wide logical screen, at the top;
    // without its image it keeps its default size.
    if (Image* image = back->mButtonImage)
        back->Resize(int((1024 - image->GetWidth()) * s), 0, int(image->GetWidth() * s),
                     int(image->GetHeight() * s));
    manager->AddWidget(back);
    mButtons[kBackId - 1] = back;

    CUserManager* users = mApp->GetUserManager();
    for (int id = 1; id <= kCompetitionCount; ++id)
    {
        const Competition& competition = kCompetitions[id - 1];
        const std::string images = competition.images;
        auto* button = new CButton(id, this);
        button->mButtonImage = mApp->GetResImage(images);
        button->mOverImage = mApp->GetResImage(images + "_OVER");
        button->mDisabledImage = mApp->GetResImage(images + "_UNACTIVE");
        const int width = button->mButtonImage ? button->mButtonImage->GetWidth() : 0;
        const int height = button->mButtonImage ? button->mButtonImage->GetHeight() : 0;
        button->Resize(int((competition.x - w1 / 2) * s), int((competition.y - h1 / 2) * s),
                       int(width * s), int(height * s));
        manager->AddWidget(button);
        // Unlocking is checked only here, when the screen is added, so it reflects the profile at
        // that moment.
        button->SetDisabled(!users->IsLevelCompleted(competition.unlockedBy));
        mButtons[id - 1] = button;
    }
}

void CCompetitionScreen::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    RemoveScreenButtons(manager, mButtons, kBackId);
}

void CCompetitionScreen::RemoveButtons()
{
    LeaveScreen(mApp, this, mButtons, kBackId);
}

void CCompetitionScreen::GoBack()
{
    RemoveButtons();
    mApp->GoMainMenu();
}

void CCompetitionScreen::OnButtonClick(int id)
{
    mIdleTime = 0;
    // A button faded out of sight must not start a contest the player cannot see.
    if (mButtonAlpha < CButton::kClickableAlpha)
        return;
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
    if (id == kBackId)
    {
        GoBack();
        return;
    }
    if (!IsCompetitionId(id))
        return;
    // The screen and its buttons go before the level is asked for, as every screen does.
    RemoveButtons();
    mApp->StartLevel(kCompetitions[id - 1].level, false);
}

void CCompetitionScreen::OnButtonEnter(int /*id*/)
{
    mIdleTime = 0;
    CSoundPlayer::GetInstance()->Play("SOUND_OVER_BUTTON", 0);
}

// The tiles cover most of the screen, and a move over them must bring it back too.
void CCompetitionScreen::OnButtonMouseMove(int /*id*/, int /*x*/, int /*y*/)
{
    mIdleTime = 0;
}

void CCompetitionScreen::OnButtonDown(int /*id*/, int /*clickCount*/)
{
    mIdleTime = 0;
}

void CCompetitionScreen::MouseDown(int /*x*/, int /*y*/, int /*clickCode*/)
{
    mIdleTime = 0;
}

void CCompetitionScreen::KeyDown(int key)
{
    // Escape goes back whatever the button alpha, unlike a click, which is ignored while the
    // buttons are faded.
    if (key == platform::VirtualKey::Escape)
        GoBack();
}

void CCompetitionScreen::MouseMove(int x, int y)
{
    mIdleTime = 0;
    FollowMouseWithBubbles(mApp, mParticles.get(), gCompetitionBubbles, x, y);
}

void CCompetitionScreen::Update()
{
    Widget::Update();
    // Marking dirty on every update keeps the moving sea redrawn. While the app is inactive
    // nothing moves and the idle time does not grow.
    MarkDirty();
    if (!mApp->mActive)
        return;
    // A fixed step of 0.01 per update, not the measured time between updates.
    mParticles->Update(0.01f);
    for (const auto& swimmer : mSwimmers)
        swimmer->Update(1.0f, true);
    mIdleTime += 0.01f;
    // Steps toward 0 once the idle time passes kIdleFadeSeconds, and back toward 255 as soon as
    // any activity resets it.
    mButtonAlpha = Approach(mButtonAlpha, mIdleTime > kIdleFadeSeconds ? 0.0f : 255.0f, 2.0f);
    for (CButton* button : mButtons)
    {
        if (button)
            button->mAlpha = mButtonAlpha;
    }
}

// The plate under a tile: locked when disabled, and lit only when hovered and clickable, so a
// faded tile shows the plain plate.
Image* CCompetitionScreen::PlateOf(int id) const
{
    const CButton* button = GetButton(id);
    if (!button || !IsCompetitionId(id))
        return nullptr;
    if (button->mDisabled)
        return mPlateLocked;
    return button->mIsOver && button->IsClickable() ? mPlateOver : mPlate;
}

void CCompetitionScreen::Draw(Graphics* g)
{
    const float s = gUIScale;
    DeferOverlay(0);
    DrawMenuSea(g, mBackground, mSwimmers, mParticles.get());

    g->SetColorizeImages(true);
    // The plates are colourized at mButtonAlpha so they fade together with the buttons drawn on
    // them.
    g->SetColor(Color(255, 255, 255, int(mButtonAlpha)));
    for (int id = 1; id <= kCompetitionCount; ++id)
    {
        const CButton* button = GetButton(id);
        Image* plate = PlateOf(id);
        // A non-null plate implies a non-null button, since PlateOf answers null for a missing
        // button.
        if (plate)
            g->DrawImageStretched(plate, button->mX, button->mY, int(plate->GetWidth() * s),
                                  int(plate->GetHeight() * s));
    }
    g->SetColorizeImages(false);
}

void CCompetitionScreen::DrawOverlay(Graphics* g)
{
    const float s = gUIScale;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, int(mButtonAlpha)));
    // A missing star image skips every star.
    for (int id = 1; id <= kCompetitionCount && mStar; ++id)
    {
        const CButton* button = GetButton(id);
        if (!button || !button->mButtonImage)
            continue;
        // One star for the first competition, eight for the shark, in a column down the
        // badge's right edge.
        const int x = int(button->mX + (button->mButtonImage->GetWidth() - 25) * s);
        for (int star = 0; star < id; ++star)
            g->DrawImageStretched(mStar, x, int(button->mY + (15 + 17 * star) * s),
                                  int(mStar->GetWidth() * s), int(mStar->GetHeight() * s));
    }
    g->SetColorizeImages(false);
    // Drawn last, so the fade covers the stars and everything drawn before them.
    CFadeOverlay::GetInstance()->Draw(g);
}

} // namespace Dudi
