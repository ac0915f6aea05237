// The plain screen: sea-blue with a Back button (or Escape) to the main menu.
#include "CPlainScreen.h"

#include "CButton.h"
#include "GameApp.h"

#include "game/app/CSoundPlayer.h"
#include "game/app/UIScale.h"

#include "graphics/Color.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "platform/window/WinCodes.h"
#include "widgets/WidgetManager.h"

namespace Dudi
{

namespace
{

// The id the Back button reports through OnButtonClick.
constexpr int kBackId = 1;
// Where the Back button stands, in logical pixels.
constexpr int kBackX = 40;
constexpr int kBackY = 680;

} // namespace

// The screen creates its Back button and deletes it in the destructor. The button is sized to its
// image at the UI scale, so at scale 1.5 it stands at 60, 1020.
CPlainScreen::CPlainScreen(GameApp* app) : mApp(app), mBack(new CButton(kBackId, this))
{
    mBack->mButtonImage = app->GetResImage("IMAGE_BACK_TO_MENU_BUTTON");
    mBack->mOverImage = app->GetResImage("IMAGE_BACK_TO_MENU_BUTTON_OVER");
    mBack->mDownImage = app->GetResImage("IMAGE_BACK_TO_MENU_BUTTON_CLICKED");
    mBack->mLabel = app->GetText(1041);
    mBack->SetFont(app->GetScaledFont("FONT_TEXT_MAIN_MENU_SMALL"));
    mBack->SetColor(ButtonColor::Label, Color(255, 246, 224));
    mBack->SetColor(ButtonColor::LabelHilite, Color(0, 50, 255));
    const float s = gUIScale;
    if (Image* image = mBack->mButtonImage)
        mBack->Resize(int(kBackX * s), int(kBackY * s), int(image->GetWidth() * s),
                      int(image->GetHeight() * s));
}

CPlainScreen::~CPlainScreen()
{
    delete mBack;
}

void CPlainScreen::AddedToManager(WidgetManager* manager)
{
    Widget::AddedToManager(manager);
    manager->AddWidget(mBack);
}

void CPlainScreen::RemovedFromManager(WidgetManager* manager)
{
    // Taking the screen out of the manager also takes its Back button out.
    Widget::RemovedFromManager(manager);
    manager->RemoveWidget(mBack);
}

void CPlainScreen::Draw(Graphics* g)
{
    g->SetColor(Color(0x13, 0x62, 0x8F));
    g->FillRect(0, 0, mWidth, mHeight);
}

void CPlainScreen::KeyDown(int key)
{
    if (key == platform::VirtualKey::Escape)
        GoBack();
}

void CPlainScreen::OnButtonClick(int id)
{
    if (id != kBackId)
        return;
    CSoundPlayer::GetInstance()->Play("SOUND_BUTTON_CLICK", 0);
    GoBack();
}

// Escape and Back both end here. The screen takes itself out of the manager, and its deletion is
// deferred because this runs inside its own handlers, which must return on a live object.
void CPlainScreen::GoBack()
{
    mWidgetManager->RemoveWidget(this);
    mApp->DeferDelete(this);
    mApp->GoMainMenu();
}

} // namespace Dudi
