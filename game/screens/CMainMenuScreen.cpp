// The main menu: logos, the sea with its swimmers and bubbles, the four menu buttons, the
// profiles button, the idle fade and the dialogs it opens.
#include "CMainMenuScreen.h"

#include "platform/system/DebugOutput.h"

#include "CButton.h"
#include "COptionsDialog.h"
#include "CUserManagerDialog.h"
#include "GameApp.h"

#include "game/base/CXmlNode.h"
#include "game/base/FloatHelpers.h"
#include "game/base/UIScale.h"
#include "game/effects/CSwimmer.h"
#include "game/effects/PixelHelpers.h"
#include "game/particles/CParticleEmitter.h"
#include "game/particles/CParticleManager.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CSoundPlayer.h"
#include "game/text/FittedFont.h"

#include "core/MersenneTwister.h"
#include "graphics/DDImage.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "resources/ImageFont.h"
#include "widgets/WidgetManager.h"

#include <cstdlib>
#include <sstream>

namespace Dudi
{

// True while the startup logos run. The shown code only ever sets it to false, so later menu
// visits skip the logos.
bool gShowLogos = true;
// ReadMenuBackground may overwrite this with the file's text_color.
Color gMenuTextColor(255, 0, 0);
const Color gButtonLabelColor(0, 0, 0);
const Color gButtonLabelHiliteColor(0, 50, 255);

namespace
{

// The profiles button's centre, in logical pixels.
constexpr int kProfilesCentreX = 170;
// What the greeting keeps clear of the profiles picture's edges on each side: its shadow
// and its rim, in logical pixels.
constexpr int kProfilesRim = 20;
// mIdleTime counts 0.01 per update, so the buttons start fading after 500 updates without input.
constexpr float kIdleFadeSeconds = 5.0f;
// Below this alpha the buttons do not take clicks.

struct ButtonPlace
{
    int id;
    int text;
    int x;
    int y;
};

// In the order of the screen's buttons: Quit, Play, Competition, Options.
constexpr ButtonPlace kButtonPlaces[4] = {
    {CMainMenuScreen::kQuit, 1003, 755, 302},
    {CMainMenuScreen::kPlay, 1000, 755, 66},
    {CMainMenuScreen::kCompetition, 1001, 755, 145},
    {CMainMenuScreen::kOptions, 1004, 755, 223},
};

// Where the last mouse move over the main menu was, for the whole run.
BubbleTrail gBubbleTrail;

// The numbers of a blank-separated list; empty when any piece is not a number.
std::vector<double> ReadNumbers(const std::string& text)
{
    // Splits on whitespace. Callers check the count: three for a colour, two for a position.
    std::istringstream in(text);
    std::vector<double> numbers;
    std::string piece;
    while (in >> piece)
        numbers.push_back(std::strtod(piece.c_str(), nullptr));
    return numbers;
}

// Only pictures on the requested layer are drawn, and missing images are skipped. Positions and
// sizes are layout units scaled to pixels.
void DrawBackground(Graphics* g, const std::vector<MenuPicture>& objects, bool afterFish)
{
    const float s = gUIScale;
    for (const MenuPicture& object : objects)
    {
        if (object.mAfterFish != afterFish || !object.mImage)
            continue;
        g->DrawImageStretched(object.mImage, int(object.mX * s), int(object.mY * s),
                              int(object.mImage->GetWidth() * s),
                              int(object.mImage->GetHeight() * s));
    }
}

} // namespace

// A missing file gives an empty list. The colour changes only when text_color has exactly three
// numbers. Only the root's first child is read, and only if it is BackgroundObjects. Every child
// gives an entry, even one without a loadable picture.
std::vector<MenuPicture> ReadMenuBackground(GameApp* app, const std::string& path, Color* textColor)
{
    std::vector<MenuPicture> objects;
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(path);
    if (!root)
        return objects;
    if (const CXmlAttribute* colour = textColor ? root->FindAttribute("text_color") : nullptr)
    {
        const std::vector<double> rgb = ReadNumbers(colour->mValue);
        if (rgb.size() == 3)
        {
            textColor->mRed = int(rgb[0]);
            textColor->mGreen = int(rgb[1]);
            textColor->mBlue = int(rgb[2]);
        }
    }
    const CXmlNode* list = root->GetChild(0);
    if (!list || list->GetName() != "BackgroundObjects")
        return objects;
    for (unsigned i = 0; i < list->GetChildCount(); ++i)
    {
        const CXmlNode* child = list->GetChild(int(i));
        MenuPicture object;
        if (const CXmlAttribute* name = child->FindAttribute("name"))
        {
            MemoryImage* image = app->GetImage(name->mValue);
            if (!image)
                platform::DebugOutput(path + " names the picture " + name->mValue +
                                      ", which cannot be loaded\n");
            // A full-screen background is drawn opaque.
            if (image && image->GetWidth() == 1024 && image->GetHeight() == 768)
                SetImageAlpha(image, 255, false);
            object.mImage = image;
        }
        if (const CXmlAttribute* afterFish = child->FindAttribute("afterFish"))
            object.mAfterFish = std::atoi(afterFish->mValue.c_str()) != 0;
        if (const CXmlAttribute* pos = child->FindAttribute("pos"))
        {
            const std::vector<double> xy = ReadNumbers(pos->mValue);
            if (xy.size() == 2)
            {
                object.mX = float(xy[0]);
                object.mY = float(xy[1]);
            }
        }
        objects.push_back(object);
    }
    return objects;
}

std::vector<std::unique_ptr<CSwimmer>> MakeMenuSwimmers(GameApp* app)
{
    std::vector<std::unique_ptr<CSwimmer>> swimmers;
    CUser* user = app->GetUserManager()->GetActiveUser();
    // One swimmer, plus one for every five completed levels. With 12 levels that is 12 / 5 + 1 =
    // 3.
    const size_t count = user ? user->mCompletedLevels.size() / 5 + 1 : 1;
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned pick = Rand(100u);
        // The kinds come out roughly 30%, 30% and 40%.
        const char* id = pick < 30   ? "IMAGE_CELL_RAK"
                         : pick < 60 ? "IMAGE_CELL_YELLOW_TANG"
                                     : "IMAGE_CELL_YELLOW";
        swimmers.push_back(std::make_unique<CSwimmer>(app, app->GetResImage(id)));
    }
    return swimmers;
}

// The order sets the layers: back pictures, swimmers, afterFish pictures, then particles on top.
void DrawMenuSea(Graphics* g, const std::vector<MenuPicture>& background,
                 const std::vector<std::unique_ptr<CSwimmer>>& swimmers,
                 CParticleManager* particles)
{
    DrawBackground(g, background, false);
    for (const auto& swimmer : swimmers)
        swimmer->Draw(g);
    DrawBackground(g, background, true);
    particles->Draw(g);
}

// Positions are kept in layout units. The first call only seeds the trail.
void FollowMouseWithBubbles(GameApp* app, CParticleManager* particles, BubbleTrail& trail, int x,
                            int y)
{
    x = int(x / gUIScale);
    y = int(y / gUIScale);
    if (!trail.mKnown)
    {
        trail.mKnown = true;
        trail.mX = x;
        trail.mY = y;
    }
    // A bubble emitter starts once the pointer has moved more than 15 units, in x plus y, since
    // the last call. Going from (100, 100) to (110, 108) is 18, so a bubble appears. The trail
    // moves on every call, so slow moves never build up to a bubble.
    if (std::abs(x - trail.mX) + std::abs(y - trail.mY) > 15)
    {
        const ParticleDef& bubble = app->GetParticleDef("particles/bubble.psi");
        if (CParticleEmitter* emitter = particles->AddEmitter(
                bubble.mParams, app->GetResImage("IMAGE_BUBBLE"), float(x), float(y)))
            emitter->mAdditive = bubble.mAdditive;
    }
    trail.mX = x;
    trail.mY = y;
}

// Null entries are skipped, as LeaveScreen may have cleared them.
void RemoveScreenButtons(WidgetManager* manager, CButton* const* buttons, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (buttons[i])
            manager->RemoveWidget(buttons[i]);
    }
}

// The screen is removed before the buttons are nulled. The destructor's delete loop then finds
// nulls and does not delete buttons already queued for deletion.
void LeaveScreen(GameApp* app, Widget* screen, CButton** buttons, size_t count)
{
    screen->mWidgetManager->RemoveWidget(screen);
    app->DeferDelete(screen);
    for (size_t i = 0; i < count; ++i)
    {
        app->DeferDelete(buttons[i]);
        buttons[i] = nullptr;
    }
}

// mOverlay is an 8×8 picture filled black at mOverlayAlpha and stretched over the screen. The
// first logo is shown first.
CMainMenuScreen::CMainMenuScreen(GameApp* app)
    : mParticles(std::make_unique<CParticleManager>(60)), mApp(app)
{
    mMenuFont = app->GetScaledFont("FONT_TEXT_MAIN_MENU");
    mSmallFont = app->GetScaledFont("FONT_TEXT_MAIN_MENU_SMALL");
    mPanel = app->GetImage("images/menu/podloshka");
    mLogos[0] = app->GetImage("IMAGES/LOGOS/LOGO1");
    mLogos[1] = app->GetImage("IMAGES/LOGOS/LOGO2");
    mLogos[2] = app->GetImage("IMAGES/LOGOS/LOGO3");
    mMenuLogo = app->GetImage("IMAGES/LOGOS/menu_logo");
    mCurrentLogo = mLogos[0];
    mOverlay = std::make_unique<DDImage>();
    mOverlay->Create(8, 8);
    mProfilesImages[0] = app->GetImage("images/menu/profiles_button");
    mProfilesImages[1] = app->GetImage("images/menu/profiles_button_over");
    mProfilesImages[2] = app->GetImage("images/menu/profiles_button_clicked");

    mSwimmers = MakeMenuSwimmers(app);
    mBackground = ReadMenuBackground(app, "data/mainMenu.xml", &gMenuTextColor);
    app->SelectCursor(0);
}

// Buttons handed to LeaveScreen are null here, so only buttons still owned are deleted.
CMainMenuScreen::~CMainMenuScreen()
{
    for (CButton* button : mButtons)
        delete button;
}

CButton* CMainMenuScreen::GetButton(int id) const
{
    for (CButton* button : mButtons)
    {
        if (button && button->mId == id)
            return button;
    }
    return nullptr;
}

void CMainMenuScreen::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    const float s = gUIScale;
    // The four buttons are created each time the screen joins a manager, and placed from
    // kButtonPlaces in layout units.
    for (int i = 0; i < 4; ++i)
    {
        const ButtonPlace& place = kButtonPlaces[i];
        auto* button = new CButton(place.id, this);
        button->SetFont(mMenuFont);
        // An image font is scaled by the UI scale to match the scaled button pictures.
        if (auto* font = dynamic_cast<ImageFont*>(button->mFont))
            font->SetScale(s);
        button->mLabel = mApp->GetText(place.text);
        button->mButtonImage = mApp->GetResImage("IMAGE_MAINMENU_BUTTON");
        button->mOverImage = mApp->GetResImage("IMAGE_MAINMENU_BUTTON_OVER");
        button->mDownImage = mApp->GetResImage("IMAGE_MAINMENU_BUTTON_CLICKED");
        button->SetColor(0, gMenuTextColor);
        button->SetColor(1, gButtonLabelHiliteColor);
        const int width = button->mButtonImage ? button->mButtonImage->GetWidth() : 0;
        const int height = button->mButtonImage ? button->mButtonImage->GetHeight() : 0;
        button->Resize(int(place.x * s), int(place.y * s), int(width * s), int(height * s));
        manager->AddWidget(button);
        mButtons[i] = button;
    }
    // While the logos run, the buttons stay hidden.
    if (gShowLogos)
        SetButtonsVisible(false);
}

void CMainMenuScreen::RemovedFromManager(WidgetManager* manager)
{
    Widget::RemovedFromManager(manager);
    RemoveScreenButtons(manager, mButtons, 4);
}

void CMainMenuScreen::RemoveButtons()
{
    LeaveScreen(mApp, this, mButtons, 4);
}

void CMainMenuScreen::SetButtonsVisible(bool visible)
{
    for (CButton* button : mButtons)
    {
        if (button)
            button->SetVisible(visible);
    }
}

void CMainMenuScreen::FillOverlay()
{
    // Only the low byte of the alpha is used. The fill colour is black.
    FillImage(mOverlay.get(), uint8_t(int(mOverlayAlpha) & 0xFF), 0, 0, 0);
}

void CMainMenuScreen::Update()
{
    // While the application is inactive, nothing on the menu moves.
    if (!mApp->mActive)
        return;
    Widget::Update();
    MarkDirty();
    if (gShowLogos)
    {
        // The buttons are hidden on every logo update, then shown once the last logo has faded
        // out.
        SetButtonsVisible(false);
        if (UpdateLogos())
        {
            gShowLogos = false;
            SetButtonsVisible(true);
        }
        FillOverlay();
        return;
    }
    mIdleTime += 0.01f;
    const bool dialogOpen = mApp->FindDialog(DialogId::Options) ||
                            mApp->FindDialog(DialogId::UserManager) ||
                            mApp->FindDialog(DialogId::CreateUser);
    // An open options or profile dialog keeps the menu from counting as idle.
    if (dialogOpen)
        mIdleTime = 0;
    // The button alpha heads to 0 after the idle time and back to 255 otherwise, moving 2 per
    // update (about 128 updates end to end).
    mButtonAlpha = Approach(mButtonAlpha, mIdleTime > kIdleFadeSeconds ? 0.0f : 255.0f, 2.0f);
    for (CButton* button : mButtons)
    {
        if (button)
            button->mAlpha = mButtonAlpha;
    }
    mParticles->Update(0.01f);
    if (mOverlayAlpha > 0)
    {
        // The black overlay clears at 2.55 per update, so a full fade takes 100 updates.
        mOverlayAlpha -= 2.55f;
        FillOverlay();
    }
    // The dialog check keeps this from opening a second create-user dialog each update.
    if (mApp->GetUserManager()->GetUserCount() == 0 && !mApp->FindDialog(DialogId::CreateUser))
        mApp->ShowCreateUserDialog();
    for (const auto& swimmer : mSwimmers)
        swimmer->Update(1.0f, true);
    if (!dialogOpen)
        UpdateProfilesHover();
    // A click starts this timer at 0.2. It shows the pressed picture for about 20 updates and then
    // opens the profiles dialog.
    if (mProfilesTimer >= 0)
    {
        mProfilesHover = true;
        mProfilesTimer -= 0.01f;
        if (mProfilesTimer < 0)
            OpenProfileManager();
    }
}

// The hit box runs from the centre ± half the picture width, and from 10 to height + 10 in layout
// units. A 200 wide picture at scale 1 takes x between 70 and 270, exclusive. The sound plays only
// on entering.
void CMainMenuScreen::UpdateProfilesHover()
{
    const float s = gUIScale;
    Image* normal = mProfilesImages[0];
    const int w = normal ? normal->GetWidth() : 0;
    const int h = normal ? normal->GetHeight() : 0;
    const int left = int((kProfilesCentreX - w / 2) * s);
    const int right = int((kProfilesCentreX + w / 2) * s);
    const int mx = mWidgetManager->mLastMouseX;
    const float my = float(mWidgetManager->mLastMouseY);
    const bool hover = mWidgetManager->mMouseInWindow && left < mx && mx < right && 10 * s < my &&
                       my < (h + 10) * s;
    if (hover && !mProfilesHover)
        CSoundPlayer::GetInstance()->Play("SOUND_OVER_BUTTON", 0);
    mProfilesHover = hover;
}

// The profiles dialog is centred on the application, registered under its id and given focus.
void CMainMenuScreen::OpenProfileManager()
{
    const float s = gUIScale;
    Image* component = mApp->GetResImage("IMAGE_PROFILES");
    auto* dialog = new CUserManagerDialog(mApp, component);
    const int width = int(component->GetWidth() * s);
    const int height = int(component->GetHeight() * s);
    dialog->Resize(int(mApp->mWidth / 2 - component->GetWidth() * s * 0.5),
                   int(mApp->mHeight / 2 - component->GetHeight() * s * 0.5), width, height);
    mApp->RegisterDialog(DialogId::UserManager, dialog);
    mWidgetManager->SetFocus(dialog);
    mProfilesHover = false;
}

// Phase 0 clears the black overlay to show the logo. Phase 1 holds it 1.5 s (150 updates). Phase 2
// blackens the overlay again. At full black the next logo starts, or the sequence ends with true.
bool CMainMenuScreen::UpdateLogos()
{
    if (mLogoPhase == 0)
    {
        mOverlayAlpha -= 2.55f;
        if (mOverlayAlpha <= 0)
            mLogoPhase = 1;
    }
    if (mLogoPhase == 1)
    {
        mLogoHoldTime += 0.01f;
        if (mLogoHoldTime > 1.5f)
            mLogoPhase = 2;
    }
    if (mLogoPhase == 2)
        mOverlayAlpha += 2.55f;
    mOverlayAlpha = Clamp(mOverlayAlpha, 0, 255);
    if (mOverlayAlpha >= 255 && mLogoPhase == 2)
    {
        if (!NextLogo())
            return true;
        mLogoPhase = 0;
        mLogoHoldTime = 0;
    }
    return false;
}

// The logos go first, second, third. A missing next logo ends the sequence early.
bool CMainMenuScreen::NextLogo()
{
    if (mLogos[1] && mCurrentLogo == mLogos[0])
        mCurrentLogo = mLogos[1];
    else if (mLogos[2] && mCurrentLogo == mLogos[1])
        mCurrentLogo = mLogos[2];
    else
        return false;
    return true;
}

void CMainMenuScreen::MouseMove(int x, int y)
{
    mIdleTime = 0;
    FollowMouseWithBubbles(mApp, mParticles.get(), gBubbleTrail, x, y);
}

void CMainMenuScreen::MouseDown(int /*x*/, int /*y*/, int /*clickCode*/)
{
    mIdleTime = 0;
}

// The profiles button reacts only to click code 1, once the logos are done and the buttons are
// visible enough. It also ignores a click while its delay is already running.
void CMainMenuScreen::MouseUp(int /*x*/, int /*y*/, int clickCode)
{
    mIdleTime = 0;
    if (mButtonAlpha >= CButton::kClickableAlpha && clickCode == 1 && !gShowLogos && mProfilesHover &&
        mProfilesTimer < 0)
    {
        mProfilesTimer = 0.2f;
        CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
    }
}

void CMainMenuScreen::OnButtonEnter(int /*id*/)
{
    if (gShowLogos)
        return;
    mIdleTime = 0;
    if (mButtonAlpha >= CButton::kClickableAlpha)
        CSoundPlayer::GetInstance()->Play("SOUND_OVER_BUTTON", 0);
}

void CMainMenuScreen::OnButtonClick(int id)
{
    mIdleTime = 0;
    // Faded-out buttons take no clicks, though any click still resets the idle time.
    if (mButtonAlpha < CButton::kClickableAlpha)
        return;
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
    switch (id)
    {
    case kQuit:
        mApp->Quit();
        break;
    case kPlay:
        // The menu buttons leave before the next screen is shown.
        RemoveButtons();
        mApp->ShowSelectLevel();
        break;
    case kCompetition:
        RemoveButtons();
        mApp->ShowCompetition();
        break;
    case kOptions:
        OpenOptions();
        break;
    default:
        break;
    }
}

void CMainMenuScreen::OpenOptions()
{
    Image* background = mApp->GetResImage("IMAGE_SETTINGS_BACK");
    auto* options = new COptionsDialog(mApp, background);
    // A missing background gives a zero-size dialog at the centre.
    const int width = background ? int(background->GetWidth() * gUIScale) : 0;
    const int height = background ? int(background->GetHeight() * gUIScale) : 0;
    options->Resize(mApp->mWidth / 2 - width / 2, mApp->mHeight / 2 - height / 2, width, height);
    mApp->RegisterDialog(DialogId::Options, options);
    mApp->mWidgetManager->SetFocus(options);
}

void CMainMenuScreen::Draw(Graphics* g)
{
    const float s = gUIScale;
    DeferOverlay(0);
    DrawMenuSea(g, mBackground, mSwimmers, mParticles.get());

    // The profiles picture, greeting, panel and logo are tinted with the button alpha, so they
    // fade with the buttons.
    const int alpha = int(mButtonAlpha);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    if (Image* normal = mProfilesImages[0])
    {
        Image* shown = normal;
        // The pressed picture shows while the open delay runs, and the hover picture otherwise.
        if (mProfilesHover)
            shown = mProfilesTimer >= 0 ? mProfilesImages[2] : mProfilesImages[1];
        if (shown)
            g->DrawImageStretched(shown, int((kProfilesCentreX - normal->GetWidth() / 2) * s),
                                  int(10 * s), int(shown->GetWidth() * s),
                                  int(shown->GetHeight() * s));
    }
    const std::wstring name = mApp->GetUserManager()->GetActiveUserName();
    if (!name.empty() && mMenuFont && mSmallFont)
    {
        Color colour = mProfilesHover ? gButtonLabelHiliteColor : gMenuTextColor;
        colour.mAlpha = alpha;
        g->SetColor(colour);
        const std::wstring greeting = mApp->GetText(1005) + name;
        // The greeting font is shrunk to fit the profiles picture, and the result is kept in
        // mGreetingFont.
        Font* font = FitOnPanel(mMenuFont, greeting, mGreetingFont);
        g->SetFont(font);
        g->DrawString(greeting, int(kProfilesCentreX * s - font->StringWidth(greeting) / 2),
                      int(65 * s));
        const std::wstring change = mApp->GetText(1006);
        Font* small = FitOnPanel(mSmallFont, change, mChangeFont);
        g->SetFont(small);
        g->DrawString(change, int(kProfilesCentreX * s - small->StringWidth(change) / 2),
                      int(120 * s));
    }
    g->SetColor(Color(255, 255, 255, alpha));
    if (mPanel)
        g->DrawImageStretched(mPanel, int(750 * s), int(60 * s), int(mPanel->GetWidth() * s),
                              int(mPanel->GetHeight() * s));
    if (mMenuLogo)
        g->DrawImageStretched(mMenuLogo, 0, int((768 - mMenuLogo->GetHeight()) * s),
                              int(mMenuLogo->GetWidth() * s), int(mMenuLogo->GetHeight() * s));
    g->SetColorizeImages(false);
}

// The width limit is the profiles picture's width less 20 units on each side. A 260 wide picture
// at scale 1 gives 220 px.
Font* CMainMenuScreen::FitOnPanel(Font* font, const std::wstring& text, FittedFont& fitted)
{
    const Image* panel = mProfilesImages[0];
    if (!panel)
        return font;
    return FitToWidth(font, text, int(float(panel->GetWidth() - 2 * kProfilesRim) * gUIScale),
                      fitted);
}

void CMainMenuScreen::DrawOverlay(Graphics* g)
{
    const float s = gUIScale;
    // During the logos the screen is white with the centred logo. The black overlay on top fades
    // it in and out.
    if (gShowLogos)
    {
        g->SetColor(Color(255, 255, 255));
        g->FillRect(0, 0, 1024, 768);
        if (mCurrentLogo)
        {
            const float width = mCurrentLogo->GetWidth() * s;
            const float height = mCurrentLogo->GetHeight() * s;
            g->DrawImageStretched(mCurrentLogo, int((1024 * s - width) * 0.5f),
                                  int((768 * s - height) * 0.5f), int(width), int(height));
        }
        g->DrawImageStretched(mOverlay.get(), 0, 0, mWidth, mHeight);
        return;
    }
    if (mOverlayAlpha > 0)
        g->DrawImageStretched(mOverlay.get(), 0, 0, mWidth, mHeight);
    // The open dialogs' zoom is drawn over the whole menu.
    if (auto* options = dynamic_cast<COptionsDialog*>(mApp->FindDialog(DialogId::Options)))
        options->DrawZoom(g);
    if (auto* profiles = dynamic_cast<CUserManagerDialog*>(mApp->FindDialog(DialogId::UserManager)))
        profiles->DrawZoom(g);
}

} // namespace Dudi
