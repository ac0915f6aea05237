// A single-line text field: a blinking insertion cursor, a selection made with the mouse
// or with Shift and the arrow keys, word jumps with Ctrl, clipboard copy, cut and paste,
// a one-step undo that groups runs of typing, an optional password character, limits in
// characters and in pixels, and sideways scrolling of text wider than the field. Typed
// characters are kept to letters and the underscore; the listener may refuse keys and
// pasted characters and veto every change.
#pragma once

#include "EditListener.h"
#include "Widget.h"

#include <list>
#include <string>

namespace Dudi
{

class Font;

// Indexes of an edit field's colour table.
namespace EditColor
{
// Its alpha tells whether the field covers its area: 255 redraws only the field.
constexpr int Background = 0;
constexpr int Text = 2;
constexpr int Highlight = 3;     // the selection and the cursor bar
constexpr int HighlightText = 4; // text on the selection and under the cursor
} // namespace EditColor

class EditWidget : public Widget
{
public:
    // A font the text must also fit in, with its own limit in pixels (-1: mMaxPixels).
    struct WidthCheck
    {
        Font* mFont;
        int mMaxPixels;
    };

    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    void MarkDirty() override;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    bool WantsFocus() override { return true; }
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(wchar_t character) override;
    // Letter keys other than Z arrive as characters and are left to KeyChar.
    void KeyDown(int keyCode) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseUpButton(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // A key-down (keyCode) or a typed character (ch), the other being 0.
    virtual void ProcessKey(int keyCode, wchar_t ch);
    // Selects the word around the cursor (a double click).
    virtual void HiliteWord();
    // The field keeps copies of the fonts; widthCheckFont may be null.
    virtual void SetFont(Font* font, Font* widthCheckFont = nullptr);
    // Selects all of the new text, without limits, listener or undo.
    virtual void SetText(const std::wstring& text, bool resetLeft = true);
    virtual bool IsWordChar(wchar_t character);
    // The character boundary nearest to the left of x (with a 5-pixel lean to the right),
    // counted from the first visible character; y is not used.
    virtual int GetCharIndexAt(int x, int y);
    // Scrolls until the cursor is visible; bigJump scrolls 10 characters at a time.
    virtual void FocusCursor(bool bigJump);

    void ClearWidthCheckFonts();
    void AddWidthCheckFont(Font* font, int maxPixels = -1);
    // The text as drawn: the password character repeated, in a password field.
    std::wstring GetDisplayString();
    // Drops trailing characters while the text is wider than its limits.
    void EnforceMaxPixels();

    int mId;
    std::wstring mText;
    std::wstring mPasswordDisplay;
    Font* mFont = nullptr;
    std::list<WidthCheck> mWidthChecks;
    EditListener* mListener;
    bool mCursorShown = false;
    bool mShowSelectionUnfocused = false;
    bool mPendingWordSelect = false;
    int mCursorPos = 0;
    int mSelectAnchor = -1;
    int mBlinkCounter = 0;
    int mBlinkDelay = 40;
    int mLeftPos = 0;
    int mMaxChars = -1;
    int mMaxPixels = -1;
    wchar_t mPasswordChar = 0;
    std::wstring mUndoText;
    int mUndoCursor = 0;
    int mUndoAnchor = 0;
    int mLastEditPos = 0;

private:
    // The field's font, made on first need when none was given.
    Font* FieldFont();
    bool KeyHeld(int keyCode) const;
    bool HasSelection() const;
    // Owners may write mText and the positions directly; these bring them back in range.
    void ClampPositions();
    void SelectCursor(int cursorId);
    // Width of the first count characters of text in the field's font.
    int PrefixWidth(const std::wstring& text, int count);
};

} // namespace Dudi
