// Buttons: what their listener hears for each sequence of mouse input, the over look's
// fade, which of their images or cells each state draws, the bevelled frame and the
// label's place; and the dialog button's nine-slice picture and pressed offsets.
#include "WidgetTestFixture.h"

#include "graphics/Graphics.h"
#include "support/FixedMetricFont.h"
#include "support/MemoryScreen.h"
#include "support/SolidImage.h"
#include "widgets/ButtonWidget.h"
#include "widgets/DialogButton.h"

#include <cstdlib>
#include <functional>

namespace
{

using Dudi::ButtonWidget;
using Dudi::DialogButton;
using Dudi::Rect;
using testing_support::CellStrip;
using testing_support::FixedMetricFont;
using testing_support::SolidImage;
using testing_support::WidgetLog;

// Turns each ButtonListener callback into a line in the fixture's log, so a whole input sequence
// compares as a list of strings; moves are logged in the button's own coordinates.
class RecordingListener : public Dudi::ButtonListener
{
public:
    explicit RecordingListener(WidgetLog& log) : mLog(log) {}
    void OnButtonDown(int id, int clickCount) override
    {
        Note("down " + std::to_string(id) + " " + std::to_string(clickCount));
    }
    void OnButtonClick(int id) override { Note("click " + std::to_string(id)); }
    void OnButtonHeld(int id) override { Note("held " + std::to_string(id)); }
    void OnButtonEnter(int id) override { Note("enter " + std::to_string(id)); }
    void OnButtonLeave(int id) override { Note("leave " + std::to_string(id)); }
    void OnButtonMouseMove(int id, int x, int y) override
    {
        Note("move " + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y));
    }

private:
    void Note(const std::string& line) { mLog.push_back(line); }
    WidgetLog& mLog;
};

class ButtonTest : public testing_support::WidgetTestFixture
{
protected:
    // The button, id 7, covers manager coordinates (10, 10) to (49, 29) and draws into an 80 x 60
    // memory screen.
    ButtonTest()
    {
        button.Resize(10, 10, 40, 20);
        manager.AddWidget(&button);
        manager.mScreenImage = screen.Image();
    }
    // The button is removed here because the manager belongs to the base fixture and is destroyed
    // after these members, so it must not keep a pointer to the button.
    ~ButtonTest() override { manager.RemoveWidget(&button); }

    // Declared before button, since members are built in declaration order and the button takes
    // the listener's address.
    RecordingListener listener{log};
    ButtonWidget button{7, &listener};
    testing_support::MemoryScreen screen{80, 60};
};

// Mouse input, in manager coordinates; the button covers (10, 10) to (49, 29).
struct Step
{
    // LoseFocus drives AppLostFocus and then FlushMouseUps, the way the app handles a lost focus.
    enum Kind
    {
        Move,
        Down,
        Up,
        LoseFocus
    } kind;
    int x;
    int y;
    // Passed as the click count to MouseDown and MouseUp; the RightClick case passes -1 and still
    // expects "down 7 1" to be heard.
    int clickCode;
};

struct SequenceCase
{
    const char* name;
    std::vector<Step> steps;
    // The exact log lines expected after all steps, in order.
    WidgetLog heard;
};

class ButtonSequences : public ButtonTest, public testing::WithParamInterface<SequenceCase>
{
};

// Replays each step through the manager, not the button, so hit-testing and enter/leave tracking
// are part of what is checked.
TEST_P(ButtonSequences, ReachTheListener)
{
    for (const Step& step : GetParam().steps)
    {
        switch (step.kind)
        {
        case Step::Move:
            manager.MouseMove(step.x, step.y);
            break;
        case Step::Down:
            manager.MouseDown(step.x, step.y, step.clickCode);
            break;
        case Step::Up:
            manager.MouseUp(step.x, step.y, step.clickCode);
            break;
        // After this, the release in ReleaseAfterFocusLoss reaches the button as no click, because
        // the flush already ended the press.
        case Step::LoseFocus:
            manager.AppLostFocus();
            manager.FlushMouseUps();
            break;
        }
    }
    EXPECT_EQ(log, GetParam().heard);
}

// (15, 12) on the screen is (5, 2) inside the button, which is why the sequences hear "move 7
// 5,2".
const Step kIn{Step::Move, 15, 12, 0};
const Step kPress{Step::Down, 15, 12, 1};
const Step kRelease{Step::Up, 15, 12, 1};

// Releasing off the button gives no click, only its leave; coming back before the release restores
// the click. In MovesOverTheButton, (30, 25) becomes (20, 15) and (60, 25) lies outside, so it is
// heard as a leave.
INSTANTIATE_TEST_SUITE_P(
    Mouse, ButtonSequences,
    testing::Values(
        SequenceCase{
            "Click", {kIn, kPress, kRelease}, {"enter 7", "move 7 5,2", "down 7 1", "click 7"}},
        SequenceCase{"DragOffAndRelease",
                     {kIn, kPress, {Step::Move, 70, 50, 0}, {Step::Up, 70, 50, 1}},
                     {"enter 7", "move 7 5,2", "down 7 1", "leave 7"}},
        SequenceCase{
            "DragOffAndBack",
            {kIn, kPress, {Step::Move, 70, 50, 0}, {Step::Move, 20, 20, 0}, {Step::Up, 20, 20, 1}},
            {"enter 7", "move 7 5,2", "down 7 1", "leave 7", "enter 7", "click 7"}},
        SequenceCase{"RightClick",
                     {kIn, {Step::Down, 15, 12, -1}, {Step::Up, 15, 12, -1}},
                     {"enter 7", "move 7 5,2", "down 7 1", "click 7"}},
        SequenceCase{"DoubleClick",
                     {kIn, kPress, kRelease, {Step::Down, 15, 12, 2}, {Step::Up, 15, 12, 2}},
                     {"enter 7", "move 7 5,2", "down 7 1", "click 7", "down 7 2", "click 7"}},
        SequenceCase{"ReleaseAfterFocusLoss",
                     {kIn, kPress, {Step::LoseFocus, 0, 0, 0}, kRelease},
                     {"enter 7", "move 7 5,2", "down 7 1"}},
        SequenceCase{"MovesOverTheButton",
                     {kIn, {Step::Move, 30, 25, 0}, {Step::Move, 60, 25, 0}},
                     {"enter 7", "move 7 5,2", "move 7 20,15", "leave 7"}}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// Held is heard once per UpdateFrame while the button is down with the mouse over it; once dragged
// off, no update says held.
TEST_F(ButtonTest, IsHeldEveryUpdateWhileDownAndOverIt)
{
    manager.MouseMove(15, 12);
    manager.MouseDown(15, 12, 1);
    log.clear();
    manager.UpdateFrame();
    manager.UpdateFrame();
    EXPECT_EQ(log, (WidgetLog{"held 7", "held 7"}));
    log.clear();
    manager.MouseMove(70, 50);
    // Clears the leave note from the move, so only what UpdateFrame says is checked.
    log.clear();
    manager.UpdateFrame();
    EXPECT_TRUE(log.empty()) << log.front();
}

// With no listener, every input must pass without a call and without touching the log.
TEST_F(ButtonTest, WithoutAListenerInputIsIgnored)
{
    button.mListener = nullptr;
    manager.MouseMove(15, 12);
    manager.MouseDown(15, 12, 1);
    manager.UpdateFrame();
    manager.MouseUp(15, 12, 1);
    manager.MouseMove(70, 50);
    EXPECT_TRUE(log.empty());
}

// Fading in at 0.125 per update needs 8 updates from 0 to reach 1.0, where it stays; fading out at
// 0.25 gives 0.75, 0.5, 0.25, then holds at 0.0.
TEST_F(ButtonTest, TheOverLookFadesInOverEightUpdatesAndOutOverFour)
{
    button.mOverAlphaFadeInSpeed = 0.125;
    button.mOverAlphaFadeOutSpeed = 0.25;
    manager.MouseMove(15, 12);
    for (int update = 1; update <= 7; ++update)
    {
        manager.UpdateFrame();
        EXPECT_LT(button.mOverAlpha, 1.0) << "update " << update;
    }
    manager.UpdateFrame();
    EXPECT_EQ(button.mOverAlpha, 1.0);
    manager.UpdateFrame();
    EXPECT_EQ(button.mOverAlpha, 1.0);

    manager.MouseMove(70, 50);
    std::vector<double> fade;
    for (int update = 0; update < 5; ++update)
    {
        manager.UpdateFrame();
        fade.push_back(button.mOverAlpha);
    }
    EXPECT_EQ(fade, (std::vector<double>{0.75, 0.5, 0.25, 0.0, 0.0}));
}

// The fade speeds are left as the button sets them, and both entering and leaving drop mOverAlpha
// from 0.5 straight to 0.
TEST_F(ButtonTest, WithoutFadesTheOverLookComesAndGoesAtOnce)
{
    button.mOverAlpha = 0.5;
    manager.MouseMove(15, 12);
    EXPECT_EQ(button.mOverAlpha, 0.0);
    button.mOverAlpha = 0.5;
    manager.MouseMove(70, 50);
    EXPECT_EQ(button.mOverAlpha, 0.0);
}

// While still pressed, the over look stays full after leaving and through an update; the fade-out
// starts only after the release, 1.0 - 0.25 = 0.75.
TEST_F(ButtonTest, AButtonHeldButDraggedOffKeepsItsFade)
{
    button.mOverAlphaFadeOutSpeed = 0.25;
    manager.MouseMove(15, 12);
    manager.MouseDown(15, 12, 1);
    manager.MouseMove(70, 50); // leaving starts the fade-out from the full look
    EXPECT_EQ(button.mOverAlpha, 1.0);
    manager.UpdateFrame();
    EXPECT_EQ(button.mOverAlpha, 1.0);
    manager.MouseUp(70, 50, 1);
    manager.UpdateFrame();
    EXPECT_EQ(button.mOverAlpha, 0.75);
}

// Opaque ARGB colours; kFace is the frame's face and kNothing a pixel nothing drew on.
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGrey = 0xFF808080;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kFace = 0xFFD4D4D4;
constexpr uint32_t kNothing = 0;

// Whether a pixel is the colour, give or take the rounding of blending.
bool Near(uint32_t pixel, uint32_t color)
{
    // Compares each of the four 8-bit channels, letting each differ by at most 2; 0xFFFE0001 is
    // near kRed, 0xFFFC0000 is not.
    for (int shift = 0; shift < 32; shift += 8)
    {
        if (std::abs(int(pixel >> shift & 0xFF) - int(color >> shift & 0xFF)) > 2)
            return false;
    }
    return true;
}

// Which images or cells a case gives the button.
enum class Looks
{
    None,
    Normal,
    NormalOver,
    All,
    DownOnly,
    Cells,
    NormalCellOnly
};

// How a case puts the button in a state before drawing.
enum class State
{
    Idle,
    Over,
    Pressed,
    PressedOff, // held, with the mouse dragged off
    Disabled,
    InvertedIdle,
    InvertedPressed
};

struct LookCase
{
    const char* name;
    Looks looks;
    State state;
    uint32_t corner; // the button's top-left pixel
    // The pixel at (30, 20), inside the button.
    uint32_t middle;
};

class ButtonLooks : public ButtonTest, public testing::WithParamInterface<LookCase>
{
protected:
    // One solid image per state, each the button's 40 x 20 size.
    SolidImage normal{40, 20, kRed};
    SolidImage over{40, 20, kGreen};
    SolidImage down{40, 20, kBlue};
    SolidImage disabled{40, 20, kGrey};
    // Four 40 x 20 cells side by side, chosen in the Cells cases by x offsets 0, 40, 80 and 120.
    CellStrip cells{40, 20, {kRed, kGreen, kBlue, kGrey}};
};

TEST_P(ButtonLooks, DrawTheStatesImageOrItsFallback)
{
    switch (GetParam().looks)
    {
    case Looks::None:
        break;
    case Looks::Normal:
        button.mButtonImage = &normal;
        break;
    case Looks::NormalOver:
        button.mButtonImage = &normal;
        button.mOverImage = &over;
        break;
    case Looks::All:
        button.mButtonImage = &normal;
        button.mOverImage = &over;
        button.mDownImage = &down;
        button.mDisabledImage = &disabled;
        break;
    case Looks::DownOnly:
        button.mDownImage = &down;
        break;
    case Looks::Cells:
        button.mButtonImage = &cells;
        button.mNormalRect = Rect(0, 0, 40, 20);
        button.mOverRect = Rect(40, 0, 40, 20);
        button.mDownRect = Rect(80, 0, 40, 20);
        button.mDisabledRect = Rect(120, 0, 40, 20);
        break;
    case Looks::NormalCellOnly:
        button.mButtonImage = &cells;
        button.mNormalRect = Rect(0, 0, 40, 20);
        break;
    }
    switch (GetParam().state)
    {
    case State::Idle:
        break;
    case State::Over:
        manager.MouseMove(15, 12);
        break;
    case State::Pressed:
        manager.MouseMove(15, 12);
        manager.MouseDown(15, 12, 1);
        break;
    case State::PressedOff:
        manager.MouseMove(15, 12);
        manager.MouseDown(15, 12, 1);
        manager.MouseMove(70, 50);
        break;
    case State::Disabled:
        button.SetDisabled(true);
        break;
    case State::InvertedIdle:
        button.mInverted = true;
        break;
    case State::InvertedPressed:
        button.mInverted = true;
        manager.MouseMove(15, 12);
        manager.MouseDown(15, 12, 1);
        break;
    }
    // Draws once and checks two pixels: the corner shows frames and offsets, the middle which
    // image was chosen.
    manager.DrawScreen();
    EXPECT_TRUE(Near(screen.Pixel(10, 10), GetParam().corner)) << std::hex << screen.Pixel(10, 10);
    EXPECT_TRUE(Near(screen.Pixel(30, 20), GetParam().middle)) << std::hex << screen.Pixel(30, 20);
}

// A bare frame has a white top-left edge idle and a black one pressed; pressed but dragged off and
// inverted idle swap those looks. With all images, inverted idle draws the down image and inverted
// pressed the over image. A state without its image falls back to the normal one, and a down-only
// button draws nothing when idle.
INSTANTIATE_TEST_SUITE_P(
    Images, ButtonLooks,
    testing::Values(
        LookCase{"FrameIdle", Looks::None, State::Idle, kWhite, kFace},
        LookCase{"FramePressed", Looks::None, State::Pressed, kBlack, kFace},
        LookCase{"FramePressedDraggedOff", Looks::None, State::PressedOff, kWhite, kFace},
        LookCase{"FrameInvertedIdle", Looks::None, State::InvertedIdle, kBlack, kFace},
        LookCase{"AllIdle", Looks::All, State::Idle, kRed, kRed},
        LookCase{"AllOver", Looks::All, State::Over, kGreen, kGreen},
        LookCase{"AllPressed", Looks::All, State::Pressed, kBlue, kBlue},
        LookCase{"AllPressedDraggedOff", Looks::All, State::PressedOff, kGreen, kGreen},
        LookCase{"AllDisabled", Looks::All, State::Disabled, kGrey, kGrey},
        LookCase{"AllInvertedIdle", Looks::All, State::InvertedIdle, kBlue, kBlue},
        LookCase{"AllInvertedPressed", Looks::All, State::InvertedPressed, kGreen, kGreen},
        LookCase{"NormalOverFallsBackToNormal", Looks::Normal, State::Over, kRed, kRed},
        LookCase{"NormalDisabledFallsBackToNormal", Looks::Normal, State::Disabled, kRed, kRed},
        // Pressed without a down look: the over or normal image one pixel down and right.
        LookCase{"NormalPressedIsOffset", Looks::Normal, State::Pressed, kNothing, kRed},
        LookCase{"OverPressedIsOffset", Looks::NormalOver, State::Pressed, kNothing, kGreen},
        LookCase{"DownOnlyIdleDrawsNothing", Looks::DownOnly, State::Idle, kNothing, kNothing},
        LookCase{"DownOnlyPressed", Looks::DownOnly, State::Pressed, kBlue, kBlue},
        LookCase{"CellsIdle", Looks::Cells, State::Idle, kRed, kRed},
        LookCase{"CellsOver", Looks::Cells, State::Over, kGreen, kGreen},
        LookCase{"CellsPressed", Looks::Cells, State::Pressed, kBlue, kBlue},
        LookCase{"CellsDisabled", Looks::Cells, State::Disabled, kGrey, kGrey},
        // A cell is drawn at its own place whatever the offset.
        LookCase{"NormalCellPressedIsNotOffset", Looks::NormalCellOnly, State::Pressed, kRed,
                 kRed}),
    [](const testing::TestParamInfo<LookCase>& info) { return info.param.name; });

// Justify -1 places the label left, 0 centres it and 1 places it right; with "AB" 8 wide in 40,
// centring gives x = (40 - 8) / 2 = 16 and right gives 40 - 8 = 32.
struct LabelCase
{
    const char* name;
    int justify;
    bool pressed;
    // The single text draw the font must record; pressing moves it to (17, 13) and uses the
    // LabelHilite colour.
    testing_support::DrawCall call;
};

class ButtonLabels : public ButtonTest, public testing::WithParamInterface<LabelCase>
{
};

TEST_P(ButtonLabels, SitWhereTheJustificationPutsThem)
{
    FixedMetricFont font;
    button.SetFont(&font);
    button.mLabel = L"AB";
    button.mLabelJustify = GetParam().justify;
    button.SetColor(Dudi::ButtonColor::Label, Dudi::Color(1, 2, 3));
    button.SetColor(Dudi::ButtonColor::LabelHilite, Dudi::Color(4, 5, 6));
    if (GetParam().pressed)
    {
        manager.MouseMove(15, 12);
        manager.MouseDown(15, 12, 1);
    }
    manager.DrawScreen();
    // The font keeps a record of each text draw, so the label's place and colour are read from
    // that record, not from pixels.
    const auto& calls = static_cast<FixedMetricFont*>(button.mFont)->mCalls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], GetParam().call);
}

// The label "AB" is 8 pixels wide with an ascent of 6 in a 40 x 20 button: its baseline
// is at (20 + 6 - 1 - 1) / 2 = 12, in the button's coordinates.
INSTANTIATE_TEST_SUITE_P(
    Placement, ButtonLabels,
    testing::Values(LabelCase{"Centred", 0, false, {L"AB", 16, 12, 0xFF010203}},
                    LabelCase{"Right", 1, false, {L"AB", 32, 12, 0xFF010203}},
                    LabelCase{"Left", -1, false, {L"AB", 0, 12, 0xFF010203}},
                    LabelCase{"CentredPressed", 0, true, {L"AB", 17, 13, 0xFF040506}}),
    [](const testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

// With mNoDraw, all 40 x 20 = 800 pixels of the button stay untouched; with mFrameNoDraw, the
// corner stays untouched while the label is still drawn once.
TEST_F(ButtonTest, NoDrawDrawsNothingAndFrameNoDrawOnlyTheLabel)
{
    button.mNoDraw = true;
    manager.DrawScreen();
    EXPECT_EQ(screen.Count(Rect(10, 10, 40, 20), kNothing), 40 * 20);

    button.mNoDraw = false;
    button.mFrameNoDraw = true;
    FixedMetricFont font;
    button.SetFont(&font);
    button.mLabel = L"A";
    // Marks the button for drawing again, so the second DrawScreen paints it with the new flags.
    button.MarkDirty();
    manager.DrawScreen();
    EXPECT_EQ(screen.Pixel(10, 10), kNothing);
    EXPECT_EQ(static_cast<FixedMetricFont*>(button.mFont)->mCalls.size(), 1u);
}

// A dialog button with id 1000, a 30 x 15 red picture drawn over its 40 x 20 area, and the label
// "OK".
class DialogButtonTest : public testing_support::WidgetTestFixture
{
protected:
    DialogButtonTest()
    {
        button.Resize(10, 10, 40, 20);
        button.SetFont(&font);
        button.mLabel = L"OK";
        manager.AddWidget(&button);
        manager.mScreenImage = screen.Image();
    }
    ~DialogButtonTest() override { manager.RemoveWidget(&button); }
    // Clears the screen before drawing the pressed button, so pixels left from an earlier draw
    // cannot pass the checks.
    void Press()
    {
        manager.MouseMove(15, 12);
        manager.MouseDown(15, 12, 1);
        screen.Clear();
        manager.DrawScreen();
    }
    // The label "OK" is centred: its first glyph's top-left pixel at (26, 16) on the
    // screen, (27, 17) when it moves with the press.
    bool LabelAt(int x, int y) { return screen.Pixel(x, y) == kWhite; }

    RecordingListener listener{log};
    FixedMetricFont font;
    SolidImage picture{30, 15, kRed};
    DialogButton button{&picture, 1000, &listener};
    testing_support::MemoryScreen screen{80, 60};
};

// The whole picture moves one pixel down and right with the press: (10, 10) is left untouched and
// (11, 11) is red, and the label moves from (26, 16) to (27, 17).
TEST_F(DialogButtonTest, AWholePictureMovesWithItsLabelWhenPressed)
{
    manager.DrawScreen();
    EXPECT_TRUE(Near(screen.Pixel(10, 10), kRed));
    EXPECT_TRUE(LabelAt(26, 16));
    Press();
    EXPECT_EQ(screen.Pixel(10, 10), kNothing);
    EXPECT_TRUE(Near(screen.Pixel(11, 11), kRed));
    EXPECT_FALSE(LabelAt(26, 16));
    EXPECT_TRUE(LabelAt(27, 17));
}

// With cells, hovering draws the green over cell and pressing the blue down cell at the button's
// own place; only the label moves by one pixel.
TEST_F(DialogButtonTest, CellsStayInPlaceAndOnlyTheLabelMovesWhenPressed)
{
    CellStrip cells(40, 20, {kRed, kGreen, kBlue});
    button.mComponentImage = &cells;
    button.mNormalRect = Rect(0, 0, 40, 20);
    button.mOverRect = Rect(40, 0, 40, 20);
    button.mDownRect = Rect(80, 0, 40, 20);
    manager.MouseMove(15, 12);
    manager.DrawScreen();
    EXPECT_TRUE(Near(screen.Pixel(10, 10), kGreen)) << std::hex << screen.Pixel(10, 10);
    EXPECT_TRUE(LabelAt(26, 16));
    Press();
    EXPECT_TRUE(Near(screen.Pixel(10, 10), kBlue)) << std::hex << screen.Pixel(10, 10);
    EXPECT_FALSE(LabelAt(26, 16));
    EXPECT_TRUE(LabelAt(27, 17));
}

TEST_F(DialogButtonTest, ShowsTheHandCursorWhileTheMouseIsOverIt)
{
    // The log shows the cursor switched on right after entering and before the move note, and back
    // after the leave.
    manager.MouseMove(15, 12);
    manager.MouseMove(70, 50);
    EXPECT_EQ(log,
              (WidgetLog{"enter 1000", "cursor 1", "move 1000 5,2", "leave 1000", "cursor 0"}));
}

// With no picture, the bevelled frame is drawn: a white corner and the face colour inside, and the
// label's last draw is in white.
TEST_F(DialogButtonTest, WithoutAPictureItDrawsAFrameWithWhiteLabels)
{
    button.mComponentImage = nullptr;
    manager.DrawScreen();
    EXPECT_EQ(screen.Pixel(10, 10), kWhite);
    EXPECT_EQ(screen.Pixel(30, 12), kFace);
    EXPECT_EQ(static_cast<FixedMetricFont*>(button.mFont)->mCalls.back().color, kWhite);
}

} // namespace
