/*
 * Tests the help bubble on a live game run. Setup deletes the stored data file, starts the app,
 * waits for the loader and the main menu, and makes an active user whose disable_tips flag the
 * tests read. Each test opens a bubble centred on the point 512,384 of the unscaled layout,
 * registered and focused so keys reach it. The tests cover the corner pictures, anchoring, the
 * calls a closing bubble makes on a NotingBoard, the stored tips choice, the hover fades, closing
 * on a cell click, and the drawn pixels.
 */
#include "GameRun.h"

#include "FakeBoardHost.h"

#include "game/base/UIScale.h"
#include "game/boards/HelpBoard.h"
#include "game/profiles/CUserManager.h"
#include "game/rules/CCell.h"
#include "game/rules/CCellManager.h"
#include "game/rules/NullPresentation.h"
#include "game/screens/CHelpDialog.h"
#include "game/screens/GameFlow.h"

#include "core/AppDataFolder.h"
#include "graphics/Image.h"
#include "graphics/MemoryImage.h"
#include "platform/window/WinCodes.h"
#include "widgets/Checkbox.h"
#include "widgets/DialogButton.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using Dudi::CHelpDialog;
using Dudi::gUIScale;
namespace DialogId = Dudi::DialogId;

// A board that notes what a closing bubble asks of it.
class NotingBoard : public Dudi::Widget, public Dudi::HelpBoard
{
public:
    // Each call is noted as a string in arrival order, so a test can compare the whole sequence at
    // once, including what was not called.
    void SetPaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void RunHelpStep(const std::string& step) override { calls.push_back("step " + step); }
    void ClearHelp() override { calls.push_back("clear"); }
    std::vector<std::string> calls;
};

class HelpDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        // Deleting the file before Initialize keeps state saved by an earlier run out of this one.
        std::filesystem::remove(Dudi::GetAppDataFolder() + "data.dat");
        run.app.Initialize();
        // The loader must finish and the main menu appear within 200 updates before a user can be
        // added; an ASSERT here stops the test.
        ASSERT_TRUE(run.AwaitLoader());
        ASSERT_TRUE(run.UpdateUntil([&] { return run.app.GetMainMenu() != nullptr; }, 200));
        // An active user is needed so the disable_tips flag has a profile to be read from and
        // stored in.
        run.app.GetUserManager()->AddUser(L"Nemo");
        run.app.GetUserManager()->SetActiveUser(L"Nemo", false);
    }
    void TearDown() override
    {
        // A bubble left open is closed so the next test starts without one.
        if (run.app.FindDialog(DialogId::Help))
            run.app.CloseDialog(DialogId::Help);
        // The tests' boards are locals already destroyed by now, so the app must stop pointing at
        // them.
        run.app.PutBoard(nullptr);
    }
    // A bubble on the big picture, centred on the screen and registered as its creators do.
    CHelpDialog* Open(const std::wstring& text)
    {
        Dudi::Image* image = run.app.GetImage("images/help/help_big");
        auto* help = new CHelpDialog(&run.app, image, text);
        // For example, at scale 1 a 400×200 picture gives a position of 312,284, centring the
        // bubble on 512,384.
        const int width = int(image->GetWidth() * gUIScale);
        const int height = int(image->GetHeight() * gUIScale);
        help->Resize(int(512 * gUIScale - width * 0.5f), int(384 * gUIScale - height * 0.5f), width,
                     height);
        // Registering makes FindDialog(DialogId::Help) find the bubble, and focus lets Space and
        // Escape reach it.
        run.app.RegisterDialog(help);
        run.app.mWidgetManager->SetFocus(help);
        return help;
    }
    int DisableTips() { return run.app.GetUserManager()->GetFlag("disable_tips"); }

    game_testing::GameRun run;
};

TEST_F(HelpDialog, QuartersOfTheScreenNameTheCornerPictures)
{
    const float s = gUIScale;
    EXPECT_EQ(CHelpDialog::GetQuadrantName(0, 0), "LEFT_UP");
    // The split is at 512 and 384 scaled: 511,384 is still left but already down, and 512,383 is
    // already right but still up.
    EXPECT_EQ(CHelpDialog::GetQuadrantName(511 * s, 384 * s), "LEFT_DOWN");
    EXPECT_EQ(CHelpDialog::GetQuadrantName(512 * s, 383 * s), "RIGHT_UP");
    EXPECT_EQ(CHelpDialog::GetQuadrantName(512 * s, 384 * s), "RIGHT_DOWN");
}

TEST_F(HelpDialog, AnAnchoredBubbleHangsByTheCornerOfItsQuarter)
{
    CHelpDialog* help = Open(L"Swap two fish.");
    help->SetImageName("images/help/help");
    const Dudi::Rect centred(help->mX, help->mY, help->mWidth, help->mHeight);
    // An anchor of -1,-1 means no anchor, and the centred rectangle is left as it was.
    help->SetAnchor(-1, -1);
    EXPECT_FALSE(help->IsAnchored());
    EXPECT_EQ(Dudi::Rect(help->mX, help->mY, help->mWidth, help->mHeight), centred);

    const float s = gUIScale;
    // The point 700,600 lies in the right-down quarter, so the bubble's bottom-right corner sits
    // on the scaled point and the bubble hangs up and left of it.
    help->SetAnchor(700, 600);
    ASSERT_TRUE(help->IsAnchored());
    EXPECT_EQ(help->mComponentImage, run.app.GetImage("images/help/help_RIGHT_DOWN"));
    EXPECT_EQ(help->mX + help->mWidth, int(700 * s));
    EXPECT_EQ(help->mY + help->mHeight, int(600 * s));

    // In the left-up quarter the top-left corner sits on the point instead.
    help->SetAnchor(0, 0);
    EXPECT_EQ(help->mComponentImage, run.app.GetImage("images/help/help_LEFT_UP"));
    EXPECT_EQ(help->mX, 0);
    EXPECT_EQ(help->mY, 0);
    const Dudi::Checkbox* box = help->GetTipsBox();
    EXPECT_EQ(box->mY, int(43 * s)) << "an anchored bubble's tips box sits lower";
}

TEST_F(HelpDialog, OkResumesTheBoardAndRunsTheLinkedStep)
{
    NotingBoard board;
    run.app.PutBoard(&board);
    CHelpDialog* help = Open(L"Collect the crabs.");
    help->SetLinkTo("next_step");
    // Sixty updates let the opening run its course before the click.
    run.Updates(60);
    run.ClickCentre(help->GetOkButton());
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::Help); }, 60));
    // Resume comes before the linked step, and with tips still ticked there is no clear.
    EXPECT_EQ(board.calls, (std::vector<std::string>{"resume", "step next_step"}));
    EXPECT_NE(DisableTips(), 1);
}

TEST_F(HelpDialog, UntickingTipsStoresTheChoiceAndDropsWaitingHelpAfterTheStep)
{
    NotingBoard board;
    run.app.PutBoard(&board);
    CHelpDialog* help = Open(L"Collect the crabs.");
    help->SetLinkTo("next_step");
    run.Updates(60);
    // One click unticks the box, so it starts ticked.
    run.ClickCentre(help->GetTipsBox());
    ASSERT_FALSE(help->TipsTicked());
    run.Key(platform::VirtualKey::Escape);
    // Closing takes about 50 updates: still open after 49, gone within 3 more.
    run.Updates(49);
    EXPECT_TRUE(run.app.FindDialog(DialogId::Help)) << "it closes after half a second";
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::Help); }, 3));
    // With tips turned off, the waiting help is cleared after the linked step.
    EXPECT_EQ(board.calls, (std::vector<std::string>{"resume", "step next_step", "clear"}));
    EXPECT_EQ(DisableTips(), 1);
}

TEST_F(HelpDialog, WithoutABoardClosingKeepsOnlyTheTipsChoice)
{
    // With no board put, closing has nothing to resume and no step to run.
    CHelpDialog* help = Open(L"A contest waits.");
    run.Updates(60);
    run.ClickCentre(help->GetTipsBox());
    run.Key(platform::VirtualKey::Space);
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::Help); }, 60));
    EXPECT_EQ(DisableTips(), 1);
}

TEST_F(HelpDialog, TipsFadeInUnderThePointerEvenWhileOpeningAndOutWhenClosing)
{
    CHelpDialog* help = Open(L"Tip.");
    const Dudi::Checkbox* box = help->GetTipsBox();
    // The pointer goes to the box's far corner, at x plus width and y plus height.
    run.app.mWidgetManager->MouseMove(box->mX + box->mWidth, box->mY + box->mHeight);
    run.Updates(20);
    // The alpha grows by 4.5 per update: 20 updates give 90, and 10 updates of closing take it
    // back down to 45.
    EXPECT_NEAR(help->GetTipsHoverAlpha(), 20 * 4.5f, 0.01f) << "the box's edges count";
    EXPECT_FLOAT_EQ(help->GetHoverAlpha(0), 0);
    run.Key(platform::VirtualKey::Space);
    run.Updates(10);
    EXPECT_NEAR(help->GetTipsHoverAlpha(), 10 * 4.5f, 0.01f);
    // A second key while closing starts nothing new.
    run.Key(platform::VirtualKey::Space);
    EXPECT_GT(help->GetTimer(), 0.05f);
}

TEST_F(HelpDialog, WithoutItsButtonTheBubbleClosesOnlyOnAClickOnItsCell)
{
    // A real 3×3 grid over the fake host, with three kinds at equal weight, supplies a cell with a
    // centre and a size for the bubble to point at.
    board_testing::FakeBoardHost host;
    Dudi::NullPresentation presentation;
    Dudi::CellManagerSettings settings;
    settings.rows = 3;
    settings.cols = 3;
    for (const char* kind : {"blue", "crab", "rak"})
        settings.pool.push_back({std::string("data/cells/") + kind + ".xml", 1.0f});
    Dudi::CCellManager grid(host, presentation, settings, "help test");
    // The link lets coin spawning on removal reach this grid.
    host.manager = &grid;
    Dudi::CCell* cell = grid.GetCell(1, 1);
    ASSERT_NE(cell, nullptr);

    NotingBoard board;
    run.app.PutBoard(&board);
    CHelpDialog* help = Open(L"Click this fish.");
    // A bubble with the no-button picture, a target cell and a hidden OK button can only be closed
    // through the cell.
    help->SetImageName("images/help/help_no_button");
    help->SetLinkTo("sample_move_step_2");
    help->SetTargetCell(cell);
    help->AnchorToCell();
    help->HideOkButton();
    // The corner picture is picked from the cell's centre in scaled screen coordinates.
    EXPECT_EQ(help->mComponentImage, help->LoadCornerImage(cell->GetCenter().x * gUIScale,
                                                           cell->GetCenter().y * gUIScale));
    run.Updates(60);
    EXPECT_FALSE(help->GetOkButton()->mVisible);
    EXPECT_FLOAT_EQ(help->GetMarkerAlpha(), 255);

    run.Key(platform::VirtualKey::Space);
    run.Key(platform::VirtualKey::Escape);
    const Dudi::Vector2 centre = cell->GetCenter() * gUIScale;
    const float size = float(cell->GetSize()) * gUIScale;
    // A click one cell size right of the centre lands beside the cell.
    run.Click(int(centre.x + size), int(centre.y));
    run.Updates(60);
    ASSERT_TRUE(run.app.FindDialog(DialogId::Help))
        << "keys and a click beside the cell do nothing";

    run.Click(int(centre.x), int(centre.y));
    ASSERT_TRUE(run.UpdateUntil([&] { return !run.app.FindDialog(DialogId::Help); }, 60));
    // Closing on the cell resumes the board and runs the linked step, and with tips ticked there
    // is no clear.
    EXPECT_EQ(board.calls, (std::vector<std::string>{"resume", "step sample_move_step_2"}));
}

TEST_F(HelpDialog, ADrawnBubbleShowsItsPictureAndItsTextOnceOpen)
{
    CHelpDialog* help = Open(L"Swap two neighbouring cells to line up three.");
    run.Updates(60);
    Dudi::MemoryImage* screen = run.app.mWidgetManager->mScreenImage;
    ASSERT_NE(screen, nullptr);
    const uint32_t* bits = screen->GetBits();
    // Dark text pixels lie inside the bubble's middle band.
    int dark = 0;
    // Only the middle third of the bubble's height is scanned, and a pixel counts as dark when
    // red, green and blue are each below 60.
    for (int y = help->mY + help->mHeight / 3; y < help->mY + 2 * help->mHeight / 3; ++y)
    {
        for (int x = help->mX; x < help->mX + help->mWidth; ++x)
        {
            const uint32_t p = bits[y * screen->mWidth + x];
            dark += ((p >> 16) & 0xFF) < 60 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60;
        }
    }
    EXPECT_GT(dark, 50);

    EXPECT_TRUE(help->GetOkButton()->mVisible);
    EXPECT_TRUE(help->GetTipsBox()->mVisible);
}

} // namespace
