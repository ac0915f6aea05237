// Whole frames of the dialogs of a level and of a comic's help bubble, drawn by the game
// in this process and compared with golden frames kept at a quarter of their size: the
// lose dialog with its reason, the no-moves dialog, the results sheet at the end of its
// count, the question before leaving the level and the bubble at the end of a strip. Each
// stands over one plain colour, so that the frame shows the dialog alone.
// DUDI_UPDATE_GOLDEN=1 writes them anew. And the buttons of the dialogs with OK and
// Cancel, placed alike.
#include "GameRun.h"

#include "game/base/UIScale.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CCloseAppDialog.h"
#include "game/screens/CCreateUserDialog.h"
#include "game/screens/CDeleteUserDialog.h"
#include "game/screens/CExitDialog.h"
#include "game/screens/CGameDialog.h"
#include "game/screens/CStatsDialog.h"
#include "game/screens/GameBoardContext.h"
#include "game/screens/GameFlow.h"

#include "core/AppDataFolder.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "support/GoldenFrame.h"
#include "widgets/DialogButton.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace
{

using namespace Dudi;

// The deep water of the game's palette behind every dialog.
class Backdrop : public Widget
{
public:
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(10, 53, 96));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

struct DialogCase
{
    const char* name;
    int dialogId;
    std::function<void(GameBoardContext&)> open;
};

class DialogFrames : public testing::TestWithParam<DialogCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.StartWithProfile(L"Ann"));
        // The dialogs' pictures and fonts come with the level's resources.
        ASSERT_NE(run.OpenLevel("data/configs/level_3.xml", true), nullptr);
        mBoard = run.app.GetBoard();
        run.app.mWidgetManager->RemoveWidget(mBoard);
        mBackdrop.Resize(0, 0, run.app.mWidth, run.app.mHeight);
        run.app.mWidgetManager->AddWidget(&mBackdrop);
    }
    void TearDown() override
    {
        for (int id : {DialogId::Help, DialogId::Lose, DialogId::Stats, DialogId::NoTurns,
                       DialogId::ExitLevel})
        {
            if (run.app.FindDialog(id))
                run.app.CloseDialog(id);
        }
        run.app.mWidgetManager->RemoveWidget(&mBackdrop);
        if (mBoard)
            run.app.mWidgetManager->AddWidget(mBoard);
    }

    game_testing::GameRun run;
    Backdrop mBackdrop;
    Widget* mBoard = nullptr;
};

TEST_P(DialogFrames, MatchTheGoldenFrame)
{
    GetParam().open(run.app.GetBoardContext());
    Widget* dialog = run.app.FindDialog(GetParam().dialogId);
    ASSERT_NE(dialog, nullptr);
    // The opening zoom is over after half a second.
    run.Updates(60);
    if (auto* stats = dynamic_cast<CStatsDialog*>(dialog))
    {
        stats->MouseDown(10, 10, 1);
        run.Updates(100);
        ASSERT_EQ(stats->GetCountState(), 5);
    }
    run.Draw();
    MemoryImage* screen = run.app.mWidgetManager->mScreenImage;
    ASSERT_NE(screen, nullptr);
    testing_support::ExpectGoldenFrame(screen->GetBits(), screen->mWidth, screen->mHeight,
                                       std::string(DUDI_SOURCE_DIR) +
                                           "/tests/game/screens/golden/" + GetParam().name + ".png",
                                       std::string("dialog_frames/") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    LevelEnd, DialogFrames,
    testing::Values(DialogCase{"Lose", DialogId::Lose,
                               [](GameBoardContext& context) { context.ShowLoseDialog(1031); }},
                    DialogCase{"NoMoves", DialogId::NoTurns,
                               [](GameBoardContext& context) { context.ShowNoTurnsDialog(); }},
                    DialogCase{"Statistics", DialogId::Stats,
                               [](GameBoardContext& context)
                               { context.ShowStatsDialog(83.4f, 12480, L"gold"); }},
                    DialogCase{"ExitLevel", DialogId::ExitLevel,
                               [](GameBoardContext& context) { context.ShowExitDialog(false); }},
                    DialogCase{"ComicsHelp", DialogId::Help,
                               [](GameBoardContext& context)
                               {
                                   context.ShowComicsHelpDialog(
                                       context.GetImage("images/help/Help_big"),
                                       context.GetText(2007), 420, false);
                               }}),
    [](const testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

} // namespace

namespace
{

struct TwoButtonCase
{
    const char* name;
    std::function<CGameDialog*(GameApp&)> make;
};

class TwoButtonDialogs : public testing::TestWithParam<TwoButtonCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(run.StartWithProfile(L"Ann")); }

    game_testing::GameRun run;
};

// Every dialog with OK and Cancel places them alike, hanging from the awning's right end:
// OK at the corner, Cancel lower and to its left, neither covering the other.
TEST_P(TwoButtonDialogs, PlaceOkAtTheCornerAndCancelBesideIt)
{
    std::unique_ptr<CGameDialog> dialog(GetParam().make(run.app));
    Image* component = dialog->mComponentImage;
    ASSERT_NE(component, nullptr);
    const float s = gUIScale;
    const int width = int(component->GetWidth() * s);
    const int height = int(component->GetHeight() * s);
    dialog->Resize(300, 200, width, height);
    const DialogButton* ok = dialog->GetOkButton();
    const DialogButton* cancel = dialog->GetCancelButton();
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->mX, int(300 + width - 61 * s));
    EXPECT_EQ(ok->mY, int(200 + 10 * s));
    EXPECT_EQ(cancel->mX, int(300 + width - 101 * s));
    EXPECT_EQ(cancel->mY, int(200 + 23 * s));
    for (const DialogButton* button : {ok, cancel})
    {
        EXPECT_EQ(button->mWidth, int(button->mButtonImage->GetWidth() * s));
        EXPECT_EQ(button->mHeight, int(button->mButtonImage->GetHeight() * s));
        EXPECT_LE(button->mX + button->mWidth, 300 + width);
    }
    EXPECT_LE(cancel->mX + cancel->mWidth, ok->mX);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, TwoButtonDialogs,
    testing::Values(
        TwoButtonCase{"ExitLevel",
                      [](GameApp& app) -> CGameDialog* {
                          return new CExitDialog(&app, app.GetResImage("IMAGE_EXIT_DIALOG"), false);
                      }},
        TwoButtonCase{"CloseApp",
                      [](GameApp& app) -> CGameDialog*
                      { return new CCloseAppDialog(&app, app.GetResImage("IMAGE_EXIT_DIALOG")); }},
        TwoButtonCase{"CreateProfile",
                      [](GameApp& app) -> CGameDialog* {
                          return new CCreateUserDialog(&app, app.GetResImage("IMAGE_CREATE_USER"));
                      }},
        TwoButtonCase{"DeleteProfile",
                      [](GameApp& app) -> CGameDialog* {
                          return new CDeleteUserDialog(&app, L"Ann",
                                                       app.GetResImage("IMAGE_EXIT_DIALOG"));
                      }}),
    [](const testing::TestParamInfo<TwoButtonCase>& info) { return info.param.name; });

} // namespace
