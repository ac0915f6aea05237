// The crash report's windows: their panels of toolkit widgets, and the small message
// loop that shows a panel in a window of its own.
#include "CrashReportWindows.h"

#include "CrashCatcher.h"
#include "HTTPTransfer.h"

#include "core/StringHelpers.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "platform/system/Clock.h"
#include "platform/system/Headless.h"
#include "platform/window/MessageSource.h"
#include "platform/window/WinCodes.h"
#include "platform/window/Window.h"
#include "resources/SysFont.h"
#include "widgets/ButtonWidget.h"
#include "widgets/ScrollbarWidget.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Dudi
{

namespace CrashCatcher
{

namespace Msg = platform::WindowMessage;

namespace
{
// The fixed colours of every panel: kFace fills the panel, kText draws its text, and kField and
// kShadow make the sunken field that DrawField paints.
const Color kFace(212, 208, 200);
const Color kText(0, 0, 0);
const Color kField(255, 255, 255);
const Color kShadow(128, 128, 128);
// The character code that KeyChar receives for backspace; SubmitInfoPanel removes the last
// character on it instead of appending it.
constexpr wchar_t kBackspace = 8;
// The sleep after each frame in RunCrashWindow, which keeps the loop to at most about a hundred
// frames a second.
constexpr uint32_t kFrameMs = 10;

// Builds a button that reports clicks to listener under id, labelled and placed at place; the
// caller owns it and adds it to a manager.
std::unique_ptr<ButtonWidget> MakeButton(int id, ButtonListener* listener, const wchar_t* label,
                                         const Rect& place, int pointSize)
{
    auto button = std::make_unique<ButtonWidget>(id, listener);
    button->mLabel = label;
    SysFont font("Tahoma", nullptr, pointSize, 0);
    button->SetFont(&font);
    button->ResizeToRect(place);
    return button;
}

// A sunken field: the look of the system's edit boxes.
void DrawField(Graphics* g, const Rect& rect)
{
    g->SetColor(kField);
    g->FillRect(rect);
    g->SetColor(kShadow);
    g->DrawRect(rect.mX, rect.mY, rect.mWidth - 1, rect.mHeight - 1);
}

// Sign-extends the low 16 bits of a message parameter, so 0xFFFE gives -2 and positions left of or
// above the window come out negative.
int Signed16(uintptr_t value)
{
    return int16_t(uint16_t(value & 0xFFFF));
}

// The report field and, inside its right edge, the bar that scrolls it.
const Rect kReportField(8, 92, 384, 168);
// The scrollbar's width, subtracted from the field's right edge both to place the bar and to clip
// the report's text.
constexpr int kScrollbarWidth = 16;
} // namespace

// Splits the report into mLines at each line feed, lays out the buttons for the upload choice, and
// gives the scrollbar the line count as its range with one field of lines as its page.
CrashReportPanel::CrashReportPanel(const std::string& report, bool offerUpload, bool canSend)
    : mTopFont(std::make_unique<SysFont>("Arial", 9, true)),
      mReportFont(std::make_unique<SysFont>("Courier New", 8))
{
    Resize(0, 0, kWidth, kHeight);
    size_t start = 0;
    // Looping while start <= size gives a report ending in a line feed an empty last line, and
    // gives an empty report one empty line. For example, "a\nb\n" yields "a", "b" and "". When
    // find returns npos, min clamps end to the size, so start passes the size and the loop ends.
    while (start <= report.size())
    {
        const size_t end = std::min(report.find('\n', start), report.size());
        mLines.push_back(StringToWString(report.substr(start, end - start)));
        start = end + 1;
    }
    // With an upload on offer the two buttons share the row at 188 pixels each; otherwise Close
    // Now takes the whole 384-pixel row.
    if (offerUpload)
    {
        mSend = MakeButton(kSendId, this, L"Send Report", Rect(8, 268, 188, 24), 9);
        // Send Report is shown but disabled without canSend, and OnButtonClick ignores it while it
        // is disabled.
        mSend->SetDisabled(!canSend);
        mClose = MakeButton(kCloseId, this, L"Close Now", Rect(204, 268, 188, 24), 9);
    }
    else
    {
        mClose = MakeButton(kCloseId, this, L"Close Now", Rect(8, 268, 384, 24), 9);
    }
    mScrollbar = std::make_unique<ScrollbarWidget>(kScrollId, this);
    // The bar sits one pixel inside the field's border at the top, right and bottom: x = 8 + 384 -
    // 16 - 1 = 375, y = 93, height 166.
    mScrollbar->ResizeScrollbar(kReportField.mX + kReportField.mWidth - kScrollbarWidth - 1,
                                kReportField.mY + 1, kScrollbarWidth, kReportField.mHeight - 2);
    // The value runs over the first line shown; ScrollPositionChanged turns it into mFirstLine.
    mScrollbar->SetMaxValue(double(mLines.size()));
    mScrollbar->SetPageSize(double(VisibleLines()));
}

CrashReportPanel::~CrashReportPanel() = default;

void CrashReportPanel::AddTo(WidgetManager& manager)
{
    // The panel goes in before its controls and takes the focus; RemoveFrom takes them out in the
    // reverse order.
    manager.AddWidget(this);
    manager.AddWidget(mScrollbar.get());
    if (mSend)
        manager.AddWidget(mSend.get());
    manager.AddWidget(mClose.get());
    manager.SetFocus(this);
}

void CrashReportPanel::RemoveFrom(WidgetManager& manager)
{
    manager.RemoveWidget(mClose.get());
    if (mSend)
        manager.RemoveWidget(mSend.get());
    manager.RemoveWidget(mScrollbar.get());
    manager.RemoveWidget(this);
}

int CrashReportPanel::VisibleLines() const
{
    // The lines that fit inside the field after two pixels of border and padding at each end. With
    // a line spacing of 13, (168 - 4) / 13 = 12. The inner max guards a zero spacing, and the
    // outer one keeps at least one line.
    return std::max(1, (kReportField.mHeight - 4) / std::max(1, mReportFont->GetLineSpacing()));
}

void CrashReportPanel::Draw(Graphics* g)
{
    g->SetColor(kFace);
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(kText);
    g->SetFont(mTopFont.get());
    g->WriteWordWrapped(Rect(8, 8, 384, 84), StringToWString(kTopText));

    DrawField(g, kReportField);
    g->SetFont(mReportFont.get());
    g->SetColor(kText);
    g->PushState();
    // The clip keeps text off the field's border and the scrollbar, and PopState at the end puts
    // back the state pushed before it.
    g->ClipRect(kReportField.mX + 1, kReportField.mY + 1,
                kReportField.mWidth - kScrollbarWidth - 2, kReportField.mHeight - 2);
    const int spacing = mReportFont->GetLineSpacing();
    // One line beyond those that fit is drawn, so a partly visible bottom line still shows; min
    // stops at the report's end.
    const int last = std::min(int(mLines.size()), mFirstLine + VisibleLines() + 1);
    // The y passed is the baseline, hence the ascent: the nth line after mFirstLine has its top at
    // 94 + n * spacing.
    for (int line = mFirstLine; line < last; ++line)
        g->DrawString(mLines[size_t(line)], kReportField.mX + 4,
                      kReportField.mY + 2 + (line - mFirstLine) * spacing +
                          mReportFont->GetAscent());
    g->PopState();
}

void CrashReportPanel::MouseWheel(int delta)
{
    // Each wheel step moves three lines against the sign of delta, so a delta of 1 scrolls back by
    // three.
    mScrollbar->SetValue(mScrollbar->mValue - 3 * delta);
}

void CrashReportPanel::OnButtonClick(int id)
{
    // A click on a disabled Send Report leaves the choice as it was; the choice is read by the
    // loop that runs the window.
    if (id == kSendId && mSend && !mSend->mDisabled)
        mChoice = Choice::Send;
    else if (id == kCloseId)
        mChoice = Choice::Close;
}

void CrashReportPanel::ScrollPositionChanged(int /*id*/, double position)
{
    mFirstLine = int(position);
    MarkDirty();
}

SubmitInfoPanel::SubmitInfoPanel(bool canContinue)
    : mTopFont(std::make_unique<SysFont>("Arial", 9, true)),
      mTextFont(std::make_unique<SysFont>("Tahoma", nullptr, 8, 0))
{
    Resize(0, 0, kWidth, kHeight);
    // Together with SetFocus in AddTo, this lets typed characters reach KeyChar.
    mWantsFocus = true;
    mContinue = MakeButton(kContinueId, this, L"Continue", Rect(8, 268, 188, 24), 9);
    // Continue is shown but cannot be chosen without canContinue; OnButtonClick checks the same
    // disabled state.
    mContinue->SetDisabled(!canContinue);
    mAbort = MakeButton(kAbortId, this, L"Abort", Rect(204, 268, 188, 24), 9);
}

SubmitInfoPanel::~SubmitInfoPanel() = default;

void SubmitInfoPanel::AddTo(WidgetManager& manager)
{
    manager.AddWidget(this);
    manager.AddWidget(mContinue.get());
    manager.AddWidget(mAbort.get());
    manager.SetFocus(this);
}

void SubmitInfoPanel::RemoveFrom(WidgetManager& manager)
{
    manager.RemoveWidget(mAbort.get());
    manager.RemoveWidget(mContinue.get());
    manager.RemoveWidget(this);
}

void SubmitInfoPanel::Draw(Graphics* g)
{
    g->SetColor(kFace);
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(kText);
    g->SetFont(mTopFont.get());
    g->WriteWordWrapped(Rect(8, 8, 384, 84), StringToWString(kDetailsText));

    // The same place as the report panel's field.
    const Rect field(8, 92, 384, 168);
    DrawField(g, field);
    g->SetFont(mTextFont.get());
    g->SetColor(kText);
    g->PushState();
    g->ClipRect(field.mX + 1, field.mY + 1, field.mWidth - 2, field.mHeight - 2);
    // The newest lines stay in view.
    const Rect inside(field.mX + 4, field.mY + 2, field.mWidth - 8, 0);
    // A bar is appended as the caret, and measuring the same string that is drawn makes the shift
    // exact.
    const int height = g->GetWordWrappedHeight(inside.mWidth, mText + L"|");
    // Text that fits gets a shift of 0. Taller text moves up by its overflow: a height of 200
    // gives 164 - 200 = -36, so the last lines sit at the field's bottom and the top is clipped.
    const int shift = std::min(0, field.mHeight - 4 - height);
    g->WriteWordWrapped(Rect(inside.mX, inside.mY + shift, inside.mWidth, field.mHeight),
                        mText + L"|");
    g->PopState();
}

void SubmitInfoPanel::KeyChar(wchar_t character)
{
    if (character == kBackspace)
    {
        if (!mText.empty())
            mText.pop_back();
    }
    else if (character == L'\r' || character == L'\n')
    {
        if (mText.size() < kMaxUserText)
            mText += L'\n';
    }
    else if (character >= L' ' && character <= 0xFF && mText.size() < kMaxUserText)
    {
        mText += character;
    }
    // A redraw is asked for even when the character was ignored.
    MarkDirty();
}

void SubmitInfoPanel::OnButtonClick(int id)
{
    if (id == kContinueId && !mContinue->mDisabled)
        mChoice = Choice::Continue;
    else if (id == kAbortId)
        mChoice = Choice::Abort;
}

std::string SubmitInfoPanel::UserText() const
{
    std::string text;
    // Each line feed becomes CR LF, so "a\nb" gives "a\r\nb"; every other character is narrowed to
    // one byte.
    for (wchar_t character : mText.substr(0, kMaxUserText))
    {
        if (character == L'\n')
            text += "\r\n";
        else
            text += char(character);
    }
    return text;
}

// Both timers start from nowMs, so the first poll comes 20 ms later and the first dot a second
// later.
ProgressPanel::ProgressPanel(HTTPTransfer& transfer, uint32_t nowMs)
    : mTransfer(transfer), mNextPoll(nowMs + kPollMs), mNextDot(nowMs + kDotMs),
      mWaitFont(std::make_unique<SysFont>("Tahoma", 10, true))
{
    Resize(0, 0, kWidth, kHeight);
    mAbortButton = MakeButton(kAbortId, this, L"Abort", Rect(72, 36, 96, 22), 8);
}

ProgressPanel::~ProgressPanel() = default;

void ProgressPanel::AddTo(WidgetManager& manager)
{
    manager.AddWidget(this);
    manager.AddWidget(mAbortButton.get());
}

void ProgressPanel::RemoveFrom(WidgetManager& manager)
{
    manager.RemoveWidget(mAbortButton.get());
    manager.RemoveWidget(this);
}

void ProgressPanel::Draw(Graphics* g)
{
    g->SetColor(kFace);
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetFont(mWaitFont.get());
    g->SetColor(kText);
    g->DrawString(WaitText(), 24, 10 + mWaitFont->GetAscent());
}

void ProgressPanel::OnButtonClick(int id)
{
    if (id == kAbortId)
        Abort();
}

void ProgressPanel::Abort()
{
    mTransfer.Abort();
}

ProgressPanel::State ProgressPanel::Tick(uint32_t nowMs)
{
    // The signed difference keeps the test right across a wrap of the millisecond clock. With
    // mNextDot 0xFFFFFFF0 and nowMs 0x10 the difference is 32, so the dot is due.
    if (int32_t(nowMs - mNextDot) >= 0)
    {
        // Rescheduling from now rather than from the due time means a late tick adds only one dot.
        mNextDot = nowMs + kDotMs;
        ++mDots;
        MarkDirty();
    }
    // Between polls the transfer is not asked, and the window keeps sending.
    if (int32_t(nowMs - mNextPoll) < 0)
        return State::Sending;
    mNextPoll = nowMs + kPollMs;
    switch (mTransfer.GetResultCode())
    {
    case TransferIdle:
    case TransferInProgress:
        return State::Sending;
    case TransferDone:
    case TransferAborted:
        return State::Finished;
    default:
        // Any other result code is a failure, and the transfer is reset before this is reported.
        mTransfer.Reset();
        return State::Failed;
    }
}

std::wstring ProgressPanel::WaitText() const
{
    std::wstring text = StringToWString(kPleaseWait);
    // mDots % 10 gives 0 to 9 dots, so after 12 seconds two " ." pairs follow the text.
    for (int dot = 0; dot < mDots % 10; ++dot)
        text += L" .";
    return text;
}

bool RunCrashWindow(const std::string& title, const Rect& place, const CrashWindowContent& content)
{
    // Without a desktop nothing is created, and false tells the caller that nothing was shown.
    if (platform::IsHeadless())
        return false;
    const int width = place.mWidth;
    const int height = place.mHeight;
    std::unique_ptr<platform::Window> window =
        platform::Window::Create(title, width, height, place.mX, place.mY, true);
    if (!window)
        return false;
    platform::MessageSource messages;
    MemoryImage screen;
    // The manager draws into this memory image with window and screen coordinates one to one; the
    // image reaches the window only when DrawScreen reports a new frame.
    screen.Create(width, height);
    WidgetManager manager(nullptr);
    manager.SetScreenMapping(Rect(0, 0, width, height), Rect(0, 0, width, height));
    manager.mScreenImage = &screen;
    content.add(manager);
    window->Raise();
    window->Focus();
    // shown runs once, after the window has been raised and focused and before the first frame.
    if (content.shown)
        content.shown();

    platform::Clock& clock = platform::GetClock();
    // step is asked before each frame, so a choice made while messages are handled ends the loop
    // only after that frame has been drawn.
    while (content.step())
    {
        platform::Message message;
        while (messages.Next(message))
        {
            // Messages for other windows are skipped, while a message with no window is still
            // handled.
            if (message.window && message.window != window.get())
                continue;
            // Pointer messages pack x in the low 16 bits of lParam and y in the high 16 bits, each
            // signed, so lParam 0xFFFE0010 gives x 16 and y -2.
            const int mx = Signed16(uintptr_t(message.lParam));
            const int my = Signed16(uintptr_t(message.lParam) >> 16);
            switch (message.message)
            {
            case Msg::Close:
                // The close box does not end the loop by itself; content.close changes what step
                // answers next.
                content.close();
                break;
            case Msg::MouseMove:
                manager.MouseMove(mx, my);
                break;
            case Msg::LButtonDown:
            case Msg::LButtonDblClk:
                // A double click arrives as a press with a click count of 2.
                manager.MouseDown(mx, my, message.message == Msg::LButtonDblClk ? 2 : 1);
                break;
            case Msg::LButtonUp:
                manager.MouseUp(mx, my, 1);
                break;
            case Msg::MouseWheel:
                // The signed high word of wParam, counted in units of kWheelDelta.
                manager.MouseWheel(Signed16(message.wParam >> 16) / platform::kWheelDelta);
                break;
            case Msg::KeyDown:
                manager.KeyDown(int(message.wParam));
                break;
            case Msg::KeyUp:
                manager.KeyUp(int(message.wParam));
                break;
            case Msg::Char:
                manager.KeyChar(wchar_t(message.wParam));
                break;
            default:
                break;
            }
        }
        manager.UpdateFrame();
        if (manager.DrawScreen())
        {
            const uint32_t* bits = screen.GetBits();
            window->ShowFrame(bits, width, height);
        }
        // Sleeping between frames keeps the loop from spinning while it waits for the user or the
        // transfer.
        clock.SleepMs(kFrameMs);
    }
    // The panel leaves the manager, and the image pointer is cleared before the image and the
    // manager, both locals, are destroyed.
    content.remove(manager);
    manager.mScreenImage = nullptr;
    return true;
}

} // namespace CrashCatcher

} // namespace Dudi
