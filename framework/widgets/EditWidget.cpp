/*
 * Implements a single-line text field in which every key goes through ProcessKey. ProcessKey
 * snapshots the text, cursor and selection anchor, applies one key or typed character, trims the
 * text to the character and pixel limits, clamps the positions and scrolls the cursor into view.
 * It then offers the result to the listener: on a veto it restores the snapshot, and otherwise it
 * keeps the snapshot as the undo state when the edit counted as a change. The mouse handlers set
 * the cursor and anchor through GetCharIndexAt, and Update blinks the cursor while focused. Draw
 * paints the text twice, the second time clipped to the cursor bar or the selection in highlight
 * colours.
 */
#include "EditWidget.h"

#include "ButtonWidget.h"
#include "WidgetHost.h"
#include "WidgetManager.h"

#include "core/StringHelpers.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "platform/window/WinCodes.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace Dudi
{

namespace
{
namespace Key = platform::VirtualKey;

// The clipboard and undo commands, as the Ctrl combinations type them.
constexpr wchar_t kCopyChar = 3;
constexpr wchar_t kPasteChar = 22;
constexpr wchar_t kCutChar = 24;
constexpr wchar_t kUndoChar = 26;

// The point size of the field's default font when its owner gave none.
constexpr int kDefaultPointSize = 10;

// Space left and right of the text.
constexpr int kTextInset = 4;
// Pixels a click leans to the right when it picks a character boundary.
constexpr int kClickLean = 5;
} // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mListener(listener)
{
    static const int kColors[][3] = {
        {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    // Five slots, covering the EditColor indexes 0 to 4.
    SetColors(kColors, 5);
}

EditWidget::~EditWidget()
{
    // The field owns mFont, whether it is a duplicate from SetFont or the default made by
    // FieldFont, and it owns every width-check font.
    delete mFont;
    ClearWidthCheckFonts();
}

Font* EditWidget::FieldFont()
{
    if (!mFont)
        mFont = MakeDefaultWidgetFont(kDefaultPointSize, 0);
    return mFont;
}

bool EditWidget::KeyHeld(int keyCode) const
{
    // This reads the manager's key-state table; with no manager every key reads as up, so Shift
    // and Ctrl have no effect.
    return mWidgetManager && mWidgetManager->mKeyDown[keyCode];
}

bool EditWidget::HasSelection() const
{
    // An anchor of -1 means there is no anchor; an anchor equal to the cursor is an empty
    // selection.
    return mSelectAnchor != -1 && mSelectAnchor != mCursorPos;
}

void EditWidget::ClampPositions()
{
    const int length = int(mText.size());
    mCursorPos = std::clamp(mCursorPos, 0, length);
    if (mSelectAnchor != -1)
        mSelectAnchor = std::clamp(mSelectAnchor, 0, length);
}

void EditWidget::SelectCursor(int cursorId)
{
    if (mWidgetManager && mWidgetManager->mApp)
        mWidgetManager->mApp->SelectCursor(cursorId);
}

int EditWidget::PrefixWidth(const std::wstring& text, int count)
{
    count = std::clamp(count, 0, int(text.size()));
    return FieldFont()->StringWidth(text.substr(0, size_t(count)));
}

void EditWidget::MarkDirty()
{
    // An opaque background lets only this widget be redrawn; any transparency means the area
    // behind it must be redrawn too.
    if (GetColor(EditColor::Background).mAlpha == 255)
        WidgetContainer::MarkDirty();
    else
        WidgetContainer::MarkDirtyFull();
}

void EditWidget::SetFont(Font* font, Font* widthCheckFont)
{
    delete mFont;
    // The old font is deleted before the new one is copied; a null font leaves mFont null, so
    // FieldFont makes a default later.
    mFont = font ? font->Duplicate() : nullptr;
    ClearWidthCheckFonts();
    if (widthCheckFont)
        AddWidthCheckFont(widthCheckFont);
}

void EditWidget::ClearWidthCheckFonts()
{
    for (WidthCheck& check : mWidthChecks)
        delete check.mFont;
    mWidthChecks.clear();
}

void EditWidget::AddWidthCheckFont(Font* font, int maxPixels)
{
    if (font)
        mWidthChecks.push_back({font->Duplicate(), maxPixels});
}

void EditWidget::SetText(const std::wstring& text, bool resetLeft)
{
    mText = text;
    mCursorPos = int(mText.size());
    // Anchor 0 with the cursor at the end selects the whole text: "abc" gives anchor 0 and cursor
    // 3.
    mSelectAnchor = 0;
    if (resetLeft)
        mLeftPos = 0;
    else
        FocusCursor(true);
    MarkDirty();
}

std::wstring EditWidget::GetDisplayString()
{
    if (mPasswordChar == 0)
        return mText;
    // The masked string is rebuilt only when its length differs from the text, so it stays cached
    // between draws.
    if (mPasswordDisplay.size() != mText.size())
        mPasswordDisplay.assign(mText.size(), mPasswordChar);
    return mPasswordDisplay;
}

bool EditWidget::IsWordChar(wchar_t character)
{
    return (character >= L'A' && character <= L'Z') || (character >= L'a' && character <= L'z') ||
           character == L'_';
}

void EditWidget::EnforceMaxPixels()
{
    if (mMaxPixels <= 0 && mWidthChecks.empty())
        return;
    if (mWidthChecks.empty())
    {
        // Characters are trimmed one at a time from the end, which can leave the cursor past the
        // end; ProcessKey clamps the positions afterwards.
        while (!mText.empty() && FieldFont()->StringWidth(mText) > mMaxPixels)
            mText.pop_back();
        return;
    }
    for (const WidthCheck& check : mWidthChecks)
    {
        // Each check uses its own limit, or mMaxPixels when it has none; a limit that is not
        // positive skips the check.
        const int limit = check.mMaxPixels > 0 ? check.mMaxPixels : mMaxPixels;
        if (limit <= 0)
            continue;
        while (!mText.empty() && check.mFont->StringWidth(mText) > limit)
            mText.pop_back();
    }
}

void EditWidget::FocusCursor(bool bigJump)
{
    const int step = bigJump ? 10 : 1;
    // Scrolls left while the cursor is before the first visible character. With bigJump and the
    // cursor at 3, a left edge of 25 goes to 15, then 5, then 0.
    while (mCursorPos < mLeftPos && mLeftPos > 0)
    {
        mLeftPos = std::max(0, mLeftPos - step);
        MarkDirty();
    }
    // Rightward scrolling needs mFont to be set, either by SetFont or by an earlier FieldFont
    // call; until then, only the leftward pass runs.
    if (!mFont)
        return;
    const std::wstring display = GetDisplayString();
    const int lastChar = std::max(0, int(display.size()) - 1);
    // Scrolls right while the text from the left edge to the cursor fills the width minus both
    // insets; fields 8 pixels wide or less never scroll right.
    while (mWidth > 8 && PrefixWidth(display, mCursorPos) - PrefixWidth(display, mLeftPos) >=
                             mWidth - 2 * kTextInset)
    {
        const int left = std::min(mLeftPos + step, lastChar);
        // A field narrower than a character: the last character is as far as it scrolls.
        if (left == mLeftPos)
            break;
        mLeftPos = left;
        MarkDirty();
    }
}

int EditWidget::GetCharIndexAt(int x, int /*y*/)
{
    const std::wstring display = GetDisplayString();
    const int left = std::clamp(mLeftPos, 0, int(display.size()));
    Font* font = FieldFont();
    int index = 0;
    int before = 0;
    for (int i = left; i < int(display.size()); ++i)
    {
        const int after = font->StringWidth(display.substr(size_t(left), size_t(i - left + 1)));
        // A boundary counts once x reaches the midpoint of its character plus the lean. With left
        // 0 and 10-pixel characters, boundary 1 needs x >= 5+5 = 10 and boundary 2 needs x >= 15+5
        // = 20; before that the result stays 0.
        if (x >= (before + after) / 2 + kClickLean)
            index = i + 1;
        before = after;
    }
    return index;
}

void EditWidget::HiliteWord()
{
    const std::wstring display = GetDisplayString();
    const int length = int(display.size());
    // Nothing is selected when the cursor is at or past the end.
    if (mCursorPos >= length || mCursorPos < 0)
        return;
    mSelectAnchor = mCursorPos;
    while (mSelectAnchor > 0 && IsWordChar(display[size_t(mSelectAnchor - 1)]))
        --mSelectAnchor;
    while (mCursorPos < length - 1 && IsWordChar(display[size_t(mCursorPos + 1)]))
        ++mCursorPos;
    // Steps past the last word character: in "ab cd" with the cursor on 'c' (3), the anchor stays
    // at 3 and the cursor ends at 5.
    ++mCursorPos;
}

void EditWidget::KeyDown(int keyCode)
{
    // Letters other than Z come as characters; Z passes so that Ctrl+Z reaches the owner.
    if (keyCode < 'A' || keyCode >= 'Z')
    {
        if (!mListener || mListener->EditAllowKey(mId, keyCode))
            ProcessKey(keyCode, 0);
    }
    Widget::KeyDown(keyCode);
}

void EditWidget::KeyChar(wchar_t character)
{
    ProcessKey(0, character);
}

void EditWidget::ProcessKey(int keyCode, wchar_t ch)
{
    // Modifier keys alone return early, so pressing them never drops the selection.
    if (keyCode == Key::Shift || keyCode == Key::Control)
        return;
    ClampPositions();
    const bool shift = KeyHeld(Key::Shift);
    const bool control = KeyHeld(Key::Control);
    bool dropSelection = !shift;
    // Starting a Shift selection anchors it at the current cursor.
    if (shift && mSelectAnchor == -1)
        mSelectAnchor = mCursorPos;

    // This snapshot serves both the listener's veto and the undo state.
    const std::wstring beforeText = mText;
    const int beforeCursor = mCursorPos;
    const int beforeAnchor = mSelectAnchor;
    bool changed = false;

    // lo and hi bound the selection as it was before the key; they are used only in the branches
    // where an anchor exists.
    const int lo = std::min(mCursorPos, mSelectAnchor);
    const int hi = std::max(mCursorPos, mSelectAnchor);
    const int length = int(mText.size());
    auto removeSelection = [&]
    {
        mText.erase(size_t(lo), size_t(hi - lo));
        mCursorPos = lo;
        mSelectAnchor = -1;
        changed = true;
    };

    if (ch == kCopyChar || ch == kCutChar)
    {
        if (HasSelection())
        {
            // The text is taken from the display string, so a password field copies its mask
            // characters.
            const std::wstring part = GetDisplayString().substr(size_t(lo), size_t(hi - lo));
            if (mWidgetManager && mWidgetManager->mApp)
                mWidgetManager->mApp->CopyTextToClipboard(WStringToString(part));
            if (ch == kCopyChar)
                dropSelection = false;
            else
                removeSelection();
        }
    }
    else if (ch == kPasteChar)
    {
        const std::wstring clipboard =
            mWidgetManager && mWidgetManager->mApp
                ? StringToWString(mWidgetManager->mApp->PasteTextFromClipboard())
                : std::wstring();
        if (!clipboard.empty())
        {
            std::wstring kept;
            for (wchar_t c : clipboard)
            {
                // Pasting stops at the first line break and drops any character the font gives no
                // width or the listener refuses.
                if (c == L'\r' || c == L'\n')
                    break;
                if (FieldFont()->CharWidth(c) != 0 &&
                    (!mListener || mListener->EditAllowChar(mId, c)))
                    kept += c;
            }
            if (mSelectAnchor != -1)
            {
                mText.replace(size_t(lo), size_t(hi - lo), kept);
                mCursorPos = lo;
                mSelectAnchor = -1;
            }
            else
            {
                mText.insert(size_t(mCursorPos), kept);
            }
            // Both branches move past the inserted text: pasting "xy" at cursor 2 leaves the
            // cursor at 4.
            mCursorPos += int(kept.size());
            changed = true;
        }
    }
    else if (ch == kUndoChar)
    {
        // Undo swaps the current state with the saved one, so a second undo redoes. It isn't
        // marked as changed, so the swapped-out state is kept, and mLastEditPos -1 ends the
        // current typing run.
        std::swap(mText, mUndoText);
        std::swap(mCursorPos, mUndoCursor);
        std::swap(mSelectAnchor, mUndoAnchor);
        mLastEditPos = -1;
        dropSelection = false;
    }
    else if (keyCode == Key::Left || keyCode == Key::Right)
    {
        const bool left = keyCode == Key::Left;
        if (control && left)
        {
            // Ctrl+Left skips non-word characters and then word characters, landing at the start
            // of the previous word.
            while (mCursorPos > 0 && !IsWordChar(mText[size_t(mCursorPos - 1)]))
                --mCursorPos;
            while (mCursorPos > 0 && IsWordChar(mText[size_t(mCursorPos - 1)]))
                --mCursorPos;
        }
        else
        {
            if (control)
            {
                // In "ab cd" from 0, Ctrl+Right reaches 1 and then 2, and the step below makes it
                // 3, the start of "cd".
                while (mCursorPos < length - 1 && IsWordChar(mText[size_t(mCursorPos + 1)]))
                    ++mCursorPos;
                while (mCursorPos < length - 1 && !IsWordChar(mText[size_t(mCursorPos + 1)]))
                    ++mCursorPos;
            }
            // Without Shift, an existing selection collapses to its left or right end instead of
            // moving one step.
            if (shift || mSelectAnchor == -1)
                mCursorPos += left ? -1 : 1;
            else
                mCursorPos = left ? lo : hi;
        }
    }
    else if (keyCode == Key::Back || keyCode == Key::Delete)
    {
        if (mText.empty())
        {
        }
        else if (HasSelection())
        {
            removeSelection();
        }
        else if (keyCode == Key::Back)
        {
            // Backspaces in a row make one undo step. From cursor 5 the cursor lands on 4, which
            // records an undo state and sets mLastEditPos to 3; the next backspace lands on 3 and
            // so joins that step.
            if (mCursorPos > 0)
                mText.erase(size_t(mCursorPos - 1), 1);
            --mCursorPos;
            mSelectAnchor = -1;
            changed = mCursorPos != mLastEditPos;
            mLastEditPos = mCursorPos - 1;
        }
        else
        {
            if (mCursorPos < length)
                mText.erase(size_t(mCursorPos), 1);
            // Delete keeps the cursor in place, so repeated deletes at one position make one undo
            // step.
            changed = mCursorPos != mLastEditPos;
            mLastEditPos = mCursorPos;
        }
    }
    else if (keyCode == Key::Home)
    {
        mCursorPos = 0;
    }
    else if (keyCode == Key::End)
    {
        mCursorPos = length;
    }
    else if (keyCode == Key::Return)
    {
        if (mListener)
            mListener->EditTextEntered(mId, mText);
    }
    else if (IsWordChar(ch))
    {
        if (HasSelection())
        {
            // Typing over a selection replaces it with the character; the increment below puts the
            // cursor after it.
            mText.replace(size_t(lo), size_t(hi - lo), 1, ch);
            mCursorPos = lo;
            changed = true;
        }
        else
        {
            mText.insert(size_t(mCursorPos), 1, ch);
            // A character typed right after the previous one continues the run: typing at 3 after
            // typing at 2 records no new undo state.
            changed = mCursorPos != mLastEditPos + 1;
            mLastEditPos = mCursorPos;
        }
        ++mCursorPos;
        mSelectAnchor = -1;
        FocusCursor(false);
    }
    else
    {
        // Any other key or character changes nothing and keeps the selection, so only letters and
        // the underscore are ever typed in.
        dropSelection = false;
    }

    // The limits apply after every key, undo included, and text beyond mMaxChars is cut before the
    // pixel limits run.
    if (mMaxChars != -1 && int(mText.size()) > mMaxChars)
        mText.resize(size_t(std::max(0, mMaxChars)));
    EnforceMaxPixels();
    ClampPositions();
    if (mCursorPos != beforeCursor)
    {
        // A moved cursor restarts the blink in its shown state, so it stays visible while the user
        // types or navigates.
        mBlinkCounter = 0;
        mCursorShown = true;
    }
    FocusCursor(true);
    // An anchor that meets the cursor is dropped, so no zero-width selection remains.
    if (dropSelection || mSelectAnchor == mCursorPos)
        mSelectAnchor = -1;

    // The listener sees every processed key, navigation included; a refusal restores the snapshot
    // but leaves the undo state and the scroll as they are.
    if (mListener && !mListener->EditTextChanged(mId, mText))
    {
        mText = beforeText;
        mCursorPos = beforeCursor;
        mSelectAnchor = beforeAnchor;
    }
    else if (changed)
    {
        // Only changes record undo, so navigation keeps the earlier undo state.
        mUndoText = beforeText;
        mUndoCursor = beforeCursor;
        mUndoAnchor = beforeAnchor;
    }
    MarkDirty();
}

void EditWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    FocusCursor(false);
}

void EditWidget::MouseEnter()
{
    SelectCursor(CursorId::Text);
}

void EditWidget::MouseLeave()
{
    SelectCursor(CursorId::Pointer);
}

void EditWidget::MouseDownButton(int x, int y, int /*button*/, int clickCount)
{
    mSelectAnchor = -1;
    mCursorPos = GetCharIndexAt(x, y);
    // A double click selects the word now and again at the release position on button up.
    if (clickCount > 1)
    {
        mPendingWordSelect = true;
        HiliteWord();
    }
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseDrag(int x, int y)
{
    // Dragging anchors the selection where the drag began, then moves the cursor under the mouse.
    if (mSelectAnchor == -1)
        mSelectAnchor = mCursorPos;
    mCursorPos = GetCharIndexAt(x, y);
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseUpButton(int x, int y, int /*button*/, int /*clickCount*/)
{
    // A click without a drag leaves no selection.
    if (mSelectAnchor == mCursorPos)
        mSelectAnchor = -1;
    if (mPendingWordSelect)
    {
        mSelectAnchor = -1;
        mCursorPos = GetCharIndexAt(x, y);
        mPendingWordSelect = false;
        HiliteWord();
    }
    MarkDirty();
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    mCursorShown = true;
    mBlinkCounter = 0;
    MarkDirty();
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    mCursorShown = false;
    MarkDirty();
}

void EditWidget::Update()
{
    Widget::Update();
    if (!mHasFocus)
        return;
    // The cursor toggles every mBlinkDelay+1 updates: with a delay of 40 it changes on the 41st.
    if (++mBlinkCounter > mBlinkDelay)
    {
        MarkDirty();
        mBlinkCounter = 0;
        mCursorShown = !mCursorShown;
    }
}

void EditWidget::Draw(Graphics* g)
{
    Font* font = FieldFont();
    ClampPositions();
    const std::wstring display = GetDisplayString();
    const int left = std::min(mLeftPos, int(display.size()));
    const std::wstring visible = display.substr(size_t(left));
    const int fontHeight = font->GetHeight();
    const int top = (mHeight - fontHeight) / 2;
    // The line is centred vertically, with the baseline one ascent below its top.
    const int baseline = top + font->GetAscent();

    // The first pass draws the whole visible text in the normal colour.
    std::unique_ptr<Graphics> textPass(g->Create());
    textPass->SetFont(font);
    textPass->ClipRect(kTextInset, 0, mWidth - 2 * kTextInset, mHeight);
    textPass->SetColor(GetColor(EditColor::Text));
    textPass->DrawString(visible, kTextInset, baseline);

    // The cursor bar or the selection, with the text over it in its own colour.
    const int leftWidth = PrefixWidth(display, left);
    int cursorX = PrefixWidth(display, mCursorPos) - leftWidth;
    // With no selection, the mark is a 2-pixel bar at the cursor. When the cursor is hidden, its
    // start moves 2 pixels to meet the end, leaving a zero-width clip that draws nothing.
    const int endX = HasSelection() ? PrefixWidth(display, mSelectAnchor) - leftWidth : cursorX + 2;
    if (!mCursorShown)
        cursorX += 2;
    const int maxX = mWidth - 2 * kTextInset;
    // Both ends are clamped to the text area, so the mark never spills into the insets.
    const int x0 = std::clamp(cursorX, 0, std::max(0, maxX));
    const int x1 = std::clamp(endX, 0, std::max(0, maxX));
    std::unique_ptr<Graphics> markPass(g->Create());
    markPass->SetFont(font);
    markPass->ClipRect(std::min(x0, x1) + kTextInset, top, std::abs(x1 - x0), fontHeight);
    // Unfocused fields draw no highlight by default, and the second pass repeats the text in its
    // normal colour.
    if (mHasFocus || mShowSelectionUnfocused)
    {
        markPass->SetColor(GetColor(EditColor::Highlight));
        markPass->FillRect(std::min(x0, x1) + kTextInset, top, std::abs(x1 - x0), fontHeight);
        markPass->SetColor(GetColor(EditColor::HighlightText));
    }
    else
    {
        markPass->SetColor(GetColor(EditColor::Text));
    }
    // The same text is drawn again, clipped to the mark, so the characters under it change colour
    // without being measured separately.
    markPass->DrawString(visible, kTextInset, baseline);
}

} // namespace Dudi
