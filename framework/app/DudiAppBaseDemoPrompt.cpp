// The two boxes of demo playback: "Jump To Time", an edit line with "Ok" and "Cancel",
// and "Marker List", the markers still ahead with their time to the end. Each is drawn
// over the finished frame in the system's dialog look with Tahoma 8, laid out in dialog
// units of that font, and holds the demo while it is open, as a modal box would. Keys
// and the live mouse work it; the recorded input goes on waiting.
#include "DudiAppBase.h"

#include "DebugOverlays.h"

#include "core/StringHelpers.h"
#include "graphics/Graphics.h"
#include "platform/system/Clock.h"
#include "platform/window/WinCodes.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Dudi
{

namespace Msg = platform::WindowMessage;
namespace Key = platform::VirtualKey;

namespace
{
// Passed to SysFont as its character-set argument when LayOutDemoPrompt first creates the font.
constexpr int kAnsiCharSet = 0;
// DemoPromptKey stops adding characters once the text holds this many, but Backspace still works.
constexpr size_t kMaxJumpText = 500;
constexpr wchar_t kEscape = 27;
constexpr wchar_t kBackspace = 8;
constexpr wchar_t kReturn = L'\r';
// The frame's thickness on every side; LayOutDemoPrompt adds it twice to both the width and the
// height of the frame.
constexpr int kBorder = 3;
// The list box's distance from the edges of the box's client area.
constexpr int kListMargin = 10;
// This width is taken from the list's inner area only when the lines do not all fit.
constexpr int kScrollBarWidth = 16;

const Color kFace(212, 208, 200);
const Color kShadow(128, 128, 128);
const Color kLight(255, 255, 255);
const Color kDark(64, 64, 64);
const Color kText(0, 0, 0);
const Color kCaption(10, 36, 106);
const Color kHighlight(10, 36, 106);
const Color kWindow(255, 255, 255);

// The right and bottom edges are excluded: a rect at x 10 with width 5 takes x 10 to 14.
bool Inside(const Rect& rect, int x, int y)
{
    return x >= rect.mX && y >= rect.mY && x < rect.mX + rect.mWidth && y < rect.mY + rect.mHeight;
}

void Fill(Graphics& g, const Rect& rect, const Color& color)
{
    g.SetColor(color);
    g.FillRect(rect);
}

// A raised edge (buttons, the box's frame) or a sunken one (edit and list).
void Edge(Graphics& g, const Rect& rect, bool raised)
{
    // The top and left lines take the first colour, the bottom and right lines the second. The
    // second pair is drawn after the first, so the top-right and bottom-left corner pixels end up
    // in the second colour.
    const int right = rect.mX + rect.mWidth - 1;
    const int bottom = rect.mY + rect.mHeight - 1;
    g.SetColor(raised ? kLight : kShadow);
    g.FillRect(rect.mX, rect.mY, rect.mWidth, 1);
    g.FillRect(rect.mX, rect.mY, 1, rect.mHeight);
    g.SetColor(raised ? kDark : kLight);
    g.FillRect(rect.mX, bottom, rect.mWidth, 1);
    g.FillRect(right, rect.mY, 1, rect.mHeight);
}

// This centres the font's height in the row and then adds the ascent, so the y passed to
// DrawString is the baseline. With a 20-pixel row, a 13-pixel font and an ascent of 11, y is
// row.mY + 3 + 11.
void Text(Graphics& g, Font& font, const std::string& text, int x, const Rect& row,
          const Color& color)
{
    g.SetFont(&font);
    g.SetColor(color);
    g.DrawString(StringToWString(text), x,
                 row.mY + (row.mHeight - font.GetHeight()) / 2 + font.GetAscent());
}

// A default button gets a one-pixel black outline, and its bevel moves in by one pixel. A pressed
// button turns its bevel sunken and shifts its label one pixel right and one pixel down.
void Button(Graphics& g, Font& font, const Rect& rect, const std::string& label, bool pressed,
            bool isDefault)
{
    Fill(g, rect, kFace);
    Rect edge = rect;
    if (isDefault)
    {
        g.SetColor(kText);
        g.DrawRect(rect.mX, rect.mY, rect.mWidth - 1, rect.mHeight - 1);
        edge = Rect(rect.mX + 1, rect.mY + 1, rect.mWidth - 2, rect.mHeight - 2);
    }
    Edge(g, edge, !pressed);
    const int width = font.StringWidth(StringToWString(label));
    const int shift = pressed ? 1 : 0;
    Text(g, font, label, rect.mX + (rect.mWidth - width) / 2 + shift,
         Rect(rect.mX, rect.mY + shift, rect.mWidth, rect.mHeight), kText);
}
} // namespace

// The layout is computed anew on every call; only the font is kept. DrawDemoPrompt relies on this
// call having created the font.
DudiAppBase::DemoPromptLayout DudiAppBase::LayOutDemoPrompt()
{
    DebugOverlays& overlays = Overlays();
    if (!overlays.mPromptFont)
        overlays.mPromptFont = std::make_unique<SysFont>("Tahoma", this, 8, kAnsiCharSet);
    Font& font = *overlays.mPromptFont;

    // Dialog units: a quarter of the font's average character width across, an eighth of
    // its height down.
    const int letters = font.StringWidth(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // letters is the width of 52 characters, so letters / 26 is twice the average width, and the
    // +1 and /2 round that half up. For example, 312 gives 12, then (12 + 1) / 2 = 6, so across(4)
    // is 6 pixels.
    const int unitX = std::max(1, (letters / 26 + 1) / 2);
    const int unitY = std::max(1, font.GetHeight());
    // Both lambdas multiply before they divide, so each measure is rounded down only once.
    const auto across = [&](int units) { return units * unitX / 4; };
    const auto down = [&](int units) { return units * unitY / 8; };

    const bool jump = mDemoPrompt == DemoPrompt::JumpTime;
    DemoPromptLayout layout;
    layout.mLineHeight = unitY;
    const int captionHeight = unitY + 6;
    const int clientWidth = across(200);
    // With unitX 6 and unitY 13, the client area is 300 pixels wide, and it is 81 pixels tall for
    // the jump box (50 * 13 / 8) or 325 pixels tall for the marker list.
    const int clientHeight = down(jump ? 50 : 200);
    layout.mFrame = Rect(across(10), down(10), clientWidth + 2 * kBorder,
                         captionHeight + clientHeight + 2 * kBorder);
    layout.mCaption =
        Rect(layout.mFrame.mX + kBorder, layout.mFrame.mY + kBorder, clientWidth, captionHeight);
    // The close box is a square inset 2 pixels from the top and right of the caption, with a side
    // 4 pixels shorter than the caption's height.
    layout.mCloseBox = Rect(layout.mCaption.mX + clientWidth - captionHeight + 2,
                            layout.mCaption.mY + 2, captionHeight - 4, captionHeight - 4);
    const int clientX = layout.mCaption.mX;
    const int clientY = layout.mCaption.mY + captionHeight;
    // All parts are laid out for both boxes. Only the jump box uses the edit line and buttons, and
    // only the marker box uses the list.
    layout.mEdit = Rect(clientX + across(5), clientY + down(5), across(190), down(15));
    layout.mOk = Rect(clientX + across(30), clientY + down(25), across(60), down(15));
    layout.mCancel = Rect(clientX + across(100), clientY + down(25), across(60), down(15));
    layout.mList = Rect(clientX + kListMargin, clientY + kListMargin, clientWidth - 2 * kListMargin,
                        clientHeight - 2 * kListMargin);
    // The 4 pixels are the list's sunken edges, 2 at the top and 2 at the bottom. A 305-pixel list
    // with 13-pixel lines shows (305 - 4) / 13 = 23 lines, and never fewer than 1.
    layout.mVisibleLines = std::max(1, (layout.mList.mHeight - 4) / unitY);
    return layout;
}

// Keeps the markers whose update is strictly after the current one, in mDemoMarkers order. The
// line numbers used by selection, clicks and ChooseDemoMarker are indices into this vector.
std::vector<int> DudiAppBase::DemoMarkersAhead() const
{
    std::vector<int> updates;
    for (const DemoMarker& marker : mDemoMarkers)
    {
        if (marker.update > mUpdateCount)
            updates.push_back(marker.update);
    }
    return updates;
}

void DudiAppBase::OpenDemoPrompt(DemoPrompt prompt)
{
    mDemoPrompt = prompt;
    mDemoPromptPressed = DemoPromptPart::None;
    // -1 means no line is selected; Return does nothing until a line is.
    mDemoPromptSelection = -1;
    mDemoPromptTop = 0;
    if (prompt == DemoPrompt::JumpTime)
    {
        mDemoPromptText = ReadDemoJumpTime();
        // Marked as selected, the prefilled text is replaced by the first key typed.
        mDemoPromptSelected = true;
    }
    else
    {
        mDemoPromptText.clear();
        mDemoPromptSelected = false;
    }
    // The box shows at once, also over a paused demo.
    mWidgetManager->MarkAllDirty();
    mForcePresent = true;
}

void DudiAppBase::CloseDemoPrompt()
{
    mDemoPrompt = DemoPrompt::None;
    mDemoPromptPressed = DemoPromptPart::None;
    // What the box covered is drawn again, and the time it was open is not made up for.
    mWidgetManager->MarkAllDirty();
    mForcePresent = true;
    // Runs after the box is marked closed.
    ResetFrameClock();
}

void DudiAppBase::AcceptDemoJumpTime()
{
    // The text is stored before it is parsed, so the next time the box opens it shows this text,
    // even if the text did not parse.
    WriteDemoJumpTime(mDemoPromptText);
    mDemoJumpTo = DemoJumpTarget(mDemoPromptText);
    CloseDemoPrompt();
}

void DudiAppBase::ChooseDemoMarker(int line)
{
    const std::vector<int> ahead = DemoMarkersAhead();
    // An out-of-range line, including -1 for no selection, is ignored and the box stays open.
    if (line < 0 || line >= int(ahead.size()))
        return;
    mDemoJumpTo = ahead[size_t(line)];
    CloseDemoPrompt();
}

// Clamps the line to the markers ahead, then scrolls as little as needed to keep it in view. With
// 23 visible lines and the top at 0, selecting 30 sets the top to 30 - 23 + 1 = 8. When no markers
// are ahead, the selection is left as it is.
void DudiAppBase::SelectDemoMarkerLine(int line)
{
    const int count = int(DemoMarkersAhead().size());
    if (count == 0)
        return;
    mDemoPromptSelection = std::clamp(line, 0, count - 1);
    const int visible = LayOutDemoPrompt().mVisibleLines;
    if (mDemoPromptSelection < mDemoPromptTop)
        mDemoPromptTop = mDemoPromptSelection;
    else if (mDemoPromptSelection >= mDemoPromptTop + visible)
        mDemoPromptTop = mDemoPromptSelection - visible + 1;
    mForcePresent = true;
}

void DudiAppBase::DemoPromptKey(wchar_t character)
{
    mForcePresent = true;
    // Escape closes either box without choosing anything.
    if (character == kEscape)
    {
        CloseDemoPrompt();
        return;
    }
    if (mDemoPrompt == DemoPrompt::Markers)
    {
        if (character == kReturn)
            ChooseDemoMarker(mDemoPromptSelection);
        return;
    }
    if (character == kReturn)
    {
        AcceptDemoJumpTime();
        return;
    }
    // The first key after the box opens clears prefilled text that is still selected. This
    // includes Backspace, which then leaves the text empty.
    if (mDemoPromptSelected)
        mDemoPromptText.clear();
    mDemoPromptSelected = false;
    if (character == kBackspace)
    {
        if (!mDemoPromptText.empty())
            mDemoPromptText.pop_back();
    }
    else if (character >= L' ' && character < 0x7F && mDemoPromptText.size() < kMaxJumpText)
    {
        mDemoPromptText += char(character);
    }
}

// Returns true when the box takes the message; while no box is open, every message is passed on.
bool DudiAppBase::DemoPromptInput(uint32_t message, uintptr_t wParam, int x, int y)
{
    if (mDemoPrompt == DemoPrompt::None)
        return false;
    const DemoPromptLayout layout = LayOutDemoPrompt();
    const bool jump = mDemoPrompt == DemoPrompt::JumpTime;
    // The close box is tested in both boxes, Ok and Cancel only in the jump box.
    const auto partAt = [&](int px, int py)
    {
        if (Inside(layout.mCloseBox, px, py))
            return DemoPromptPart::CloseBox;
        if (jump && Inside(layout.mOk, px, py))
            return DemoPromptPart::Ok;
        if (jump && Inside(layout.mCancel, px, py))
            return DemoPromptPart::Cancel;
        return DemoPromptPart::None;
    };
    const auto lineAt = [&](int py)
    { return mDemoPromptTop + (py - layout.mList.mY - 2) / layout.mLineHeight; };

    switch (message)
    {
    case Msg::KeyDown:
        // In the jump box, key-downs are not taken here.
        if (jump)
            return false;
        switch (int(wParam))
        {
        case Key::Up:
            SelectDemoMarkerLine(mDemoPromptSelection - 1);
            return true;
        case Key::Down:
            SelectDemoMarkerLine(mDemoPromptSelection + 1);
            return true;
        case Key::Prior:
            SelectDemoMarkerLine(mDemoPromptSelection - layout.mVisibleLines);
            return true;
        case Key::Next:
            // The max keeps Next from no selection a full page down instead of a page minus one.
            SelectDemoMarkerLine(std::max(0, mDemoPromptSelection) + layout.mVisibleLines);
            return true;
        case Key::Home:
            SelectDemoMarkerLine(0);
            return true;
        case Key::End:
            // With no markers this gives -1, which SelectDemoMarkerLine ignores because the count
            // is 0.
            SelectDemoMarkerLine(int(DemoMarkersAhead().size()) - 1);
            return true;
        default:
            return false;
        }
    case Msg::LButtonDown:
    case Msg::LButtonDblClk:
        // The pressed part is only recorded here; the button acts on LButtonUp.
        mDemoPromptPressed = partAt(x, y);
        mForcePresent = true;
        if (!jump && Inside(layout.mList, x, y))
        {
            const int line = lineAt(y);
            // A click below the last marker changes nothing. Rows just inside the top edge
            // truncate to 0, so the line is never negative.
            if (line < int(DemoMarkersAhead().size()))
            {
                SelectDemoMarkerLine(line);
                // The first click of a double click has already selected this line.
                if (message == Msg::LButtonDblClk)
                    ChooseDemoMarker(line);
            }
        }
        else if (jump && Inside(layout.mEdit, x, y))
        {
            // Clicking into the edit line drops the selection, so typing appends instead of
            // replacing.
            mDemoPromptSelected = false;
        }
        return true;
    case Msg::LButtonUp:
    {
        const DemoPromptPart pressed = mDemoPromptPressed;
        // The press is cleared before the test, so any release ends it, even one away from the
        // button.
        mDemoPromptPressed = DemoPromptPart::None;
        mForcePresent = true;
        // A button acts when it is let go of over itself.
        if (pressed == DemoPromptPart::None || partAt(x, y) != pressed)
            return true;
        // The close box and Cancel both close the box without storing anything.
        if (pressed == DemoPromptPart::Ok)
            AcceptDemoJumpTime();
        else
            CloseDemoPrompt();
        return true;
    }
    case Msg::MouseWheel:
        if (!jump)
        {
            // The wheel delta is the signed high word of wParam. Each whole notch scrolls 3 lines,
            // and a positive delta scrolls up; a delta below one notch rounds to 0.
            const int notches = int16_t(uint16_t((wParam >> 16) & 0xFFFF)) / platform::kWheelDelta;
            const int lines = int(DemoMarkersAhead().size());
            // The top is kept where the last page stays full. The selection does not move.
            mDemoPromptTop = std::clamp(mDemoPromptTop - notches * 3, 0,
                                        std::max(0, lines - layout.mVisibleLines));
            mForcePresent = true;
        }
        return true;
    default:
        // Every other mouse message stays with the box.
        return message >= Msg::MouseMove && message <= Msg::MButtonUp;
    }
}

void DudiAppBase::DrawDemoPrompt(Graphics& g)
{
    // The box is drawn only during demo playback.
    if (!mPlayingDemo || mDemoPrompt == DemoPrompt::None)
        return;
    const DemoPromptLayout layout = LayOutDemoPrompt();
    Font& font = *mOverlays->mPromptFont;
    const bool jump = mDemoPrompt == DemoPrompt::JumpTime;
    // The saved state is restored on both return paths, so the clip set for the list does not
    // outlive this call.
    g.PushState();

    Fill(g, layout.mFrame, kFace);
    Edge(g, layout.mFrame, true);
    Fill(g, layout.mCaption, kCaption);
    Text(g, font, jump ? "Jump To Time" : "Marker List", layout.mCaption.mX + 4, layout.mCaption,
         kLight);
    Button(g, font, layout.mCloseBox, "x", mDemoPromptPressed == DemoPromptPart::CloseBox, false);

    if (jump)
    {
        Fill(g, layout.mEdit, kWindow);
        Edge(g, layout.mEdit, false);
        const int textX = layout.mEdit.mX + 3;
        const int width = font.StringWidth(StringToWString(mDemoPromptText));
        // Selected text is highlighted across its own width. An empty text shows the caret
        // instead.
        if (mDemoPromptSelected && !mDemoPromptText.empty())
        {
            Fill(g, Rect(textX, layout.mEdit.mY + 2, width, layout.mEdit.mHeight - 4), kHighlight);
            Text(g, font, mDemoPromptText, textX, layout.mEdit, kLight);
        }
        else
        {
            Text(g, font, mDemoPromptText, textX, layout.mEdit, kText);
            // The caret after the text.
            Fill(g, Rect(textX + width, layout.mEdit.mY + 3, 1, layout.mEdit.mHeight - 6), kText);
        }
        Button(g, font, layout.mOk, "Ok", mDemoPromptPressed == DemoPromptPart::Ok, true);
        Button(g, font, layout.mCancel, "Cancel", mDemoPromptPressed == DemoPromptPart::Cancel,
               false);
        g.PopState();
        return;
    }

    Fill(g, layout.mList, kWindow);
    Edge(g, layout.mList, false);
    const std::vector<std::string> lines = DemoMarkerLines();
    Rect inner(layout.mList.mX + 2, layout.mList.mY + 2, layout.mList.mWidth - 4,
               layout.mList.mHeight - 4);
    if (int(lines.size()) > layout.mVisibleLines)
    {
        // The vertical scroll bar, its thumb where the top line lies.
        inner.mWidth -= kScrollBarWidth;
        const Rect bar(inner.mX + inner.mWidth, inner.mY, kScrollBarWidth, inner.mHeight);
        Fill(g, bar, kFace);
        // The thumb's height is the visible share of the bar, but at least 6 pixels. With a
        // 301-pixel bar, 23 of 46 lines visible and the top at 8, the span is 150 and the offset
        // is 301 * 8 / 46 = 52.
        const int span = bar.mHeight * layout.mVisibleLines / int(lines.size());
        const int top = bar.mY + bar.mHeight * mDemoPromptTop / int(lines.size());
        const Rect thumb(bar.mX, top, kScrollBarWidth, std::max(span, 6));
        Fill(g, thumb, kFace);
        Edge(g, thumb, true);
    }
    g.ClipRect(inner);
    for (int row = 0; row < layout.mVisibleLines; ++row)
    {
        const int line = mDemoPromptTop + row;
        // The loop stops at the last line when the list ends inside the page.
        if (line >= int(lines.size()))
            break;
        const Rect rowRect(inner.mX, inner.mY + row * layout.mLineHeight, inner.mWidth,
                           layout.mLineHeight);
        const bool selected = line == mDemoPromptSelection;
        if (selected)
            Fill(g, rowRect, kHighlight);
        Text(g, font, lines[size_t(line)], rowRect.mX + 2, rowRect, selected ? kLight : kText);
    }
    g.PopState();
}

// Draws only when something has asked for a present. It then sleeps for one update period if sleep
// is allowed, and returns whether it slept.
bool DudiAppBase::HoldForDemoPrompt(bool allowSleep)
{
    mLoopPhase = 3;
    if (mForcePresent)
        DrawIfNeeded();
    if (!allowSleep)
        return false;
    platform::GetClock().SleepMs(uint32_t(mUpdatePeriod));
    return true;
}

} // namespace Dudi
