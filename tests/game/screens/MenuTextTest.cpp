// Texts of the menus read where they stand: the greeting of the longest name the create
// dialog lets through stays on the profiles panel, and the profile dialogs write on their
// dark bodies in the menu's light text colour.
#include "GameRun.h"

#include "game/profiles/CUserManager.h"
#include "game/screens/CCreateUserDialog.h"
#include "game/screens/CMainMenuScreen.h"

#include "core/AppDataFolder.h"
#include "graphics/MemoryImage.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

class MenuText : public testing::Test
{
protected:
    void SetUp() override { std::filesystem::remove(GetAppDataFolder() + "data.dat"); }

    // The screen as last drawn, 0xRRGGBB row after row.
    std::vector<uint32_t> Drawn()
    {
        run.Draw();
        MemoryImage* screen = run.app.mWidgetManager->mScreenImage;
        std::vector<uint32_t> pixels;
        if (screen == nullptr)
            return pixels;
        const uint32_t* bits = screen->GetBits();
        for (int i = 0; i < screen->mWidth * screen->mHeight; ++i)
            pixels.push_back(bits[i] & 0xFFFFFF);
        return pixels;
    }

    GameRun run;
};

TEST_F(MenuText, TheGreetingOfTheWidestNameStaysOnTheProfilesPanel)
{
    ASSERT_TRUE(run.StartWithFirstProfile(L"WWWWWWWW"));
    run.Updates(10);
    CUserManager* users = run.app.GetUserManager();
    users->AddUser(L"Al");

    // Drawn twice without an update between, so that only the greeting differs.
    users->SetActiveUser(L"WWWWWWWW", false);
    const std::vector<uint32_t> wide = Drawn();
    users->SetActiveUser(L"Al", false);
    const std::vector<uint32_t> narrow = Drawn();
    ASSERT_EQ(wide.size(), size_t(1024 * 768));
    ASSERT_EQ(narrow.size(), wide.size());

    // The panel's picture spans x 10 to 330 around its centre at 170; the greeting's
    // line lies between y 25 and 80.
    int inside = 0;
    int outside = 0;
    for (int y = 25; y < 80; ++y)
    {
        for (int x = 0; x < 1024; ++x)
        {
            const size_t i = size_t(y * 1024 + x);
            if (wide[i] == narrow[i])
                continue;
            if (x >= 18 && x < 322)
                ++inside;
            else
                ++outside;
        }
    }
    EXPECT_GT(inside, 200) << "the greetings of the two names look alike";
    EXPECT_EQ(outside, 0) << "the greeting runs off the panel";
}

TEST_F(MenuText, TheCreateDialogAsksForTheNameInBlackOnItsSheet)
{
    gShowLogos = false;
    run.app.Initialize();
    ASSERT_TRUE(run.AwaitLoader());
    ASSERT_TRUE(run.UpdateUntil([&] { return run.app.FindDialog(DialogId::CreateUser); }));
    run.Updates(60);
    const Widget* dialog = run.app.FindDialog(DialogId::CreateUser);
    ASSERT_NE(dialog, nullptr);
    const std::vector<uint32_t> pixels = Drawn();
    ASSERT_EQ(pixels.size(), size_t(1024 * 768));

    // The prompt's baseline is 170 pixels into the dialog.
    int black = 0;
    for (int y = dialog->mY + 145; y < dialog->mY + 175; ++y)
    {
        for (int x = dialog->mX; x < dialog->mX + dialog->mWidth; ++x)
        {
            const uint32_t p = pixels[size_t(y * 1024 + x)];
            black += int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF) < 40 ? 1 : 0;
        }
    }
    EXPECT_GT(black, 100);
}

} // namespace
