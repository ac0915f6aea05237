// Dialogs: their buttons by mode, the preferred height and the buttons' layout, the
// drawn box, dragging within the screen's clamps, the button reports and the result,
// and waiting for the result while the loop runs.
#include "WidgetTestFixture.h"

#include "graphics/Graphics.h"
#include "support/FixedMetricFont.h"
#include "support/MemoryScreen.h"
#include "support/SolidImage.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/DialogHost.h"

#include <climits>
#include <functional>
#include <memory>

namespace
{

using Dudi::Dialog;
using Dudi::Rect;
using testing_support::FixedMetricFont;
using testing_support::WidgetLog;

// The application side of a dialog: notes the button reports in the test's log and runs
// a test's step function as the main loop.
class FakeDialogHost : public Dudi::DialogHost
{
public:
    // Installs itself as Dudi::gDialogHost for its lifetime. Because it is the fixture's first
    // member, it outlives the dialogs the fixture owns.
    explicit FakeDialogHost(WidgetLog& log) : mLog(log) { Dudi::gDialogHost = this; }
    ~FakeDialogHost() { Dudi::gDialogHost = nullptr; }

    void OnDialogButtonDown(int dialogId, int buttonId) override
    {
        mLog.push_back("dialog down " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    void OnDialogButtonClick(int dialogId, int buttonId) override
    {
        mLog.push_back("dialog click " + std::to_string(dialogId) + " " + std::to_string(buttonId));
    }
    // Passes the 1-based count of calls to the test's step function. Without a step function it
    // returns true, and a false return ends a wait, as AQuittingLoopEndsTheWait shows.
    bool StepOnce(bool* /*updated*/) override
    {
        ++steps;
        return step ? step(steps) : true;
    }
    bool CloseDialog(Dialog* dialog) override
    {
        // Records each dialog the wait asks to close, so the tests can check which dialog was
        // closed and how often.
        closed.push_back(dialog);
        return true;
    }

    std::function<bool(int)> step;
    int steps = 0;
    std::vector<Dialog*> closed;

private:
    WidgetLog& mLog;
};

class DialogTest : public testing_support::WidgetTestFixture
{
protected:
    ~DialogTest() override
    {
        // Removes every dialog Make created before the vector deletes them.
        for (auto& dialog : dialogs)
            manager.RemoveWidget(dialog.get());
    }
    // Every dialog made here has id 5 and shares the fixture's fonts. The lines font also serves
    // the buttons, so a button label shows up in linesFont's calls.
    Dialog* Make(int mode, const std::wstring& header = L"Title",
                 const std::wstring& lines = L"Some lines", const std::wstring& footer = L"",
                 Dudi::Image* buttonImage = nullptr)
    {
        dialogs.push_back(
            std::make_unique<Dialog>(nullptr, buttonImage, 5, true, header, lines, footer, mode));
        Dialog* dialog = dialogs.back().get();
        dialog->SetHeaderFont(&headerFont);
        dialog->SetLinesFont(&linesFont);
        dialog->SetButtonFont(&linesFont);
        return dialog;
    }

    FakeDialogHost host{log};
    FixedMetricFont headerFont{6, 9, 12};
    FixedMetricFont linesFont;
    std::vector<std::unique_ptr<Dialog>> dialogs;
};

struct ModeCase
{
    const char* name;
    int mode;
    // Each label is compared with an empty string when its button pointer is null.
    std::wstring yes; // empty: no button
    std::wstring no;
};

class DialogModes : public DialogTest, public testing::WithParamInterface<ModeCase>
{
};

TEST_P(DialogModes, MakeTheirButtonsAndAddOnlyThose)
{
    // A footer is passed so that mode 3 has a label for its single button.
    Dialog* dialog = Make(GetParam().mode, L"Title", L"Lines", L"Footer text");
    manager.AddWidget(dialog);
    EXPECT_EQ(dialog->mYesButton ? dialog->mYesButton->mLabel : L"", GetParam().yes);
    EXPECT_EQ(dialog->mNoButton ? dialog->mNoButton->mLabel : L"", GetParam().no);
    const size_t buttons = (GetParam().yes.empty() ? 0 : 1) + (GetParam().no.empty() ? 0 : 1);
    // Adding the dialog also adds one widget for each of its buttons.
    ASSERT_EQ(manager.mWidgets.size(), 1 + buttons);
    // The buttons lie just above the dialog.
    EXPECT_EQ(manager.mWidgets.front(), dialog);
    for (Dudi::Widget* widget : manager.mWidgets)
        EXPECT_NE(widget, nullptr);
    if (dialog->mYesButton)
    {
        EXPECT_EQ(dialog->mYesButton->mId, Dudi::DialogButtonId::Yes);
    }
    if (dialog->mNoButton)
    {
        EXPECT_EQ(dialog->mNoButton->mId, Dudi::DialogButtonId::No);
    }
    // Removing the dialog also takes its buttons out of the manager.
    manager.RemoveWidget(dialog);
    EXPECT_TRUE(manager.mWidgets.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DialogModes,
    testing::Values(ModeCase{"YesNo", 1, L"YES", L"NO"}, ModeCase{"OkCancel", 2, L"OK", L"CANCEL"},
                    ModeCase{"FooterButton", 3, L"Footer text", L""},
                    ModeCase{"None", -1, L"", L""}, ModeCase{"Zero", 0, L"", L""}),
    [](const testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

struct HeightCase
{
    const char* name;
    bool header;
    bool lines;
    bool footer;
    int mode;
    // For example, HeaderLinesYesNo expects 48 + 12 + 10 + 8 + 32 = 110 plus the wrapped lines,
    // while LinesOnly expects only 48 plus the lines, so the 10-pixel gap appears only when a
    // header is present.
    int withoutLines; // the height less the wrapped lines' height
};

class DialogHeights : public DialogTest, public testing::WithParamInterface<HeightCase>
{
};

// The header font is 12 high with a line spacing of 14; buttons are 24 high.
TEST_P(DialogHeights, FitTheSectionsThatAreThere)
{
    const std::wstring lines = L"words that wrap over a few lines at this width";
    Dialog* dialog = Make(GetParam().mode, GetParam().header ? L"Title" : L"",
                          GetParam().lines ? lines : L"", GetParam().footer ? L"Footer" : L"");
    int linesHeight = 0;
    if (GetParam().lines)
    {
        Dudi::Graphics g;
        g.SetFont(&linesFont);
        // The lines wrap in the width less the insets and 4 pixels.
        linesHeight = g.GetWordWrappedHeight(200 - 48 - 4, lines, linesFont.GetLineSpacing());
        ASSERT_GT(linesHeight, linesFont.GetLineSpacing());
    }
    EXPECT_EQ(dialog->GetPreferredHeight(200), GetParam().withoutLines + linesHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, DialogHeights,
    testing::Values(HeightCase{"HeaderLinesYesNo", true, true, false, 1, 48 + 12 + 10 + 8 + 32},
                    HeightCase{"Nothing", false, false, false, -1, 48},
                    HeightCase{"LinesOnly", false, true, false, -1, 48},
                    HeightCase{"HeaderOnly", true, false, false, -1, 48 + 12},
                    HeightCase{"FooterOnly", false, false, true, -1, 48 + 14},
                    HeightCase{"FooterAndButtons", false, false, true, 2, 48 + 14 + 8 + 32},
                    HeightCase{"FooterButtonAlone", false, false, true, 3, 48 + 32},
                    HeightCase{"Everything", true, true, true, 2, 48 + 12 + 10 + 8 + 14 + 8 + 32}),
    [](const testing::TestParamInfo<HeightCase>& info) { return info.param.name; });

TEST_F(DialogTest, TwoButtonsShareTheWidthAndFollowTheDialog)
{
    Dialog* dialog = Make(2);
    dialog->Resize(100, 50, 400, 200);
    // The Yes button's x is 100 + 24. Its y is 50 + 200 - 24 - 24 = 202. Its width is (400 - 48 -
    // 8) / 2 = 172. The No button starts at 124 + 172 + 8 = 304.
    EXPECT_EQ(dialog->mYesButton->GetRect(), Rect(124, 202, 172, 24));
    EXPECT_EQ(dialog->mNoButton->GetRect(), Rect(304, 202, 172, 24));
    dialog->Move(0, 0);
    // Move shifts the buttons with the dialog and keeps their sizes.
    EXPECT_EQ(dialog->mYesButton->GetRect(), Rect(24, 152, 172, 24));

    dialog->mButtonMargin = 10;
    dialog->mBackgroundInsets = Dudi::Insets{5, 0, 5, 6};
    dialog->Resize(0, 0, 400, 200);
    // (400 - 20 - 48 - 10 - 8) / 2 = 157
    EXPECT_EQ(dialog->mYesButton->GetRect(), Rect(39, 146, 157, 24));
    EXPECT_EQ(dialog->mNoButton->GetRect(), Rect(204, 146, 157, 24));
}

TEST_F(DialogTest, OneButtonSpansTheContentWidth)
{
    Dialog* dialog = Make(3, L"", L"", L"Close");
    dialog->Resize(100, 50, 400, 200);
    // 352 = 400 - 48, the full width between the insets with no gap between buttons.
    EXPECT_EQ(dialog->mYesButton->GetRect(), Rect(124, 202, 352, 24));
}

TEST_F(DialogTest, ButtonLabelsAreBlackWithoutAButtonImageAndWhiteWithOne)
{
    testing_support::SolidImage buttonImage(30, 20, 0xFF00FF00);
    Dialog* plain = Make(1);
    Dialog* pictured = Make(1, L"", L"", L"", &buttonImage);
    Dialog* plainAgain = Make(1);
    EXPECT_EQ(plain->mYesButton->GetColor(Dudi::ButtonColor::Label), Dudi::Color::Black);
    EXPECT_EQ(pictured->mNoButton->GetColor(Dudi::ButtonColor::LabelHilite), Dudi::Color::White);
    // plainAgain is made after the pictured dialog and is still black, so the white labels belong
    // to the dialog that has the image and are not carried over to later ones.
    EXPECT_EQ(plainAgain->mNoButton->GetColor(Dudi::ButtonColor::Label), Dudi::Color::Black);
    // The button height follows the 20-pixel height of the 30 by 20 button image.
    EXPECT_EQ(pictured->mButtonHeight, 20);

    plain->SetColor(Dudi::DialogColor::ButtonLabelHilite, Dudi::Color(9, 8, 7));
    EXPECT_EQ(plain->mYesButton->GetColor(Dudi::ButtonColor::LabelHilite), Dudi::Color(9, 8, 7));
    EXPECT_EQ(plain->mNoButton->GetColor(Dudi::ButtonColor::LabelHilite), Dudi::Color(9, 8, 7));
    // SetColor changes only the hilite label of both buttons, and the plain label stays black.
    EXPECT_EQ(plain->mNoButton->GetColor(Dudi::ButtonColor::Label), Dudi::Color::Black);
}

TEST_F(DialogTest, WithoutAPictureItDrawsAFramedBoxWithAShadow)
{
    testing_support::MemoryScreen screen(200, 150);
    manager.mScreenImage = screen.Image();
    Dialog* dialog = Make(-1, L"", L"", L"");
    dialog->Resize(0, 0, 100, 80);
    manager.AddWidget(dialog);
    manager.DrawScreen();
    // The box is 100 by 80. The outline starts at 12 and ends at 87 and 67, which is 13 pixels in
    // from each far edge.
    EXPECT_EQ(screen.Pixel(11, 11), 0u);          // the transparent margin
    EXPECT_EQ(screen.Pixel(12, 12), 0xFFFFFFFFu); // the outline
    EXPECT_EQ(screen.Pixel(87, 67), 0xFFFFFFFFu);
    EXPECT_EQ(screen.Pixel(50, 40), 0xFF505050u); // the face
    // Only the top 8 bits are checked: the shadow is half transparent. It appears at x 95 and at y
    // 75, but not at (95, 20), near the top of the right side.
    EXPECT_EQ(screen.Pixel(95, 30) >> 24, 128u);  // the shadow, right and below
    EXPECT_EQ(screen.Pixel(50, 75) >> 24, 128u);
    EXPECT_EQ(screen.Pixel(95, 20), 0u);
}

TEST_F(DialogTest, TheHeaderLinesAndFooterAreWrittenTopDown)
{
    testing_support::MemoryScreen screen(300, 200);
    manager.mScreenImage = screen.Image();
    Dialog* dialog = Make(2, L"Head", L"Body", L"Foot");
    dialog->Resize(0, 0, 200, dialog->GetPreferredHeight(200));
    manager.AddWidget(dialog);
    manager.DrawScreen();
    const auto& header = static_cast<FixedMetricFont*>(dialog->mHeaderFont)->mCalls;
    const auto& lines = static_cast<FixedMetricFont*>(dialog->mLinesFont)->mCalls;
    // The header font draws both the header and the footer, which explains the two calls.
    ASSERT_EQ(header.size(), 2u);
    // The first call measured the lines for the preferred height.
    ASSERT_EQ(lines.size(), 2u);
    // The header's baseline one ascent below the content's top, centred; the lines
    // below the gap; the footer one header line and 8 pixels below the lines.
    EXPECT_EQ(header[0], (testing_support::DrawCall{L"Head", 88, 33, 0xFFFFFFFF}));
    // Worked value: y = 24 + 12 + 10 + the ascent.
    EXPECT_EQ(lines[1].y, 24 + 12 + 10 + FixedMetricFont::kAscent);
    EXPECT_EQ(lines[1].color, 0xFFFFFF00u);
    Dudi::Graphics g;
    g.SetFont(&linesFont);
    const int linesHeight = g.GetWordWrappedHeight(200 - 52, L"Body", linesFont.GetLineSpacing());
    EXPECT_EQ(header[1].text, L"Foot");
    // The footer baseline adds the 14-pixel header line spacing and 8 pixels below the wrapped
    // lines.
    EXPECT_EQ(header[1].y, 24 + 12 + 10 + linesHeight + 14 + 8);
}

TEST_F(DialogTest, TheFooterButtonModeWritesNoFooterText)
{
    testing_support::MemoryScreen screen(300, 200);
    manager.mScreenImage = screen.Image();
    Dialog* dialog = Make(3, L"", L"", L"Continue");
    dialog->Resize(0, 0, 200, 120);
    manager.AddWidget(dialog);
    manager.DrawScreen();
    // In mode 3 the footer text only becomes the Yes button's label, so the header font draws
    // nothing.
    EXPECT_TRUE(static_cast<FixedMetricFont*>(dialog->mHeaderFont)->mCalls.empty());
    const auto& label = static_cast<FixedMetricFont*>(dialog->mYesButton->mFont)->mCalls;
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0].text, L"Continue");
}

class DialogDragTest : public DialogTest
{
protected:
    DialogDragTest()
    {
        dialog = Make(-1);
        // The dialog is 200 by 100 at (100, 100) in mode -1, so it has no buttons to catch the
        // presses. The log is cleared so that only the drag's cursor changes remain.
        dialog->Resize(100, 100, 200, 100);
        manager.AddWidget(dialog);
        log.clear();
    }
    Dialog* dialog;
};

TEST_F(DialogDragTest, FollowsTheMouseWithTheDraggingCursor)
{
    manager.MouseMove(150, 120);
    manager.MouseDown(150, 120, 1);
    manager.MouseMove(170, 150);
    // Pressing at (150, 120) grabs the dialog 50 and 20 pixels from its corner, so the pointer at
    // (170, 150) puts the corner at (120, 130).
    EXPECT_EQ(dialog->GetRect(), Rect(120, 130, 200, 100));
    manager.MouseUp(170, 150, 1);
    EXPECT_FALSE(dialog->mDragging);
    EXPECT_EQ(log, (WidgetLog{"cursor 2", "cursor 0"}));
}

TEST_F(DialogDragTest, StopsAtTheLeftClampUntilThePointerPassesTheAnchorAgain)
{
    manager.MouseMove(150, 120); // the anchor is (50, 20)
    manager.MouseDown(150, 120, 1);
    manager.MouseMove(-400, 120);
    // The anchor is also reset to 8, so from here on x = pointer - 8. Moving to 0 keeps x at -8,
    // and moving to 10 gives 2.
    EXPECT_EQ(dialog->mX, -8);
    EXPECT_EQ(dialog->mDragX, 8);
    // The pointer comes back: the dialog waits until it passes the anchor at x = 0.
    manager.MouseMove(0, 120);
    EXPECT_EQ(dialog->mX, -8);
    manager.MouseMove(10, 120);
    EXPECT_EQ(dialog->mX, 2);
}

TEST_F(DialogDragTest, StopsEightPixelsPastTheRightAndBottomEdges)
{
    manager.MouseMove(150, 120);
    manager.MouseDown(150, 120, 1);
    manager.MouseMove(2000, 2000);
    // These values take the screen to be 800 by 600. The anchor is clamped to 9 pixels inside the
    // dialog's far edges.
    EXPECT_EQ(dialog->mX, 800 - 200 + 8);
    EXPECT_EQ(dialog->mY, 600 - 100 + 8);
    EXPECT_EQ(dialog->mDragX, 200 - 9);
    EXPECT_EQ(dialog->mDragY, 100 - 9);
}

TEST_F(DialogDragTest, ADoubleClickStartsNoDragButARightPressDoes)
{
    // Code 2, the double click, does not start a drag, but code -1 does.
    manager.MouseDown(150, 120, 2);
    EXPECT_FALSE(dialog->mDragging);
    manager.MouseUp(150, 120, 2);
    manager.MouseDown(150, 120, -1);
    EXPECT_TRUE(dialog->mDragging);
}

TEST_F(DialogTest, ItsButtonsReportToTheListenerAndSetTheResult)
{
    Dialog* dialog = Make(1);
    dialog->Resize(100, 100, 400, 200);
    manager.AddWidget(dialog);
    log.clear();
    // The no button at (304, 252).
    manager.MouseMove(310, 260);
    manager.MouseDown(310, 260, 1);
    // INT_MAX means there is no result yet. It changes only on the release, when the click is
    // reported.
    EXPECT_EQ(dialog->mResult, INT_MAX);
    manager.MouseUp(310, 260, 1);
    EXPECT_EQ(dialog->mResult, Dudi::DialogButtonId::No);
    EXPECT_EQ(log, (WidgetLog{"cursor 1", "dialog down 5 1001", "dialog click 5 1001"}));

    log.clear();
    // Id 7 is not one of the dialog's buttons: nothing reaches the host, and the earlier result is
    // kept.
    dialog->OnButtonPress(7);
    dialog->OnButtonClick(7);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(dialog->mResult, Dudi::DialogButtonId::No);
}

TEST_F(DialogTest, BroughtToTheFrontItsButtonsStayAboveIt)
{
    Dialog* dialog = Make(1);
    manager.AddWidget(dialog);
    auto* other = Add("other", Rect(0, 0, 10, 10));
    manager.BringToFront(dialog);
    EXPECT_EQ(std::vector<Dudi::Widget*>(manager.mWidgets.begin(), manager.mWidgets.end()),
              (std::vector<Dudi::Widget*>{other, dialog, dialog->mNoButton, dialog->mYesButton}));
}

class DialogWaitTest : public DialogTest
{
protected:
    DialogWaitTest()
    {
        // This dialog is made with new rather than through Make, so a test can delete it in the
        // middle of a wait. DeleteDialog sets the pointer to null, so the destructor skips what
        // was already freed.
        dialog = new Dialog(nullptr, nullptr, 4, true, L"", L"", L"", 2);
        dialog->Resize(0, 0, 200, 100);
        manager.AddWidget(dialog);
    }
    ~DialogWaitTest() override
    {
        if (dialog)
        {
            manager.RemoveWidget(dialog);
            delete dialog;
        }
    }
    void DeleteDialog()
    {
        manager.RemoveWidget(dialog);
        delete dialog;
        dialog = nullptr;
    }
    Dialog* dialog;
};

TEST_F(DialogWaitTest, AClickEndsTheWaitWithItsButton)
{
    host.step = [this](int step)
    {
        if (step == 3)
            dialog->OnButtonClick(Dudi::DialogButtonId::Yes);
        return true;
    };
    // The click during the third step ends the wait after exactly three steps. With true passed
    // in, the host is asked once to close this dialog.
    EXPECT_EQ(dialog->WaitForResult(true), Dudi::DialogButtonId::Yes);
    EXPECT_EQ(host.steps, 3);
    EXPECT_EQ(host.closed, (std::vector<Dialog*>{dialog}));
}

TEST_F(DialogWaitTest, RemovingTheDialogEndsTheWaitWithoutAResult)
{
    host.step = [this](int step)
    {
        if (step == 2)
            manager.RemoveWidget(dialog);
        return true;
    };
    // Removing the dialog during step 2 ends the wait with no result, and the host is not asked to
    // close anything.
    EXPECT_EQ(dialog->WaitForResult(false), INT_MAX);
    EXPECT_TRUE(host.closed.empty());
}

TEST_F(DialogWaitTest, DeletingTheDialogDuringTheWaitEndsItSafely)
{
    host.step = [this](int step)
    {
        if (step == 2)
            DeleteDialog();
        return true;
    };
    Dialog* waiting = dialog;
    // The local copy keeps the pointer for the call, because DeleteDialog sets the member to null
    // during step 2. The wait returns INT_MAX and closes nothing, even though true was passed.
    EXPECT_EQ(waiting->WaitForResult(true), INT_MAX);
    EXPECT_TRUE(host.closed.empty());
}

TEST_F(DialogWaitTest, ADialogDeletedAfterItsClickStillAnswersWithTheClick)
{
    host.step = [this](int step)
    {
        if (step == 2)
        {
            dialog->OnButtonClick(Dudi::DialogButtonId::No);
            DeleteDialog();
        }
        return true;
    };
    Dialog* waiting = dialog;
    // The click recorded before the deletion is still returned as No.
    EXPECT_EQ(waiting->WaitForResult(true), Dudi::DialogButtonId::No);
}

TEST_F(DialogWaitTest, AQuittingLoopEndsTheWait)
{
    host.step = [](int step) { return step < 4; };
    // The step function returns false on the fourth call, which ends the wait there with no
    // result.
    EXPECT_EQ(dialog->WaitForResult(false), INT_MAX);
    EXPECT_EQ(host.steps, 4);
}

} // namespace
