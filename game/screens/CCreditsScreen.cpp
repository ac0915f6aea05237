// The credits screen, and the application's way to it.
#include "CCreditsScreen.h"

#include "GameApp.h"
#include "GameBoardContext.h"

#include "game/boards/CCreditsRoll.h"

#include "widgets/WidgetManager.h"

namespace Dudi
{

namespace
{

// Escape's code as KeyDown receives it.
constexpr int kKeyEscape = 27;

} // namespace

CCreditsScreen::CCreditsScreen(GameApp* app)
    : mApp(app), mRoll(std::make_unique<CCreditsRoll>(app->GetBoardContext()))
{
}

CCreditsScreen::~CCreditsScreen() = default;

void CCreditsScreen::Update()
{
    Widget::Update();
    // The screen is marked dirty on every update, so the roll is redrawn each frame.
    MarkDirty();
    if (mLeft || !mApp->mActive || mApp->mMinimized)
        return;
    // The roll reports true once it has finished.
    if (mRoll->Update())
        Leave();
}

void CCreditsScreen::Draw(Graphics* g)
{
    mRoll->Draw(g);
}

void CCreditsScreen::KeyDown(int key)
{
    if (key == kKeyEscape)
        Leave();
}

void CCreditsScreen::MouseDown(int /*x*/, int /*y*/, int /*clickCode*/)
{
    Leave();
}

void CCreditsScreen::Leave()
{
    // Escape, a click and the roll's end can all call Leave. The flag keeps a second call from
    // removing the screen or queueing its deletion twice.
    if (mLeft)
        return;
    mLeft = true;
    mWidgetManager->RemoveWidget(this);
    // Deletion waits, since Leave runs from this screen's own update or input handler.
    mApp->DeferDelete(this);
    mApp->CreditsLeft(this);
    mApp->GoSelectLevel();
}

void GameApp::ShowCredits()
{
    // The screen that asked has taken itself away.
    mMainMenu = nullptr;
    mSelectLevel = nullptr;
    mCompetition = nullptr;
    mCredits = new CCreditsScreen(this);
    PutOnScreen(mCredits);
}

void GameApp::CreditsLeft(CCreditsScreen* credits)
{
    // Only the current screen clears the pointer, so an older screen leaving late cannot clear a
    // newer one.
    if (credits == mCredits)
        mCredits = nullptr;
}

} // namespace Dudi
