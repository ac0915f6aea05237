// The credits roll: how "data/credits.txt" splits into lines, where the scroll stops and
// when the roll ends, over the menu's sea.
#include "PrivateAppDataFolder.h"
#include "TestBoardContext.h"

#include "game/base/UIScale.h"
#include "game/boards/CCreditsRoll.h"

#include "app/DudiAppBase.h"
#include "core/MersenneTwister.h"
#include "graphics/Graphics.h"
#include "support/MemoryScreen.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using board_testing::TestBoardContext;
using Dudi::CCreditsRoll;

// The text as the credits are written: UTF-16LE behind the signature FF FE.
std::string Utf16File(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t unit : text)
    {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

// Updates until the roll reports its end; -1 when it does not within the limit.
int UpdatesToEnd(CCreditsRoll& roll, int limit = 10000)
{
    for (int update = 1; update <= limit; ++update)
    {
        if (roll.Update())
            return update;
    }
    return -1;
}

class CreditsRoll : public testing::Test
{
protected:
    CreditsRoll() : mData(DUDI_DATA_ROOT), mContext(mApp)
    {
        Dudi::gUIScale = 1.0f;
        // The pictures and the font come from the data set; the credits from a folder of
        // the test's own once it is the working folder.
        for (const char* id : {"IMAGE_CELL_RAK", "IMAGE_CELL_YELLOW_TANG", "IMAGE_CELL_YELLOW"})
            mContext.GetResourceImage(id);
        mContext.GetResourceFont("FONT_TEXT_DIALOGS");
    }

    // A roll made in the test's own folder, with these credits (none: no file).
    std::unique_ptr<CCreditsRoll> RollOf(const std::optional<std::wstring>& credits)
    {
        if (credits)
            mTemp.Write("data/credits.txt", Utf16File(*credits));
        testing_support::ScopedWorkingFolder inside(mTemp.Path());
        return std::make_unique<CCreditsRoll>(mContext);
    }

    testing_support::ScopedWorkingFolder mData;
    testing_support::TempFolder mTemp;
    board_testing::PrivateAppDataFolder mAppData;
    Dudi::DudiAppBase mApp;
    TestBoardContext mContext;
};

struct CreditsCase
{
    const char* name;
    std::optional<std::wstring> text;
    std::vector<std::wstring> lines;
};

class CreditsLines : public CreditsRoll, public testing::WithParamInterface<CreditsCase>
{
};

TEST_P(CreditsLines, EveryLineFeedEndsALine)
{
    const std::unique_ptr<CCreditsRoll> roll = RollOf(GetParam().text);
    EXPECT_EQ(GetParam().lines, roll->GetLines());
    EXPECT_FLOAT_EQ(CCreditsRoll::kStartPosition, roll->GetScrollPosition());
}

INSTANTIATE_TEST_SUITE_P(
    Files, CreditsLines,
    testing::Values(
        CreditsCase{"BlankLinesKeepTheirPlace", L"Cast\n\nCrew", {L"Cast", L"", L"Crew"}},
        CreditsCase{"TextAfterTheLastLineFeed", L"Cast\nCrew\n", {L"Cast", L"Crew", L""}},
        CreditsCase{"CarriageReturnsGo", L"Cast\r\nCrew", {L"Cast", L"Crew"}},
        CreditsCase{"TabsAndBackslashesStay", L"\tA\\nB", {L"\tA\\nB"}},
        CreditsCase{"EmptyFile", L"", {L""}}, CreditsCase{"MissingFile", std::nullopt, {L""}}),
    [](const testing::TestParamInfo<CreditsCase>& info) { return std::string(info.param.name); });

TEST_F(CreditsRoll, FortyLinesStopAtMinusTwelveAndEndFiveSecondsLater)
{
    std::wstring text;
    for (int i = 0; i < 40; ++i)
        text += (i > 0 ? L"\n" : L"") + std::to_wstring(i);
    const std::unique_ptr<CCreditsRoll> roll = RollOf(text);
    ASSERT_EQ(40u, roll->GetLines().size());
    // From 31 down to -12 at one line a second: 43 s.
    for (int i = 0; i < 4300 - 5; ++i)
        ASSERT_FALSE(roll->Update());
    EXPECT_NEAR(-12, roll->GetShownPosition(), 0.1);
    EXPECT_EQ(roll->GetScrollPosition(), roll->GetShownPosition());
    for (int i = 0; i < 100; ++i)
        roll->Update();
    EXPECT_FLOAT_EQ(-12, roll->GetShownPosition()) << "the last line stays on its place";
    const int more = UpdatesToEnd(*roll);
    EXPECT_NEAR(405, more, 2);
    EXPECT_LT(roll->GetScrollPosition(), -17);
}

TEST_F(CreditsRoll, EmptyCreditsShowOnlyTheSeaForNineSeconds)
{
    const std::unique_ptr<CCreditsRoll> roll = RollOf(std::wstring());
    EXPECT_NEAR(900, UpdatesToEnd(*roll), 2);
    EXPECT_LT(roll->GetScrollPosition(), 22);
    EXPECT_GT(roll->GetScrollPosition(), 21.9);
}

// The text is white and centred on the screen; one line comes to rest at 27 lines down.
TEST_F(CreditsRoll, TheLastLineRestsCentredAboveTheBottom)
{
    // The swimmers start from the same places in every run, clear of the text.
    Dudi::SRand(3);
    const std::unique_ptr<CCreditsRoll> roll = RollOf(L"WWWWWWWWWW");
    for (int i = 0; i < 600; ++i)
        roll->Update();
    ASSERT_FLOAT_EQ(27, roll->GetShownPosition());
    testing_support::MemoryScreen screen(1024, 768);
    Dudi::Graphics g(screen.Image());
    roll->Draw(&g);
    // The letters stand on the baseline at 27 x 25 = 675; white drawn in full comes out
    // a step below 255 in each channel.
    const auto white = [&](int x, int y) { return (screen.Pixel(x, y) & 0xF0F0F0) == 0xF0F0F0; };
    int count = 0;
    long sum = 0;
    for (int y = 640; y < 676; ++y)
        for (int x = 0; x < 1024; ++x)
            if (white(x, y))
            {
                ++count;
                sum += x;
            }
    ASSERT_GT(count, 50);
    EXPECT_NEAR(512, double(sum) / count, 12);
    int below = 0;
    for (int y = 690; y < 768; ++y)
        for (int x = 300; x < 724; ++x)
            below += white(x, y) ? 1 : 0;
    EXPECT_EQ(0, below);
}

TEST_F(CreditsRoll, SwimsOverTheMenuPicturesAndWithoutThemWhenTheMenuFileIsMissing)
{
    CCreditsRoll roll(mContext);
    EXPECT_EQ(15u, roll.GetSwimmerCount());
    EXPECT_EQ(2u, roll.GetBackgroundCount());
    EXPECT_EQ(0u, RollOf(L"x")->GetBackgroundCount());
}

} // namespace
