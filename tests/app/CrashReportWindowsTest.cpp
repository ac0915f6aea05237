// The crash report's windows, driven through a widget manager on a memory screen as
// their window would drive them: the report box, which keeps its size and its buttons
// in view whatever the report's length, the details box with the user's text,
// "Continue" and "Abort", and the progress box's counting dots.
#include "app/CrashReportWindows.h"
#include "app/HTTPTransfer.h"

#include "graphics/MemoryImage.h"
#include "widgets/ButtonWidget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

using namespace Dudi;
using namespace Dudi::CrashCatcher;

class SubmitInfoPanelTest : public testing::Test
{
protected:
    void Open(bool canContinue)
    {
        panel = std::make_unique<SubmitInfoPanel>(canContinue);
        screen.Create(SubmitInfoPanel::kWidth, SubmitInfoPanel::kHeight);
        manager.SetScreenMapping(Rect(0, 0, 400, 300), Rect(0, 0, 400, 300));
        manager.mScreenImage = &screen;
        panel->AddTo(manager);
    }
    void TearDown() override
    {
        if (panel)
            panel->RemoveFrom(manager);
        manager.mScreenImage = nullptr;
    }
    void Click(int x, int y)
    {
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
    }
    void Type(const std::wstring& text)
    {
        for (wchar_t c : text)
            manager.KeyChar(c);
    }

    MemoryImage screen;
    WidgetManager manager{nullptr};
    std::unique_ptr<SubmitInfoPanel> panel;
};

// A report as long and as wide as a deep stack makes it.
std::string LongReport()
{
    std::string report;
    for (int line = 0; line < 200; ++line)
        report += "Line " + std::to_string(line) + " " + std::string(300, 'x') + "\n";
    return report;
}

struct ReportBoxCase
{
    const char* name;
    bool offerUpload;
    bool canSend;
    int sendX; // where "Send Report" is, or -1
    int closeX;
    CrashReportPanel::Choice sendChoice; // what a click on "Send Report" chooses
};

class CrashReportPanelTest : public testing::TestWithParam<ReportBoxCase>
{
protected:
    MemoryImage screen;
    WidgetManager manager{nullptr};
};

TEST_P(CrashReportPanelTest, KeepsItsSizeAndItsButtonsWhateverTheReportsLength)
{
    const ReportBoxCase& c = GetParam();
    CrashReportPanel panel(LongReport(), c.offerUpload, c.canSend);
    screen.Create(CrashReportPanel::kWidth, CrashReportPanel::kHeight);
    manager.SetScreenMapping(Rect(0, 0, 400, 300), Rect(0, 0, 400, 300));
    manager.mScreenImage = &screen;
    panel.AddTo(manager);
    EXPECT_EQ(Rect(panel.mX, panel.mY, panel.mWidth, panel.mHeight), Rect(0, 0, 400, 300));
    const Rect whole(0, 0, 400, 300);
    for (ButtonWidget* button : {panel.mSend.get(), panel.mClose.get()})
    {
        if (!button)
            continue;
        const Rect place(button->mX, button->mY, button->mWidth, button->mHeight);
        EXPECT_EQ(place.Intersection(whole), place);
    }
    EXPECT_EQ(panel.mSend != nullptr, c.sendX >= 0);
    EXPECT_EQ(panel.mLines.size(), 201u);

    // The field shows the first lines, and the wheel scrolls down and back.
    ASSERT_GT(panel.VisibleLines(), 5);
    EXPECT_LT(panel.VisibleLines(), 30);
    manager.DrawScreen();
    manager.MouseWheel(-2);
    EXPECT_EQ(panel.mFirstLine, 6);
    manager.MouseWheel(1);
    EXPECT_EQ(panel.mFirstLine, 3);
    // Not past the last line.
    manager.MouseWheel(-1000);
    EXPECT_EQ(panel.mFirstLine, 201 - panel.VisibleLines());

    auto click = [&](int x)
    {
        manager.MouseMove(x, 280);
        manager.MouseDown(x, 280, 1);
        manager.MouseUp(x, 280, 1);
    };
    if (c.sendX >= 0)
    {
        click(c.sendX);
        EXPECT_EQ(panel.mChoice, c.sendChoice);
    }
    if (panel.mChoice == CrashReportPanel::Choice::Waiting)
    {
        click(c.closeX);
        EXPECT_EQ(panel.mChoice, CrashReportPanel::Choice::Close);
    }
    panel.RemoveFrom(manager);
    manager.mScreenImage = nullptr;
}

const ReportBoxCase kReportBoxCases[] = {
    {"NoServer", false, false, -1, 100, CrashReportPanel::Choice::Waiting},
    {"ServerAndApplication", true, true, 100, 300, CrashReportPanel::Choice::Send},
    {"ServerWithoutApplication", true, false, 100, 300, CrashReportPanel::Choice::Waiting},
};

INSTANTIATE_TEST_SUITE_P(Table, CrashReportPanelTest, testing::ValuesIn(kReportBoxCases),
                         [](const testing::TestParamInfo<ReportBoxCase>& info)
                         { return std::string(info.param.name); });

TEST_F(SubmitInfoPanelTest, TheTypedTextGoesWithContinue)
{
    Open(true);
    Type(L"It froze\rafter the zz");
    Type(L"\b\bthird level");
    Click(100, 280); // Continue
    EXPECT_EQ(panel->mChoice, SubmitInfoPanel::Choice::Continue);
    EXPECT_EQ(panel->UserText(), "It froze\r\nafter the third level");
}

TEST_F(SubmitInfoPanelTest, WithoutTheApplicationOnlyAbortWorks)
{
    Open(false);
    EXPECT_TRUE(panel->mContinue->mDisabled);
    Click(100, 280);
    EXPECT_EQ(panel->mChoice, SubmitInfoPanel::Choice::Waiting);
    Click(300, 280); // Abort
    EXPECT_EQ(panel->mChoice, SubmitInfoPanel::Choice::Abort);
}

TEST_F(SubmitInfoPanelTest, TheTextStopsAtItsLimitAndIsDrawnInTheField)
{
    Open(true);
    Type(std::wstring(kMaxUserText + 20, L'a'));
    EXPECT_EQ(panel->UserText(), std::string(kMaxUserText, 'a'));

    ASSERT_TRUE(manager.DrawScreen());
    const uint32_t* bits = screen.GetBits();
    const auto dark = [&](int left, int top, int right, int bottom)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += (bits[y * 400 + x] & 0xFF) < 0x80;
        return count;
    };
    // The request at the top and the text in the field are drawn; the field's inside is
    // white where no text lies.
    EXPECT_GT(dark(8, 8, 392, 92), 50);
    EXPECT_GT(dark(10, 94, 390, 258), 500);
    EXPECT_EQ(bits[150 * 400 + 2] & 0xFFFFFF, bits[2 * 400 + 2] & 0xFFFFFF) << "face colour";
}

TEST(ProgressPanelTest, ADotMoreEachSecondAndTheTextStartsAgainAfterTen)
{
    HTTPTransfer transfer;
    ProgressPanel panel(transfer, 5000);
    EXPECT_EQ(panel.WaitText(), L"Please Wait");
    uint32_t now = 5000;
    for (int second = 1; second <= 3; ++second)
    {
        now += 999;
        EXPECT_EQ(panel.Tick(now), ProgressPanel::State::Sending);
        EXPECT_EQ(panel.mDots, second - 1);
        now += 1;
        panel.Tick(now);
    }
    EXPECT_EQ(panel.WaitText(), L"Please Wait . . .");
    for (int second = 4; second <= 10; ++second)
    {
        now += 1000;
        panel.Tick(now);
    }
    EXPECT_EQ(panel.WaitText(), L"Please Wait");
}

} // namespace
