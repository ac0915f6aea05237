// The competition screen reached from the main menu: the locks that the profile's won
// levels lift, decided each time the screen is shown; the way back by button or Esc; a
// faded screen that takes no click and wakes at any mouse activity; and locked
// competitions that take no click; and the stars that tell each competition's rank.
#include "GameRun.h"

#include "game/base/UIScale.h"
#include "game/profiles/CUserManager.h"
#include "game/screens/CButton.h"
#include "game/screens/CCompetitionScreen.h"
#include "game/screens/CMainMenuScreen.h"

#include "core/AppDataFolder.h"
#include "graphics/Graphics.h"
#include "graphics/ImageTestSupport.h"
#include "graphics/MemoryImage.h"
#include "platform/window/WinCodes.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

class CompetitionScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::remove(GetAppDataFolder() + "data.dat");
        ASSERT_TRUE(run.StartWithFirstProfile(L"Ann"));
        users = run.app.GetUserManager();
    }
    CCompetitionScreen* Open()
    {
        run.Updates(10);
        run.ClickCentre(run.app.GetMainMenu()->GetButton(CMainMenuScreen::kCompetition));
        run.Updates(1);
        return run.app.GetCompetitionScreen();
    }
    // Which competitions are open, as a row of digits, the locked ones as '-'.
    static std::string Unlocked(CCompetitionScreen* screen)
    {
        std::string row;
        for (int id = 1; id <= CCompetitionScreen::kCompetitionCount; ++id)
        {
            CButton* button = screen->GetButton(id);
            row += button && !button->mDisabled ? char('0' + id) : '-';
        }
        return row;
    }

    GameRun run;
    CUserManager* users = nullptr;
};

TEST_F(CompetitionScreen, WinningMapLevelsOpensTheCompetitionsTheyUnlock)
{
    CCompetitionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Unlocked(screen), "--------");
    for (int id = 1; id <= CCompetitionScreen::kCompetitionCount; ++id)
    {
        CButton* button = screen->GetButton(id);
        ASSERT_NE(button, nullptr);
        // A locked competition shows its inactive picture over the locked plate.
        EXPECT_NE(button->mDisabledImage, nullptr) << id;
        EXPECT_EQ(screen->PlateOf(id), run.app.GetResImage("IMAGE_COMPETITION_BUTTON_LOCKED"));
    }

    // The locks are read when the screen is shown, not while it is up.
    users->SetLevelRank("data/configs/level_6.xml", L"gold");
    EXPECT_EQ(Unlocked(screen), "--------");
    run.Key(platform::VirtualKey::Escape);
    run.Updates(1);
    ASSERT_NE(run.app.GetMainMenu(), nullptr);
    screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Unlocked(screen), "12------");
    EXPECT_EQ(screen->PlateOf(1), run.app.GetResImage("IMAGE_COMPETITION_BUTTON"));

    for (const char* level :
         {"data/configs/level_12.xml", "data/configs/level_18.xml", "data/configs/level_20.xml",
          "data/configs/level_22.xml", "data/configs/level_24.xml", "data/configs/level_28.xml"})
        users->SetLevelRank(level, L"bronze");
    run.ClickCentre(screen->GetButton(CCompetitionScreen::kBackId));
    run.Updates(1);
    screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Unlocked(screen), "12345678");
}

TEST_F(CompetitionScreen, ALockedCompetitionTakesNoClickAndTheHoveredPlateLightsUp)
{
    users->SetLevelRank("data/configs/level_6.xml", L"gold");
    CCompetitionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    run.ClickCentre(screen->GetButton(8));
    run.Updates(1);
    EXPECT_EQ(run.app.GetCompetitionScreen(), screen);
    EXPECT_NE(screen->GetButton(8), nullptr);

    CButton* first = screen->GetButton(1);
    run.app.mWidgetManager->MouseMove(first->mX + 5, first->mY + 5);
    EXPECT_EQ(screen->PlateOf(1), run.app.GetResImage("IMAGE_COMPETITION_BUTTON_OVER"));
    EXPECT_EQ(screen->PlateOf(2), run.app.GetResImage("IMAGE_COMPETITION_BUTTON"));
}

TEST_F(CompetitionScreen, AFadedScreenTakesNoClickAndComesBackAtAnyMouseActivity)
{
    users->SetLevelRank("data/configs/level_6.xml", L"gold");
    CCompetitionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    CButton* first = screen->GetButton(1);
    CButton* back = screen->GetButton(CCompetitionScreen::kBackId);
    const auto fadeOut = [&]
    {
        ASSERT_TRUE(run.UpdateUntil([&] { return screen->GetButtonAlpha() == 0; }, 1000));
        EXPECT_FLOAT_EQ(back->mAlpha, 0);
    };
    // A move that stays on a tile keeps the screen awake as a move elsewhere does.
    run.app.mWidgetManager->MouseMove(first->mX + 5, first->mY + 5);
    run.Updates(450);
    run.app.mWidgetManager->MouseMove(first->mX + 6, first->mY + 6);
    run.Updates(450);
    EXPECT_FLOAT_EQ(screen->GetButtonAlpha(), 255);

    fadeOut();
    // Clicks on the invisible tile and the invisible Back button go by, but wake the screen.
    for (Widget* faded : {static_cast<Widget*>(first), static_cast<Widget*>(back)})
    {
        const int x = faded->mX + 6;
        const int y = faded->mY + 6;
        run.app.mWidgetManager->MouseDown(x, y, 1);
        run.app.mWidgetManager->MouseUp(x, y, 1);
        run.Updates(1);
        EXPECT_EQ(run.app.GetCompetitionScreen(), screen);
        EXPECT_NE(run.app.GetLevelFile(), CCompetitionScreen::CompetitionLevel(1));
        EXPECT_FALSE(first->IsClickable());
        ASSERT_TRUE(run.UpdateUntil([&] { return first->IsClickable(); }, 200));
        fadeOut();
    }
    // Moving over a tile brings the screen back, and the tile then takes the click.
    run.app.mWidgetManager->MouseMove(first->mX + 9, first->mY + 9);
    ASSERT_TRUE(run.UpdateUntil([&] { return first->IsClickable(); }, 200));
    run.ClickCentre(first);
    EXPECT_EQ(run.app.GetCompetitionScreen(), nullptr);
    EXPECT_EQ(run.app.GetLevelFile(), CCompetitionScreen::CompetitionLevel(1));
    ASSERT_TRUE(run.AwaitLoader());
}

// Competition k shows k stars in a column at the badge's right edge, 17 logical pixels
// apart, each at the star picture's own size, locked competitions as well; nothing else of
// the overlay strays from that column.
TEST_F(CompetitionScreen, EachCompetitionShowsItsStarsInAColumnAtTheBadgesRightEdge)
{
    CCompetitionScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Once the screen has faded in from black.
    run.Updates(150);
    Image* star = run.app.GetImage("images/menu/star");
    ASSERT_NE(star, nullptr);
    const float s = gUIScale;
    const int starWidth = int(star->GetWidth() * s);
    const int starHeight = int(star->GetHeight() * s);
    MemoryImage overlay(nullptr);
    imagetest::FillWith(overlay, run.app.mWidth, run.app.mHeight, 0xFF000000u);
    Graphics g(&overlay);
    screen->DrawOverlay(&g);
    for (int id = 1; id <= CCompetitionScreen::kCompetitionCount; ++id)
    {
        const CButton* button = screen->GetButton(id);
        ASSERT_NE(button, nullptr);
        const int left = int(button->mX + (button->mButtonImage->GetWidth() - 25) * s);
        for (int j = 0; j <= id; ++j)
        {
            const int top = int(button->mY + (15 + 17 * j) * s);
            const bool lit =
                imagetest::PixelAt(overlay, left + starWidth / 2, top + starHeight / 2) !=
                0xFF000000u;
            EXPECT_EQ(lit, j < id) << "competition " << id << ", star " << j;
        }
        // The drawn column: from the first star's corner to the last one's far corner.
        const int right = left + starWidth;
        const int bottom = int(button->mY + (15 + 17 * (id - 1)) * s) + starHeight;
        const int top = int(button->mY + 15 * s);
        int strays = 0;
        for (int y = button->mY; y < std::min(button->mY + button->mHeight + 40, run.app.mHeight);
             ++y)
            for (int x = button->mX; x < std::min(button->mX + button->mWidth + 40, run.app.mWidth);
                 ++x)
            {
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                if (!inside && imagetest::PixelAt(overlay, x, y) != 0xFF000000u)
                    ++strays;
            }
        EXPECT_EQ(strays, 0) << "competition " << id;
    }
}

TEST(CompetitionLevels, EachCompetitionHasItsUnlockingLevelAndItsLevelFile)
{
    EXPECT_EQ(CCompetitionScreen::UnlockingLevel(1), CCompetitionScreen::UnlockingLevel(2));
    EXPECT_EQ(CCompetitionScreen::UnlockingLevel(8), "data/configs/level_28.xml");
    EXPECT_EQ(CCompetitionScreen::CompetitionLevel(8), "data\\configs\\competition\\shark.xml");
    for (int id = 1; id <= CCompetitionScreen::kCompetitionCount; ++id)
        EXPECT_NE(CCompetitionScreen::CompetitionLevel(id).find("competition"), std::string::npos);
    for (int id : {0, 9, -1})
    {
        EXPECT_EQ(CCompetitionScreen::UnlockingLevel(id), "") << id;
        EXPECT_EQ(CCompetitionScreen::CompetitionLevel(id), "") << id;
    }
}

} // namespace
