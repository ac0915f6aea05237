// The application's dialogs by id: sizing and placing, replacing a dialog under an id in
// use, closing with and without removal and deletion, modal dialogs taking the focus and
// giving it back, and the dialog buttons reaching the application as its own.
#include "app/DudiAppBase.h"
#include "support/FixedMetricFont.h"
#include "support/RecordingWidget.h"
#include "widgets/Dialog.h"
#include "widgets/DialogButton.h"
#include "widgets/WidgetManager.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace
{

using Dudi::Dialog;
using Dudi::Rect;
using testing_support::FixedMetricFont;

// Tests how DudiAppBase keeps dialogs by id alongside its widget manager. DialogApp's MakeDialog
// gives each TrackedDialog a serial in creation order, starting at 1, and a dialog records its
// serial in a set shared with the application when destroyed, so tests see deletions even after
// the application is gone. DialogApp fixes a 1024 by 768 screen and logs button presses, clicks
// and the modal hooks. A replaced dialog is deleted only at PurgeDeferredDeletes, and dialogs
// closed without deletion are removed from the manager and deleted by the test itself.
class TrackedDialog : public Dialog
{
public:
    using Deleted = std::shared_ptr<std::set<int>>;

    TrackedDialog(int id, bool modal, int mode, Deleted deleted)
        : Dialog(nullptr, nullptr, id, modal, L"Header", L"A few words of text", L"", mode),
          mDeleted(deleted)
    {
        // A fixed-metric font gives every dialog the same measurements on every run.
        FixedMetricFont font;
        SetHeaderFont(&font);
        SetLinesFont(&font);
        SetButtonFont(&font);
    }
    ~TrackedDialog() override { mDeleted->insert(mSerial); }

    int mSerial = 0;

private:
    // A shared pointer, so the set lives as long as either the dialog or the application holding
    // it.
    Deleted mDeleted;
};

class DialogApp : public Dudi::DudiAppBase
{
public:
    DialogApp()
    {
        mWidth = 1024;
        mHeight = 768;
        mWidgetManager->SetScreenMapping(Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768));
    }
    // Ignores the texts passed in: every dialog gets TrackedDialog's fixed header and lines.
    Dialog* MakeDialog(int dialogId, bool modal, const std::wstring&, const std::wstring&,
                       const std::wstring&, int buttonMode) override
    {
        auto* dialog = new TrackedDialog(dialogId, modal, buttonMode, deleted);
        dialog->mSerial = ++made;
        return dialog;
    }
    void OnButtonPress(int id) override { presses.push_back(id); }
    void OnButtonClick(int id) override { clicks.push_back(id); }
    void OnModalDialogAdded() override { hooks.push_back("added"); }
    void OnModalDialogRemoving() override { hooks.push_back("removing"); }

    int made = 0;
    TrackedDialog::Deleted deleted = std::make_shared<std::set<int>>();
    std::vector<int> presses;
    std::vector<int> clicks;
    std::vector<std::string> hooks;
};

class DialogRegistryTest : public testing::Test
{
protected:
    // Clears the manager before the members are destroyed, since widgets on a test's stack and
    // dialogs the test owns may still be registered there.
    ~DialogRegistryTest() override { app.mWidgetManager->RemoveAllWidgets(false, false); }

    // Defaults to a modeless dialog with button mode 2.
    Dialog* Show(int id, bool modal = false, int mode = 2)
    {
        return app.ShowDialog(id, modal, L"Header", L"Lines", L"", mode);
    }

    DialogApp app;
    testing_support::WidgetLog log;
};

TEST_F(DialogRegistryTest, ADialogWithoutAWidthTakesHalfTheScreenAFifthDown)
{
    Dialog* dialog = Show(1);
    // With no width set, the dialog is 512 wide, half of 1024, at x 256 so it sits centred, and at
    // y 153, a fifth of 768 rounded down; its height is what the dialog prefers for 512.
    EXPECT_EQ(dialog->GetRect(), Rect(256, 153, 512, dialog->GetPreferredHeight(512)));
    EXPECT_GT(dialog->mHeight, 48);

    auto sized = std::make_unique<TrackedDialog>(2, false, -1, app.deleted);
    sized->Resize(10, 20, 300, 200);
    app.RegisterDialog(sized.get());
    EXPECT_EQ(sized->GetRect(), Rect(10, 20, 300, 200));
    EXPECT_EQ(app.FindDialog(2), sized.get());
    // Closed with removal but without deletion, because the unique_ptr owns this dialog.
    app.CloseDialog(2, true, false);
}

TEST_F(DialogRegistryTest, ShowingAnIdAgainReplacesTheDialog)
{
    Dialog* first = Show(3);
    Dialog* second = Show(3);
    EXPECT_NE(first, second);
    EXPECT_EQ(app.FindDialog(3), second);
    EXPECT_EQ(app.DialogCount(), 1);
    // Only the replacement is left in mDialogList.
    EXPECT_EQ(app.mDialogList, (std::list<Dialog*>{second}));
    EXPECT_FALSE(app.mWidgetManager->HasWidget(first));
    // Deleted once the update is over.
    EXPECT_TRUE(app.deleted->empty());
    app.PurgeDeferredDeletes();
    // Serial 1 is the first dialog made, so only the replaced dialog was deleted.
    EXPECT_EQ(*app.deleted, (std::set<int>{1}));
}

TEST_F(DialogRegistryTest, TheCountIsOfDialogsNotOfWidgets)
{
    Show(1, false, 1);
    Show(2, false, 3);
    Show(4, false, -1);
    EXPECT_EQ(app.DialogCount(), 3);
    // Six widgets in the manager for three dialogs: what a dialog adds depends on its button mode,
    // but DialogCount and mDialogList count dialogs only.
    EXPECT_EQ(app.mWidgetManager->mWidgets.size(), 3u + 2 + 1);
    EXPECT_EQ(app.mDialogList.size(), 3u);
}

// inManager is whether the manager still holds a dialog that was not deleted; deleted is whether
// serial 1 reached the set.
struct CloseCase
{
    const char* name;
    bool removeWidget;
    bool deleteDialog;
    bool inManager;
    bool deleted;
};

class DialogClosing : public DialogRegistryTest, public testing::WithParamInterface<CloseCase>
{
};

TEST_P(DialogClosing, ForgetsAndRemovesOrDeletesAsAsked)
{
    Dialog* dialog = Show(6, true);
    Dialog* other = Show(7);
    EXPECT_TRUE(app.CloseDialog(6, GetParam().removeWidget, GetParam().deleteDialog));
    app.PurgeDeferredDeletes();
    EXPECT_EQ(app.FindDialog(6), nullptr);
    EXPECT_EQ(app.mDialogList, (std::list<Dialog*>{other}));
    EXPECT_EQ(app.deleted->count(1) == 1, GetParam().deleted);
    // Only a dialog left undeleted is cleaned up here, removed from the manager and deleted by
    // hand.
    if (!GetParam().deleted)
    {
        EXPECT_EQ(app.mWidgetManager->HasWidget(dialog), GetParam().inManager);
        app.mWidgetManager->RemoveWidget(dialog);
        delete dialog;
    }
    // The modal state ends with the registration, whatever happens to the widget.
    EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, nullptr);
    EXPECT_EQ(app.hooks, (std::vector<std::string>{"added", "removing"}));
}

// Deletion takes the widget out of the manager even when removal was not asked, as DeleteOnly
// shows; only Neither leaves the dialog in the manager.
INSTANTIATE_TEST_SUITE_P(Flags, DialogClosing,
                         testing::Values(CloseCase{"RemoveAndDelete", true, true, false, true},
                                         CloseCase{"DeleteOnly", false, true, false, true},
                                         CloseCase{"RemoveOnly", true, false, false, false},
                                         CloseCase{"Neither", false, false, true, false}),
                         [](const testing::TestParamInfo<CloseCase>& info)
                         { return info.param.name; });

TEST_F(DialogRegistryTest, ClosingWhatIsNotRegisteredChangesNothing)
{
    Dialog* registered = Show(8);
    // The unknown id 9 gives false with or without the removal and deletion flags.
    EXPECT_FALSE(app.CloseDialog(9));
    EXPECT_FALSE(app.CloseDialog(9, true, true));
    // A dialog carrying a registered id that is not the registered dialog.
    TrackedDialog stranger(8, false, -1, app.deleted);
    // Matching is by the registered pointer, not by the id a dialog carries: a stranger with id 8
    // is refused, and so is nullptr.
    EXPECT_FALSE(app.CloseDialog(&stranger));
    EXPECT_FALSE(app.CloseDialog(static_cast<Dialog*>(nullptr)));
    EXPECT_EQ(app.FindDialog(8), registered);
    EXPECT_TRUE(app.CloseDialog(registered));
    EXPECT_EQ(app.FindDialog(8), nullptr);
}

TEST_F(DialogRegistryTest, ClosingGivesAResultOfMinusOneTheValueZero)
{
    Dialog* dialog = Show(2);
    dialog->mResult = -1;
    app.CloseDialog(2, false, false);
    EXPECT_EQ(dialog->mResult, 0);
    Dialog* open = Show(3);
    app.CloseDialog(3, false, false);
    // A dialog whose result was never set reads INT_MAX after closing; only -1 is changed to 0.
    EXPECT_EQ(open->mResult, INT_MAX);
    // Closed without removal or deletion, both dialogs are still the test's to remove and delete.
    app.mWidgetManager->RemoveWidget(dialog);
    app.mWidgetManager->RemoveWidget(open);
    delete dialog;
    delete open;
}

TEST_F(DialogRegistryTest, RegisteringTheSameDialogAgainKeepsIt)
{
    Dialog* dialog = Show(5, true);
    // Registering the same pointer again must not count as a replacement, or the purge would
    // delete the dialog still in use.
    app.RegisterDialog(dialog);
    app.PurgeDeferredDeletes();
    EXPECT_TRUE(app.deleted->empty());
    EXPECT_EQ(app.FindDialog(5), dialog);
    EXPECT_EQ(app.mDialogList.size(), 1u);
}

TEST_F(DialogRegistryTest, AModalDialogTakesTheFocusAndClosingItGivesItBack)
{
    testing_support::RecordingWidget below("below", log);
    below.Resize(0, 0, 1024, 768);
    below.mWantsFocus = true;
    app.mWidgetManager->AddWidget(&below);
    app.mWidgetManager->SetFocus(&below);
    log.clear();

    Dialog* dialog = Show(4, true);
    // The modal dialog becomes mBaseModalWidget and takes the focus from below.
    EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, dialog);
    EXPECT_FALSE(below.mHasFocus);
    // What lies below takes no mouse while the dialog is up.
    EXPECT_NE(app.mWidgetManager->GetWidgetAt(5, 5, nullptr, nullptr), &below);

    app.CloseDialog(4);
    EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, nullptr);
    // Closing hands the focus back to the widget that had it, and the mouse reaches that widget at
    // (5, 5) again.
    EXPECT_TRUE(below.mHasFocus);
    EXPECT_EQ(app.mWidgetManager->GetWidgetAt(5, 5, nullptr, nullptr), &below);
    app.mWidgetManager->RemoveWidget(&below);
}

TEST_F(DialogRegistryTest, AModelessDialogLeavesTheFocusAlone)
{
    testing_support::RecordingWidget below("below", log);
    below.Resize(0, 0, 100, 100);
    app.mWidgetManager->AddWidget(&below);
    app.mWidgetManager->SetFocus(&below);
    Show(4, false);
    EXPECT_TRUE(below.mHasFocus);
    EXPECT_EQ(app.mWidgetManager->mBaseModalWidget, nullptr);
    // A modeless dialog calls neither modal hook.
    EXPECT_TRUE(app.hooks.empty());
    app.mWidgetManager->RemoveWidget(&below);
}

TEST_F(DialogRegistryTest, AClickOnTheNoButtonOfDialogNineReachesTheApplicationAs3009)
{
    // Dialog 9 in button mode 1 has a No button; the point two pixels inside its rect lies on that
    // button.
    Dialog* dialog = Show(9, true, 1);
    const Rect no = dialog->mNoButton->GetRect();
    const int x = no.mX + 2;
    const int y = no.mY + 2;
    app.mWidgetManager->MouseMove(x, y);
    app.mWidgetManager->MouseDown(x, y, 1);
    app.mWidgetManager->MouseUp(x, y, 1);
    // The press and the click each reach the application's own handlers once, as 3009, and the
    // dialog records No as its result.
    EXPECT_EQ(app.presses, (std::vector<int>{3009}));
    EXPECT_EQ(app.clicks, (std::vector<int>{3009}));
    EXPECT_EQ(dialog->mResult, Dudi::DialogButtonId::No);
}

// Dialogs still registered, or waiting for deletion, when the application is destroyed are deleted
// then: serials 1, 2 and 3, the replaced dialog 2 among them.
TEST(DialogRegistry, TheApplicationDeletesItsDialogsWhenItGoes)
{
    TrackedDialog::Deleted deleted;
    {
        DialogApp app;
        deleted = app.deleted;
        app.ShowDialog(1, true, L"", L"", L"", 1);
        app.ShowDialog(2, false, L"", L"", L"", 2);
        app.ShowDialog(2, false, L"", L"", L"", 2); // the first dialog 2 waits for deletion
        EXPECT_TRUE(deleted->empty());
    }
    EXPECT_EQ(*deleted, (std::set<int>{1, 2, 3}));
}

} // namespace
