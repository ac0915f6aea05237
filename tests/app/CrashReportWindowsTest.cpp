// The windows after "Send Report", driven through a widget manager on a memory screen as
// their window would drive them: the details box with the user's text, "Continue" and
// "Abort", and the progress box's counting dots.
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
