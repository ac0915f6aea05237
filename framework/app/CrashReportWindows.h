// The crash report's windows, built on the toolkit's own widgets: "Fatal Error!", which
// shows the report, and the two that follow "Send Report": "Error Details", where the
// user may describe what happened before the report goes, and "Submitting Report",
// which shows that the upload is under way and lets the user abort it. Each panel is the
// whole client area of its window, of a fixed size that fits any screen; the window and
// its message loop are in RunCrashWindow, so that the panels can be driven without a
// desktop.
#pragma once

#include "core/Rect.h"
#include "widgets/ButtonListener.h"
#include "widgets/ScrollListener.h"
#include "widgets/Widget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Dudi
{

class ButtonWidget;
class Font;
class HTTPTransfer;
class ScrollbarWidget;
class WidgetManager;

namespace CrashCatcher
{

constexpr const char* kDetailsTitle = "Error Details";
constexpr const char* kDetailsText =
    "Please help out by providing as much information as you can about this crash.";
constexpr const char* kProgressTitle = "Submitting Report";
constexpr const char* kPleaseWait = "Please Wait";
// The most of the user's text that goes with the report.
constexpr size_t kMaxUserText = 8191;

// "Fatal Error!": "An unexpected error has occured!" at the top, the report in a field
// that scrolls, and "Close Now", with "Send Report" beside it when a report server is
// named (pressable only with the application's fields for the upload).
class CrashReportPanel : public Widget, public ButtonListener, public ScrollListener
{
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;
    static constexpr int kSendId = 1;
    static constexpr int kCloseId = 2;
    static constexpr int kScrollId = 3;

    enum class Choice
    {
        Waiting,
        Send,
        Close
    };

    // The report's lines end in line feeds.
    CrashReportPanel(const std::string& report, bool offerUpload, bool canSend);
    ~CrashReportPanel() override;

    // Puts the panel and its controls into the manager, which must be 400 x 300.
    void AddTo(WidgetManager& manager);
    void RemoveFrom(WidgetManager& manager);
    void Draw(Graphics* g) override;
    void MouseWheel(int delta) override;
    void OnButtonClick(int id) override;
    void ScrollPositionChanged(int id, double position) override;

    // How many of the report's lines the field shows at once.
    int VisibleLines() const;

    Choice mChoice = Choice::Waiting;
    std::vector<std::wstring> mLines;
    int mFirstLine = 0;
    std::unique_ptr<ButtonWidget> mSend; // null when no upload is offered
    std::unique_ptr<ButtonWidget> mClose;
    std::unique_ptr<ScrollbarWidget> mScrollbar;

private:
    std::unique_ptr<Font> mTopFont;
    std::unique_ptr<Font> mReportFont;
};

// "Error Details": the request at the top, the user's text below it, and "Continue"
// (only with an application, whose fields the upload needs) and "Abort".
class SubmitInfoPanel : public Widget, public ButtonListener
{
public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;
    static constexpr int kContinueId = 1;
    static constexpr int kAbortId = 2;

    enum class Choice
    {
        Waiting,
        Continue,
        Abort
    };

    explicit SubmitInfoPanel(bool canContinue);
    ~SubmitInfoPanel() override;

    // Puts the panel and its buttons into the manager, which must be 400 x 300.
    void AddTo(WidgetManager& manager);
    void RemoveFrom(WidgetManager& manager);
    void Draw(Graphics* g) override;
    void KeyChar(wchar_t character) override;
    void OnButtonClick(int id) override;

    // What the user typed, at most kMaxUserText characters, as Latin-1 bytes.
    std::string UserText() const;

    Choice mChoice = Choice::Waiting;
    std::wstring mText;
    std::unique_ptr<ButtonWidget> mContinue;
    std::unique_ptr<ButtonWidget> mAbort;

private:
    std::unique_ptr<Font> mTopFont;
    std::unique_ptr<Font> mTextFont;
};

// "Submitting Report": "Please Wait" with a dot more each second, and "Abort", which
// aborts the transfer; the transfer's result ends the window.
class ProgressPanel : public Widget, public ButtonListener
{
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 64;
    static constexpr int kAbortId = 1;
    static constexpr uint32_t kPollMs = 20;
    static constexpr uint32_t kDotMs = 1000;

    enum class State
    {
        Sending,
        Finished, // done or aborted
        Failed    // any other result: the caller may try again
    };

    ProgressPanel(HTTPTransfer& transfer, uint32_t nowMs);
    ~ProgressPanel() override;

    void AddTo(WidgetManager& manager);
    void RemoveFrom(WidgetManager& manager);
    void Draw(Graphics* g) override;
    void OnButtonClick(int id) override;

    // The window's two timers at the time now: the dots each second, and the
    // transfer's result every 20 ms.
    State Tick(uint32_t nowMs);
    // Closing the window aborts like the button.
    void Abort();
    // "Please Wait" and " ." for each second, ten at most before it starts again.
    std::wstring WaitText() const;

    int mDots = 0;
    std::unique_ptr<ButtonWidget> mAbortButton;

private:
    HTTPTransfer& mTransfer;
    uint32_t mNextPoll;
    uint32_t mNextDot;
    std::unique_ptr<Font> mWaitFont;
};

// What a crash window shows: a panel that fills its client area.
struct CrashWindowContent
{
    std::function<void(WidgetManager&)> add;
    std::function<void(WidgetManager&)> remove;
    // Whether the window stays open; asked before every frame.
    std::function<bool()> step;
    // The window's close box.
    std::function<void()> close;
    // Once, when the window has opened; may be empty.
    std::function<void()> shown;
};

// Shows the content in a window of its own with the title, its client area at (x, y) on
// the desktop, and runs its messages until step says it is done. Nothing is shown
// without a desktop: false then, and when no window could be opened.
bool RunCrashWindow(const std::string& title, const Rect& place, const CrashWindowContent& content);

// "Error Details" after "Send Report": with "Continue" the user's text is kept and the
// report is sent.
void ShowSubmitInfoWindow();
// Sends the report with "Submitting Report" shown until it arrives or is aborted; after
// a failure the user is asked whether to try again.
void ShowProgressWindow();

} // namespace CrashCatcher

} // namespace Dudi
