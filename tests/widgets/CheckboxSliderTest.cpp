// Check boxes toggled by any button and drawn in their three looks; sliders pressed,
// dragged and released through the widget manager, with the reports their listener hears,
// and their drawing as a gauge.
#include "WidgetTestFixture.h"

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "support/MemoryScreen.h"
#include "widgets/Checkbox.h"
#include "widgets/Slider.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Dudi::Rect;

// Fills every pixel of a new width by height image with one color and calls BitsChanged once the
// raw bits are written, as the tests below also do after writing bits themselves.
std::unique_ptr<Dudi::MemoryImage> SolidImage(int width, int height, uint32_t color)
{
    auto image = std::make_unique<Dudi::MemoryImage>();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < width * height; ++i)
        bits[i] = color;
    image->BitsChanged();
    return image;
}

// Serves as both the fixture and the check box's listener, so each CheckboxChecked call is
// appended to reports as text such as "4 on" and can be compared in a single EXPECT_EQ.
class CheckboxTest : public testing_support::WidgetTestFixture, public Dudi::CheckboxListener
{
protected:
    CheckboxTest()
    {
        // Placing the box at (10, 10) with size 10 puts the clicks at (15, 15) in its middle.
        box.Resize(10, 10, 10, 10);
        manager.AddWidget(&box);
    }
    // The box is a member that the manager only points to, so it is removed here before the
    // members are destroyed.
    ~CheckboxTest() override { manager.RemoveWidget(&box); }
    void CheckboxChecked(int id, bool checked) override
    {
        reports.push_back(std::to_string(id) + (checked ? " on" : " off"));
    }

    // With no images the box draws as a frame with a cross. Its id is 4, and this fixture is its
    // listener.
    Dudi::Checkbox box{nullptr, nullptr, 4, this};
    std::vector<std::string> reports;
};

TEST_F(CheckboxTest, EveryButtonToggles)
{
    EXPECT_TRUE(box.mHandCursor);
    // Left, right, middle and a left double click.
    for (int code : {1, -1, 3, 2})
    {
        // Each of the four codes toggles once, so the reports alternate on and off, and the fourth
        // press leaves the box unchecked.
        manager.MouseDown(15, 15, code);
        manager.MouseUp(15, 15, code);
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"4 on", "4 off", "4 on", "4 off"}));
    EXPECT_FALSE(box.IsChecked());
}

TEST_F(CheckboxTest, SetCheckedTellsOnlyWhenAskedAndThenEvenWithoutChange)
{
    // The second argument decides whether the listener hears about it. The second call reports "4
    // on" although the box was already checked.
    box.SetChecked(true, false);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_TRUE(reports.empty());
    box.SetChecked(true, true);
    EXPECT_EQ(reports, std::vector<std::string>{"4 on"});
}

TEST_F(CheckboxTest, WithoutImagesItIsAFrameWithACross)
{
    // The checks read pixels from (0, 0) while the box sits at (10, 10), so Draw paints in the
    // box's own coordinates.
    testing_support::MemoryScreen screen(10, 10);
    box.SetChecked(true, false);
    Dudi::Graphics g(screen.Image());
    box.Draw(&g);
    EXPECT_EQ(screen.CountNear(Rect(0, 0, 1, 1), 0xFFFFFFFFu), 1); // frame
    EXPECT_EQ(screen.CountNear(Rect(9, 5, 1, 1), 0xFFFFFFFFu), 1);
    EXPECT_EQ(screen.CountNear(Rect(4, 2, 1, 1), 0xFF505050u), 1); // fill
    // (1, 1) and (8, 8) lie on one diagonal of the 10 by 10 box, and (8, 2) and (1, 8) lie on the
    // other.
    EXPECT_EQ(screen.CountNear(Rect(1, 1, 1, 1), 0xFFFFFF00u), 1); // the two strokes of the cross
    EXPECT_EQ(screen.CountNear(Rect(8, 8, 1, 1), 0xFFFFFF00u), 1);
    EXPECT_EQ(screen.CountNear(Rect(8, 2, 1, 1), 0xFFFFFF00u), 1);
    EXPECT_EQ(screen.CountNear(Rect(1, 8, 1, 1), 0xFFFFFF00u), 1);

    screen.Clear();
    box.SetChecked(false, false);
    box.Draw(&g);
    // Unchecked, all 64 pixels inside the one-pixel frame are the fill colour, so no cross is
    // drawn.
    EXPECT_EQ(screen.CountNear(Rect(1, 1, 8, 8), 0xFF505050u), 64);
}

TEST_F(CheckboxTest, ImagesAndCellsPickTheStatesLook)
{
    testing_support::MemoryScreen screen(10, 10);
    Dudi::Graphics g(screen.Image());
    auto red = SolidImage(5, 5, 0xFFFF0000);
    auto blue = SolidImage(5, 5, 0xFF0000FF);

    // Two images, stretched over the box.
    Dudi::Checkbox pair(red.get(), blue.get(), 1, nullptr);
    // The 5 by 5 blue image is stretched so that it covers all 100 pixels of the box.
    pair.Resize(0, 0, 10, 10);
    pair.SetChecked(true);
    pair.Draw(&g);
    EXPECT_EQ(screen.CountNear(Rect(0, 0, 10, 10), 0xFF0000FFu), 100);

    // The checked image alone draws nothing.
    screen.Clear();
    Dudi::Checkbox checkedOnly(nullptr, blue.get(), 1, nullptr);
    checkedOnly.Resize(0, 0, 10, 10);
    checkedOnly.Draw(&g);
    // This box is unchecked, and with a null unchecked image it leaves every pixel at 0, even
    // though it has a checked image.
    EXPECT_EQ(screen.Count(Rect(0, 0, 10, 10), 0u), 100);

    // Cells of one sheet: the left half unchecked, the right half checked.
    auto sheet = SolidImage(8, 4, 0xFF00FF00);
    // The first 4 words of the 8 by 4 sheet are x 0 to 3 of row 0. The unchecked cell therefore
    // has a red top row over green, and the checked cell is all green.
    std::fill(sheet->GetBits(), sheet->GetBits() + 4, 0xFFFF0000u);
    sheet->BitsChanged();
    Dudi::Checkbox cells(sheet.get(), nullptr, 1, nullptr);
    cells.Resize(0, 0, 10, 10);
    cells.mUncheckedCel = Rect(0, 0, 4, 4);
    cells.mCheckedCel = Rect(4, 0, 4, 4);
    screen.Clear();
    cells.Draw(&g);
    EXPECT_EQ(screen.CountNear(Rect(0, 0, 1, 1), 0xFFFF0000u), 1);
    // The cell is drawn at its own 4 by 4 size and is not stretched like the pair above, so
    // exactly 16 of the 100 pixels are painted.
    EXPECT_EQ(screen.Count(Rect(0, 0, 10, 10), 0u), 100 - 16);
    cells.SetChecked(true);
    screen.Clear();
    cells.Draw(&g);
    EXPECT_EQ(screen.CountNear(Rect(0, 0, 4, 4), 0xFF00FF00u), 16);
}

// Mouse scripts on a slider 110 long with a thumb 10 long: the thumb travels 100 pixels.
struct SliderScript
{
    const char* name;
    bool horizontal;
    // The value set before the steps run and the value expected at the end both lie in the range 0
    // to 1.
    double start;
    // "down n", "up n" (left button), "rdown n", "rup n" (right button), "drag n"; n along
    // the axis.
    std::vector<std::string> steps;
    // Every report is appended as "id:value " followed by a space, so a script expects its reports
    // as a single string.
    std::string reports;
    double end;
};

// Lets gtest print a failing parameter by its name.
void PrintTo(const SliderScript& script, std::ostream* out)
{
    *out << script.name;
}

class SliderTest : public testing_support::WidgetTestFixture,
                   public Dudi::SliderListener,
                   public testing::WithParamInterface<SliderScript>
{
protected:
    ~SliderTest() override { manager.RemoveWidget(&slider); }
    // Default stream formatting prints 0.5 as "0.5" and 1.0 as "1", which is why the scripts
    // expect "6:1 ".
    void SliderValueChanged(int id, double value) override
    {
        std::ostringstream out;
        out << id << ":" << value << " ";
        reports += out.str();
    }
    void Place(bool horizontal)
    {
        // The orientation is set before Resize. The slider is 110 long on its axis and 10 across.
        slider.mHorizontal = horizontal;
        if (horizontal)
            slider.Resize(0, 0, 110, 10);
        else
            slider.Resize(0, 0, 10, 110);
        manager.AddWidget(&slider);
    }
    void Step(const std::string& step)
    {
        std::istringstream in(step);
        std::string what;
        int along = 0;
        in >> what >> along;
        // The other coordinate is fixed at 5, the middle of the slider's 10-pixel thickness.
        const int x = slider.mHorizontal ? along : 5;
        const int y = slider.mHorizontal ? 5 : along;
        // "down" and "up" use code 1, and "rdown" and "rup" use code -1. Any word other than the
        // presses and "drag" is taken as a release.
        if (what == "down" || what == "rdown")
            manager.MouseDown(x, y, what == "down" ? 1 : -1);
        else if (what == "drag")
            manager.MouseMove(x, y);
        else
            manager.MouseUp(x, y, what == "up" ? 1 : -1);
    }

    // The member initializer creates the thumb image before the slider that uses it. The slider
    // has no track, id 6, and this fixture as its listener.
    std::unique_ptr<Dudi::MemoryImage> thumb = SolidImage(10, 10, 0xFF0000FF);
    Dudi::Slider slider{nullptr, thumb.get(), 6, this};
    std::string reports;
};

TEST_P(SliderTest, ReportsWhatTheScriptExpects)
{
    const SliderScript& script = GetParam();
    Place(script.horizontal);
    slider.SetValue(script.start);
    for (const std::string& step : script.steps)
        Step(step);
    EXPECT_EQ(reports, script.reports);
    // EXPECT_DOUBLE_EQ accepts the rounding in values computed from pixel positions. Every script
    // ends with a release, so no drag may remain.
    EXPECT_DOUBLE_EQ(slider.mValue, script.end);
    EXPECT_FALSE(slider.mDragging);
}

// Trace of DraggingReportsEachChange: "down 5" grabs the thumb 5 pixels from its start, so "drag
// 55" places it at 50 of the 100 travel and reports 0.5. The repeated 55 changes nothing and is
// not reported, 65 gives 0.6, and the release reports the value once more.
INSTANTIATE_TEST_SUITE_P(
    Mouse, SliderTest,
    testing::Values(
        SliderScript{
            "APressOnTheThumbReportsOnceAtTheRelease", true, 0.0, {"down 5", "up 5"}, "6:0 ", 0.0},
        SliderScript{"APressOffTheThumbMovesAtOnceAndReportsAtTheRelease",
                     true,
                     0.0,
                     {"down 55", "up 55"},
                     "6:0.5 ",
                     0.5},
        SliderScript{"DraggingReportsEachChange",
                     true,
                     0.0,
                     {"down 5", "drag 55", "drag 55", "drag 65", "up 65"},
                     "6:0.5 6:0.6 6:0.6 ",
                     0.6},
        SliderScript{"DraggingPastTheEndReportsTheEndOnce",
                     true,
                     0.0,
                     {"down 5", "drag 500", "drag 600", "up 600"},
                     "6:1 6:1 ",
                     1.0},
        SliderScript{"DraggingPastTheStartReportsZeroOnce",
                     true,
                     0.5,
                     {"down 55", "drag -100", "drag -200", "up -200"},
                     "6:0 6:0 ",
                     0.0},
        SliderScript{"APressOffTheThumbDoesNotDrag",
                     true,
                     0.0,
                     {"down 88", "drag 90", "up 90"},
                     "6:0.8 ",
                     0.8},
        SliderScript{"TheRightButtonDragsToo",
                     true,
                     0.0,
                     {"rdown 5", "drag 30", "rup 30"},
                     "6:0.25 6:0.25 ",
                     0.25},
        SliderScript{"AVerticalSliderFollowsY",
                     false,
                     0.0,
                     {"down 3", "drag 28", "up 28"},
                     "6:0.25 6:0.25 ",
                     0.25}),
    [](const testing::TestParamInfo<SliderScript>& info) { return std::string(info.param.name); });

// Reuses SliderTest's members for plain TEST_F tests, none of which call GetParam.
class SliderFixture : public SliderTest
{
};

TEST_F(SliderFixture, SetValueClampsWithoutReporting)
{
    Place(true);
    // Out-of-range values are clamped to 0 and 1, and SetValue never calls the listener.
    slider.SetValue(-0.5);
    EXPECT_EQ(slider.mValue, 0.0);
    slider.SetValue(2.0);
    EXPECT_EQ(slider.mValue, 1.0);
    EXPECT_EQ(reports, "");
}

TEST_F(SliderFixture, AThumbAsLongAsTheSliderCannotBeDragged)
{
    Place(true);
    // Resizing after Place makes the slider as long as its 10-pixel thumb, so there is no travel.
    // The value stays at 0, and only the release reports it.
    slider.Resize(0, 0, 10, 10);
    Step("down 5");
    Step("drag 9");
    Step("up 9");
    EXPECT_EQ(reports, "6:0 ");
    EXPECT_EQ(slider.mValue, 0.0);
}

TEST_F(SliderFixture, TheCursorShowsWhereTheThumbCanBeGrabbed)
{
    Place(true);
    slider.SetValue(0.5); // the thumb covers 50 to 59
    manager.MouseMove(49, 5);
    manager.MouseMove(50, 5);
    log.clear();
    // After the clear, 59 is still on the thumb and logs "cursor 2", while 60, one past its last
    // pixel, logs "cursor 0".
    manager.MouseMove(59, 5);
    manager.MouseMove(60, 5);
    EXPECT_EQ(log, (testing_support::WidgetLog{"cursor 2", "cursor 0"}));
}

TEST_F(SliderFixture, TheGaugeFillsToTheValueAndTheThumbEndsOnePixelPastIt)
{
    auto track = SolidImage(100, 4, 0xFFFF0000);
    slider.mTrackImage = track.get();
    // Unlike the other fixture tests, this one never calls Place, so the slider stays horizontal
    // and is never added to the manager.
    slider.Resize(0, 0, 110, 10);
    testing_support::MemoryScreen screen(110, 10);
    Dudi::Graphics g(screen.Image());

    slider.SetValue(0.0);
    slider.Draw(&g);
    // At value 0 no red pixel appears, and the thumb sits at x 0 to 9.
    EXPECT_EQ(screen.CountNear(Rect(0, 0, 110, 10), 0xFFFF0000u), 0);
    EXPECT_EQ(screen.CountNear(Rect(0, 0, 10, 10), 0xFF0000FFu), 100);

    screen.Clear();
    slider.SetValue(0.5);
    slider.Draw(&g);
    // Track rows 3 to 6 from x 0 to 49, the thumb over 41 to 50.
    EXPECT_EQ(screen.CountNear(Rect(0, 3, 41, 4), 0xFFFF0000u), 41 * 4);
    // At 0.5 the fill covers 50 of the 100-pixel track. The thumb's last column is 50, so it
    // starts at 41 and hides the track from 41 on, leaving 41 columns of red.
    EXPECT_EQ(screen.CountNear(Rect(41, 0, 10, 10), 0xFF0000FFu), 100);
    EXPECT_EQ(screen.Count(Rect(51, 0, 59, 10), 0u), 59 * 10);
}

TEST_F(SliderFixture, AVerticalTrackRepeatsItsMiddleCell)
{
    // Cells of 4 rows: red top, green middle, blue bottom.
    auto track = SolidImage(6, 12, 0xFF00FF00);
    // Words 0 to 23 are rows 0 to 3 and words 48 to 71 are rows 8 to 11, so the 12 rows split into
    // three cells of 4 rows each.
    std::fill(track->GetBits(), track->GetBits() + 24, 0xFFFF0000u);
    std::fill(track->GetBits() + 48, track->GetBits() + 72, 0xFF0000FFu);
    track->BitsChanged();
    Dudi::Slider vertical(track.get(), nullptr, 1, nullptr);
    vertical.mHorizontal = false;
    vertical.Resize(0, 0, 6, 30);
    testing_support::MemoryScreen screen(6, 30);
    Dudi::Graphics g(screen.Image());
    vertical.Draw(&g);
    EXPECT_EQ(screen.CountNear(Rect(0, 0, 6, 4), 0xFFFF0000u), 24);
    // The 30-pixel height leaves 30 - 4 - 4 = 22 rows between the end cells, and the green middle
    // cell fills all of them.
    EXPECT_EQ(screen.CountNear(Rect(0, 4, 6, 22), 0xFF00FF00u), 6 * 22);
    EXPECT_EQ(screen.CountNear(Rect(0, 26, 6, 4), 0xFF0000FFu), 24);
}

} // namespace
