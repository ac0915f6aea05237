// The application's message boxes: owned by the main window, answered from the script
// of the headless boxes; in full screen the input that comes while a box is up goes
// past the widgets, and afterwards held keys and buttons are let go of; the fatal-error
// box and its caption; screen-saver mode logging instead of showing anything.
#include "support/InputWidget.h"
#include "support/WindowTestApp.h"

#include "platform/system/MessageBoxes.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "platform/window/WinCodes.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace platform;

// Headless boxes that also note whether the application deferred input while each was up.
class WatchingBoxes : public HeadlessMessageBoxes
{
public:
    using HeadlessMessageBoxes::Show;
    // Writes down whether the application was deferring input when the box came up, then lets the
    // headless base class answer from its script. When app is unset, false is written down.
    int Show(const std::string& text, const std::string& caption, int type,
             const Window* owner) override
    {
        // This is recorded before the base call, so the value is the state while the box is up,
        // not after it closes.
        inPopup.push_back(app && app->mInModalPopup);
        return HeadlessMessageBoxes::Show(text, caption, type, owner);
    }
    // The fixture constructor sets this before it registers these boxes, so the first box already
    // sees the application.
    Dudi::DudiAppBase* app = nullptr;
    std::vector<bool> inPopup;
};

class LoggingApp : public testing_support::WindowTestApp
{
public:
    using WindowTestApp::WindowTestApp;
    // Keeps the screen-saver messages in order, so a test can compare them with what the boxes
    // would otherwise have shown.
    void LogScreenSaverError(const std::string& text) override { logged.push_back(text); }
    std::vector<std::string> logged;
};

class MessageBoxTest : public testing::Test
{
protected:
    // The clock and the boxes are installed before Initialize runs. The display host and the
    // no-sound flag are also set before Initialize.
    MessageBoxTest()
    {
        platform::SetClock(&clock);
        boxes.app = &app;
        SetMessageBoxes(&boxes);
        app.mDisplayHost = std::make_unique<HeadlessDisplayHost>();
        app.mNoSound = true;
        app.Initialize();
    }
    ~MessageBoxTest() override
    {
        // The widget is destroyed before the application, so it is taken out of the manager here,
        // while both still exist. The global hooks are cleared after that.
        app.mWidgetManager->RemoveWidget(&widget);
        SetMessageBoxes(nullptr);
        platform::SetClock(nullptr);
    }

    FakeClock clock{20000};
    WatchingBoxes boxes;
    std::vector<std::string> journal;
    // The journal is declared before the application and the widget, which both write to it.
    // Members are destroyed in reverse order, so the journal outlives both.
    LoggingApp app{journal};
    testing_support::InputWidget widget{journal};
};

TEST_F(MessageBoxTest, AWindowedBoxIsOwnedAndAnsweredAndLeavesInputAlone)
{
    // The scripted No answers the first box. The second box has no script left and gets Ok, as the
    // next check expects.
    boxes.Script(BoxAnswer::No);
    EXPECT_EQ(app.ShowMessageBox(L"Keep the changes?", L"Settings", BoxType::YesNo), BoxAnswer::No);
    EXPECT_EQ(app.ShowMessageBox("Plain text", "Caption", BoxType::OkCancel), BoxAnswer::Ok);
    ASSERT_EQ(boxes.History().size(), 2u);
    EXPECT_EQ(boxes.History()[0].text, "Keep the changes?");
    EXPECT_EQ(boxes.History()[0].caption, "Settings");
    EXPECT_TRUE(boxes.History()[0].owned);
    // In windowed mode neither box defers input, so both entries are false.
    EXPECT_EQ(boxes.inPopup, (std::vector<bool>{false, false}));
    EXPECT_FALSE(app.mInModalPopup);
}

TEST_F(MessageBoxTest, AFullScreenBoxLetsGoOfTheKeysAndButtonsHeldAndOfTheTimeItTook)
{
    // Going to full screen makes the next box defer input. A press at 10,10 with button 1 and a
    // held Shift are left over. The journal is cleared so that only what the box causes is seen.
    app.mCurrentlyWindowed = false;
    widget.Resize(0, 0, 100, 100);
    app.mWidgetManager->AddWidget(&widget);
    app.mWidgetManager->MouseDown(10, 10, 1);
    app.mWidgetManager->KeyDown(VirtualKey::Shift);
    app.mTimeAccumulator = 50.0;
    journal.clear();

    app.ShowMessageBox(L"Text", L"Caption", BoxType::Ok);
    EXPECT_EQ(boxes.inPopup, (std::vector<bool>{true}));
    EXPECT_FALSE(app.mInModalPopup);
    EXPECT_FALSE(app.mWidgetManager->mKeyDown[VirtualKey::Shift]);
    EXPECT_EQ(app.mWidgetManager->mLastDownWidget, nullptr);
    // The held button is released at the same point and with the same button, so the widget sees
    // only "up 10,10 1".
    EXPECT_EQ(journal, (std::vector<std::string>{"up 10,10 1"}));
    // The 50 accumulated before the box is dropped to 0.
    EXPECT_EQ(app.mTimeAccumulator, 0.0);
}

TEST_F(MessageBoxTest, TheFatalErrorBoxHasItsCaptionAndAnErrorIcon)
{
    // While FATAL_ERROR is undefined the caption is "FATAL ERROR". After it is defined, the
    // caption comes from the string table. The wide text reaches the box as UTF-8, so é becomes
    // the bytes C3 A9.
    app.ShowFatalError(std::string("Out of memory"));
    app.DefineString("FATAL_ERROR", L"ERREUR FATALE");
    app.ShowFatalError(std::wstring(L"Plus de m\u00e9moire"));
    ASSERT_EQ(boxes.History().size(), 2u);
    EXPECT_EQ(boxes.History()[0].caption, "FATAL ERROR");
    EXPECT_EQ(boxes.History()[0].type, BoxType::Ok | BoxType::IconError);
    EXPECT_EQ(boxes.History()[1].caption, "ERREUR FATALE");
    EXPECT_EQ(boxes.History()[1].text, "Plus de m\xC3\xA9moire");
    // Once the application is shutting down nothing more is shown.
    app.mShutdown = true;
    app.ShowFatalError(std::string("Late"));
    EXPECT_EQ(boxes.History().size(), 2u);
    app.mShutdown = false;
}

TEST_F(MessageBoxTest, ScreenSaverModeLogsInsteadOfShowing)
{
    app.mScreenSaverMode = true;
    boxes.Script(BoxAnswer::No);
    // In screen-saver mode both overloads return 1, even though the script holds No. Nothing
    // reaches the boxes.
    EXPECT_EQ(app.ShowMessageBox(L"Wide", L"Caption", BoxType::YesNo), 1);
    EXPECT_EQ(app.ShowMessageBox("Narrow", "Caption", BoxType::YesNo), 1);
    app.ShowFatalError(std::string("Fatal"));
    EXPECT_TRUE(boxes.History().empty());
    EXPECT_EQ(app.logged, (std::vector<std::string>{"Wide", "Narrow", "Fatal"}));
    app.mScreenSaverMode = false;
}

} // namespace
