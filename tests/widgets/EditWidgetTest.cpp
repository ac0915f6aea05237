// The edit field driven through the widget manager as the keyboard and mouse drive it.
// States are written as text with "|" at the cursor and "^" at the selection anchor, so
// "ab^cd|ef" is abcdef with cd selected from left to right.
#include "WidgetTestFixture.h"

#include "support/FixedMetricFont.h"
#include "support/MemoryScreen.h"
#include "widgets/EditWidget.h"

#include <cctype>
#include <string>
#include <vector>

namespace
{

using Dudi::EditWidget;
using testing_support::FixedMetricFont;

// The code Held sends as a key-down before the key and a key-up after it when a script key has the
// "S+" prefix; Key picks kControl for every other prefix letter.
constexpr int kShift = 16;
constexpr int kControl = 17;

// Walks positions 0 to the text length inclusive so a marker after the last character is printed
// too. At one position the anchor comes before the cursor, so anchor 2 and cursor 2 on "abcd" give
// "ab^|cd". An anchor of -1 matches no position and prints nothing. Characters are narrowed to
// char, so the tests keep their text to single bytes.
std::string Describe(const EditWidget& edit)
{
    std::string out;
    for (int i = 0; i <= int(edit.mText.size()); ++i)
    {
        if (i == edit.mSelectAnchor)
            out += '^';
        if (i == edit.mCursorPos)
            out += '|';
        if (i < int(edit.mText.size()))
            out += char(edit.mText[size_t(i)]);
    }
    return out;
}

// The anchor is reset first so a state without "^" has no selection. The cursor is not reset, so a
// state without "|" keeps the old mCursorPos. Markers are counted at the current text length and
// never become text: "a^bc|d" loads "abcd" with anchor 1 and cursor 3.
void Load(EditWidget& edit, const std::string& state)
{
    edit.mText.clear();
    edit.mSelectAnchor = -1;
    for (char c : state)
    {
        if (c == '|')
            edit.mCursorPos = int(edit.mText.size());
        else if (c == '^')
            edit.mSelectAnchor = int(edit.mText.size());
        else
            edit.mText += wchar_t(c);
    }
}

class EditWidgetFixture : public testing_support::WidgetTestFixture, public Dudi::EditListener
{
protected:
    // The focus makes the manager send key events to the edit, and TheCursorBlinksEvery41Updates
    // relies on it having shown the cursor at once.
    EditWidgetFixture()
    {
        edit.SetFont(&font);
        edit.Resize(10, 10, 200, 20);
        manager.AddWidget(&edit);
        manager.SetFocus(&edit);
    }
    // Runs before the member edit is destroyed, so the manager no longer lists a widget that is
    // gone.
    ~EditWidgetFixture() override { manager.RemoveWidget(&edit); }

    // A key as the window delivers it: key-down, the character it types, key-up.
    void Press(int keyCode, wchar_t character)
    {
        manager.KeyDown(keyCode);
        if (character)
            manager.KeyChar(character);
        manager.KeyUp(keyCode);
    }
    // The modifier goes down before the key and up after its key-up, so it is held across the
    // key-down, the character and the key-up.
    void Held(int modifier, int keyCode, wchar_t character)
    {
        manager.KeyDown(modifier);
        Press(keyCode, character);
        manager.KeyUp(modifier);
    }
    // "Left", "Back", "S+Right" (with Shift), "C+c" (with Ctrl: the control character),
    // or a single character typed.
    void Key(const std::string& key)
    {
        static const std::vector<std::pair<std::string, int>> kNamed = {
            {"Left", 37}, {"Right", 39}, {"Home", 36}, {"End", 35},
            {"Back", 8},  {"Del", 46},   {"Enter", 13}};
        if (key.size() > 2 && key[1] == '+')
        {
            const int modifier = key[0] == 'S' ? kShift : kControl;
            const std::string rest = key.substr(2);
            if (rest.size() == 1 && modifier == kControl)
                Held(modifier, std::toupper(rest[0]), wchar_t(std::toupper(rest[0]) - 'A' + 1));
            else
                Held(modifier, Code(rest), 0);
            return;
        }
        for (const auto& named : kNamed)
        {
            if (named.first == key)
                return Press(named.second,
                             named.second == 13 || named.second == 8 ? wchar_t(named.second) : 0);
        }
        Press(std::toupper(key[0]), wchar_t(key[0]));
    }
    // Has no Enter, so a modifier with Enter fails. An unknown name records a failure and returns
    // 0 so the script still runs to its end.
    int Code(const std::string& name)
    {
        static const std::vector<std::pair<std::string, int>> kNamed = {
            {"Left", 37}, {"Right", 39}, {"Home", 36}, {"End", 35}, {"Back", 8}, {"Del", 46}};
        for (const auto& named : kNamed)
        {
            if (named.first == name)
                return named.second;
        }
        ADD_FAILURE() << "no key " << name;
        return 0;
    }

    // The id must be 7, the id the member edit is built with. Each asked key is recorded in order.
    // The default refusedKey of -1 matches no key code, so no key is refused.
    bool EditAllowKey(int id, int keyCode) override
    {
        EXPECT_EQ(id, 7);
        askedKeys.push_back(keyCode);
        return keyCode != refusedKey;
    }
    // With refuseDigits false, every character is allowed.
    bool EditAllowChar(int, wchar_t character) override
    {
        return !refuseDigits || !(character >= L'0' && character <= L'9');
    }
    // Every text the edit reports is recorded. Returning allowChanges lets a test veto the change,
    // and AVetoKeepsTheStateOfBeforeEveryKey expects a veto to restore the earlier state.
    bool EditTextChanged(int, const std::wstring& text) override
    {
        changes.push_back(text);
        return allowChanges;
    }
    void EditTextEntered(int id, const std::wstring& text) override
    {
        entered.push_back(std::to_wstring(id) + L":" + text);
    }

    FixedMetricFont font; // 4 pixels a character
    EditWidget edit{7, this};
    std::vector<int> askedKeys;
    std::vector<std::wstring> changes;
    std::vector<std::wstring> entered;
    int refusedKey = -1;
    bool refuseDigits = false;
    bool allowChanges = true;
};

// Scripts are written as positional initialisers, so the member order here is the order of each
// row in kKeyScripts. A row that stops early expects an empty clipboard before and after, no
// character limit (-1) and no password character (0).
struct KeyScript
{
    const char* name;
    std::string start;
    std::vector<std::string> keys;
    std::string expected;
    std::string clipboardBefore = "";
    std::string clipboardAfter = "";
    int maxChars = -1;
    wchar_t passwordChar = 0;
};

// Makes the test framework print a parameter as its name alone.
void PrintTo(const KeyScript& script, std::ostream* out)
{
    *out << script.name;
}

class EditKeyScriptTest : public EditWidgetFixture, public testing::WithParamInterface<KeyScript>
{
};

TEST_P(EditKeyScriptTest, EndsInTheExpectedState)
{
    const KeyScript& script = GetParam();
    Load(edit, script.start);
    edit.mMaxChars = script.maxChars;
    edit.mPasswordChar = script.passwordChar;
    host.clipboard = script.clipboardBefore;
    // One line per key with the state after it, printed only when an expectation fails.
    std::string trace;
    for (const std::string& key : script.keys)
    {
        Key(key);
        trace += key + " -> " + Describe(edit) + "\n";
    }
    EXPECT_EQ(Describe(edit), script.expected) << trace;
    EXPECT_EQ(host.clipboard, script.clipboardAfter) << trace;
}

// Worked rows: with the limit 8, inserting x into "abcdefgh" at 3 makes nine characters, and the
// last one, h, is dropped. The rows expect typed digits, spaces and dots to be refused while
// pasted ones stay ("12 34"). A paste of nothing keeps the text but drops the anchor. A second
// Ctrl+Z restores what the first undid. Typing c after Left gives "ac|b", whose undo returns to
// "a|b".
const KeyScript kKeyScripts[] = {
    {"OnlyLettersAndUnderscoreAreTyped", "|", {"a", "1", " ", "b", "_", "."}, "ab_|"},
    {"TheCharacterLimitDropsTheEnd", "abc|defgh", {"x"}, "abcx|defg", "", "", 8},
    {"TypingReplacesTheSelection", "a^bc|d", {"x"}, "ax|d"},
    {"ARefusedCharacterKeepsTheSelection", "a^bc|d", {"1"}, "a^bc|d"},
    {"CopyKeepsTheSelection", "ab^cd|ef", {"C+c"}, "ab^cd|ef", "old", "cd"},
    {"CopyWithoutSelectionLeavesTheClipboard", "ab|cd", {"C+c"}, "ab|cd", "old", "old"},
    {"CutRemovesTheSelection", "ab^cd|ef", {"C+c", "C+x"}, "ab|ef", "", "cd"},
    {"PasteStopsAtTheLineEnd", "|", {"C+v"}, "12 34|", "12 34\nxy", "12 34\nxy"},
    {"PasteStopsAtACarriageReturn", "a|b", {"C+v"}, "axy|b", "xy\rz", "xy\rz"},
    {"PasteReplacesTheSelection", "a^bc|d", {"C+v"}, "aXY|d", "XY", "XY"},
    {"PasteOfNothingDropsTheSelection", "a^bc|d", {"C+v"}, "abc|d"},
    {"UndoSwapsBackAndForth", "|", {"a", "b", "c", "C+z"}, "|", "", ""},
    {"RedoIsASecondUndo", "|", {"a", "b", "c", "C+z", "C+z"}, "abc|"},
    {"TypingElsewhereStartsANewUndoStep", "|", {"a", "b", "Left", "c", "C+z"}, "a|b"},
    {"BackspacesInARowAreOneUndoStep", "abc|", {"Back", "Back", "C+z"}, "abc|"},
    {"DeletesInARowAreOneUndoStep", "a|bcd", {"Del", "Del", "C+z"}, "a|bcd"},
    {"BackspaceAtTheStartDoesNothing", "|abc", {"Back"}, "|abc"},
    {"DeleteAtTheEndDoesNothing", "abc|", {"Del"}, "abc|"},
    {"BackspaceRemovesTheSelection", "a^bc|d", {"Back"}, "a|d"},
    {"DeleteRemovesTheSelection", "a|bc^d", {"Del"}, "a|d"},
    {"ShiftRightSelects", "ab|cd", {"S+Right", "S+Right"}, "ab^cd|"},
    {"ShiftLeftSelectsBackwards", "abc|", {"S+Left", "S+Left"}, "a|bc^"},
    {"LeftCollapsesToTheSelectionStart", "ab^cd|", {"Left"}, "ab|cd"},
    {"RightCollapsesToTheSelectionEnd", "a|bc^d", {"Right"}, "abc|d"},
    {"ArrowsStopAtTheEnds", "|ab", {"Left", "End", "Right"}, "ab|"},
    {"HomeAndEnd", "ab|c", {"Home"}, "|abc"},
    {"ShiftHomeSelectsToTheStart", "ab|c", {"S+Home"}, "|ab^c"},
    {"CtrlRightJumpsToTheNextWord", "|abc def", {"C+Right"}, "abc |def"},
    {"CtrlLeftJumpsToTheWordStart", "abc def|", {"C+Left"}, "abc |def"},
    {"CtrlLeftJumpsOverTheSpace", "abc |def", {"C+Left"}, "|abc def"},
    {"EnterChangesNothing", "ab|", {"Enter"}, "ab|"},
    {"APasswordFieldCopiesItsStars", "^abc|", {"C+c"}, "^abc|", "", "***", -1, L'*'},
};

// Each case is named after its script's name, so the names must be unique and usable as test
// names.
INSTANTIATE_TEST_SUITE_P(Keys, EditKeyScriptTest, testing::ValuesIn(kKeyScripts),
                         [](const testing::TestParamInfo<KeyScript>& info)
                         { return std::string(info.param.name); });

using EditListenerTest = EditWidgetFixture;

// Every key, including the cursor-only "Left" and "S+Home", is expected to leave "ab^cd|". At
// least one of them has to report a text change to the listener.
TEST_F(EditListenerTest, AVetoKeepsTheStateOfBeforeEveryKey)
{
    Load(edit, "ab^cd|");
    allowChanges = false;
    host.clipboard = "xyz";
    for (const char* key : {"e", "Back", "Del", "C+x", "C+v", "Left", "S+Home", "C+z"})
    {
        Key(key);
        EXPECT_EQ(Describe(edit), "ab^cd|") << key;
    }
    EXPECT_FALSE(changes.empty());
}

// Only key-downs are sent, with no character and no modifier. A through Y are neither asked for
// nor reported. 'Z' is asked for once and reports the unchanged text "ab" without moving the
// cursor.
TEST_F(EditListenerTest, LetterKeysOtherThanZAreNotAskedFor)
{
    Load(edit, "ab|");
    for (int key = 'A'; key <= 'Y'; ++key)
        manager.KeyDown(key);
    EXPECT_TRUE(askedKeys.empty());
    EXPECT_TRUE(changes.empty());
    manager.KeyDown('Z');
    EXPECT_EQ(askedKeys, std::vector<int>{'Z'});
    EXPECT_EQ(changes, std::vector<std::wstring>{L"ab"});
    EXPECT_EQ(Describe(edit), "ab|");
}

// 37 is the code Key sends for "Left". Refusing it leaves the cursor at 2, while Home (36) is
// still asked for, allowed and carried out.
TEST_F(EditListenerTest, ARefusedKeyIsNotProcessed)
{
    Load(edit, "ab|");
    refusedKey = 37;
    Key("Left");
    EXPECT_EQ(Describe(edit), "ab|");
    Key("Home");
    EXPECT_EQ(Describe(edit), "|ab");
}

TEST_F(EditListenerTest, PasteKeepsOnlyAllowedCharactersTheFontDraws)
{
    // '~' gets width 0. Duplicate is overridden so that any copy the widget makes of the font
    // still has that gap.
    class GappedFont : public FixedMetricFont
    {
    public:
        int CharWidth(wchar_t c) override { return c == L'~' ? 0 : FixedMetricFont::CharWidth(c); }
        Dudi::Font* Duplicate() const override { return new GappedFont(*this); }
    } gapped;
    edit.SetFont(&gapped);
    Load(edit, "|");
    refuseDigits = true;
    // The listener refuses 1 and 2, and the font gives '~' no width, so only a, b and the space
    // are expected to be pasted.
    host.clipboard = "a1~b 2";
    Key("C+v");
    EXPECT_EQ(Describe(edit), "ab |");
}

TEST_F(EditListenerTest, EnterReportsTheText)
{
    Load(edit, "name|");
    Key("Enter");
    // The reported entry starts with the edit's id, 7.
    EXPECT_EQ(entered, std::vector<std::wstring>{L"7:name"});
}

TEST_F(EditListenerTest, TextWrittenDirectlyKeepsPositionsInRange)
{
    edit.SetText(L"abcdef");
    // After SetText the cursor sits at 6 with the anchor at 0, beyond the two characters now in
    // the text. Backspace is expected to treat this as all of "ab" selected and leave "|".
    edit.mText = L"ab";
    Key("Back");
    EXPECT_EQ(Describe(edit), "|");
    edit.mText = L"xy";
    // Cursor 9 on "xy" is expected to be held at 2 before Left moves it to 1.
    edit.mCursorPos = 9;
    Key("Left");
    EXPECT_EQ(Describe(edit), "x|y");
}

TEST_F(EditListenerTest, SetTextSelectsAllWithoutTellingTheListener)
{
    edit.SetText(L"hello");
    EXPECT_EQ(Describe(edit), "^hello|");
    EXPECT_TRUE(changes.empty());
    // The select-all of SetText means the typed x replaces the whole text.
    Key("x");
    EXPECT_EQ(Describe(edit), "x|");
}

class EditMouseTest : public EditWidgetFixture
{
protected:
    // The field sits at (10, 10); positions here are in its own coordinates.
    void Down(int x, int clickCode = 1) { manager.MouseDown(10 + x, 15, clickCode); }
    void Drag(int x) { manager.MouseMove(10 + x, 15); }
    void Up(int x, int clickCode = 1) { manager.MouseUp(10 + x, 15, clickCode); }
};

TEST_F(EditMouseTest, ABoundaryIsPickedFiveBeyondTheMiddleOfItsCharacter)
{
    Load(edit, "abcd|");
    // A 4-pixel character's middle is 2 pixels in: the boundary after it from 2 + 5 on.
    const std::vector<std::pair<int, int>> cases = {{0, 0},  {6, 0},  {7, 1},  {10, 1},
                                                    {11, 2}, {18, 3}, {19, 4}, {150, 4}};
    // Every case fits index i + 1 from x = 4i + 7: 6 gives 0 and 7 gives 1, 18 gives 3 and 19
    // gives 4. x 150 lies beyond the text and stays at 4, its length.
    for (const auto& c : cases)
        EXPECT_EQ(edit.GetCharIndexAt(c.first, 0), c.second) << "x " << c.first;
}

TEST_F(EditMouseTest, DraggingSelectsAndAClickDropsTheSelection)
{
    Load(edit, "abcdef|");
    // x 7 puts the anchor at 1 and the drag to x 19 puts the cursor at 4. The following click at x
    // 11 puts the cursor at 2 and leaves no anchor.
    Down(7);
    Drag(19);
    Up(19);
    EXPECT_EQ(Describe(edit), "a^bcd|ef");
    Down(11);
    Up(11);
    EXPECT_EQ(Describe(edit), "ab|cdef");
}

TEST_F(EditMouseTest, ADoubleClickSelectsTheWord)
{
    Load(edit, "hello world|");
    // x 36 is past the middle of character 7 (the second o) by 5 pixels: cursor 8.
    Down(36);
    Up(36);
    Down(36, 2);
    Up(36, 2);
    EXPECT_EQ(Describe(edit), "hello ^world|");
}

TEST_F(EditMouseTest, AClickInAScrolledFieldCountsFromTheStartAndScrollsBack)
{
    Load(edit, "abcdefghij|");
    // Scrolled so the field starts drawing at character 5. The click at x 0 still gives index 0,
    // not 5, and the scroll returns to 0.
    edit.mLeftPos = 5;
    Down(0);
    Up(0);
    EXPECT_EQ(edit.mCursorPos, 0);
    EXPECT_EQ(edit.mLeftPos, 0);
}

TEST_F(EditMouseTest, TheFieldScrollsToKeepTheCursorInView)
{
    edit.Resize(10, 10, 40, 20); // 32 pixels: 8 characters
    Load(edit, "|");
    for (int i = 0; i < 12; ++i)
        Key("a");
    // Twelve characters of 4 pixels (48) do not fit in 32, so the field must scroll. The cursor
    // must stay within 32 pixels of the scroll start.
    EXPECT_GT(edit.mLeftPos, 0);
    EXPECT_LT((edit.mCursorPos - edit.mLeftPos) * FixedMetricFont::kAdvance, 32);
    Key("Home");
    EXPECT_EQ(edit.mLeftPos, 0);
}

TEST_F(EditMouseTest, AFieldNarrowerThanACharacterStopsScrollingAtTheLastOne)
{
    // Characters 40 wide in a field 20 wide: none fits, yet the field is expected to scroll only
    // to 5, the last character, with the cursor at 6.
    FixedMetricFont wide(40);
    edit.SetFont(&wide);
    edit.Resize(10, 10, 20, 20);
    Load(edit, "abcdef|");
    edit.FocusCursor(false);
    EXPECT_EQ(edit.mLeftPos, 5);
}

TEST_F(EditMouseTest, TheCursorBlinksEvery41Updates)
{
    ASSERT_TRUE(edit.mCursorShown); // the focus shows it at once
    // The first 40 updates keep the cursor shown and the 41st hides it. A further 41 updates show
    // it again.
    for (int i = 0; i < 40; ++i)
        manager.UpdateFrame();
    EXPECT_TRUE(edit.mCursorShown);
    manager.UpdateFrame();
    EXPECT_FALSE(edit.mCursorShown);
    for (int i = 0; i < 41; ++i)
        manager.UpdateFrame();
    EXPECT_TRUE(edit.mCursorShown);
    // Losing focus hides the cursor, and it stays hidden through 100 more updates.
    manager.SetFocus(nullptr);
    EXPECT_FALSE(edit.mCursorShown);
    for (int i = 0; i < 100; ++i)
        manager.UpdateFrame();
    EXPECT_FALSE(edit.mCursorShown);
}

TEST_F(EditMouseTest, ASelectionIsDrawnInTheHighlightColoursAndAPasswordAsStars)
{
    testing_support::MemoryScreen screen(220, 40);
    // DrawScreen draws into this screen image.
    manager.mScreenImage = screen.Image();
    edit.SetColor(Dudi::EditColor::Highlight, Dudi::Color(0, 0, 255));
    edit.SetColor(Dudi::EditColor::HighlightText, Dudi::Color(255, 0, 0));
    edit.mPasswordChar = L'*';
    Load(edit, "a^bc|d");
    // The calls are read from the font the edit holds in mFont.
    FixedMetricFont* drawn = static_cast<FixedMetricFont*>(edit.mFont);
    drawn->mCalls.clear();
    manager.MarkAllDirty();
    manager.DrawScreen();
    // The text line in colour 2 and again, clipped to the selection, in colour 4.
    ASSERT_EQ(drawn->mCalls.size(), 2u);
    EXPECT_EQ(drawn->mCalls[0].text, L"****");
    EXPECT_EQ(drawn->mCalls[1].color, Dudi::Color(255, 0, 0).ToInt());
    // Characters 1 and 2 selected: 8 pixels from x 4 + 4 in the field, the font's height
    // from (20 - 8) / 2.
    const Dudi::Rect selection(10 + 8, 10 + 6, 8, 8);
    const int area = selection.mWidth * selection.mHeight;
    // Each pixel of the selection rectangle must be one of the two counted values. The unselected
    // first character, at x 4 to 7 of the field, must hold none of the first.
    EXPECT_EQ(screen.Count(selection, 0xFF0000FF) + screen.Count(selection, 0xFFFF0000), area);
    EXPECT_EQ(screen.Count(Dudi::Rect(10 + 4, 10 + 6, 4, 8), 0xFF0000FF), 0);
}

} // namespace
