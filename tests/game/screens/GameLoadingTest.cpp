// The game's loading of its "Menu" group on the loader thread while the primary thread
// updates and draws the loading screen, on a small data set of its own; and a group whose
// resource does not load, which ends the run in order.
#include "GameRun.h"

#include "game/screens/CLoadScreen.h"
#include "game/screens/CMainMenuScreen.h"

#include "resources/ImageLib.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

using namespace Dudi;
using game_testing::GameRun;

constexpr int kImages = 24;

// A menu group of small pictures, and a manifest that may name one more that is missing.
void WriteMenuGroup(const std::string& folder, bool withMissing)
{
    std::filesystem::create_directories(folder + "data/resourcemanifest");
    std::filesystem::create_directories(folder + "images");
    std::ofstream manifest(folder + "data/resourcemanifest/menu.xml");
    manifest << "<ResourceManifest><Resources id=\"Menu\">";
    for (int i = 0; i < kImages; ++i)
    {
        const std::string name = "images/p" + std::to_string(i) + ".png";
        ImageLib::Image image;
        ASSERT_TRUE(image.Create(64, 64));
        std::fill(image.mBits, image.mBits + 64 * 64, 0xFF000000u | uint32_t(i * 1000));
        ASSERT_TRUE(ImageLib::WritePNGImage(folder + name, image));
        manifest << "<Image id=\"IMAGE_" << i << "\" path=\"" << name << "\"/>";
    }
    if (withMissing)
        manifest << "<Image id=\"IMAGE_MISSING\" path=\"images/missing.png\"/>";
    manifest << "</Resources></ResourceManifest>";
}

TEST(GameLoading, TheLoadingScreenDrawsWhileTheMenuGroupLoads)
{
    testing_support::TempFolder folder;
    WriteMenuGroup(folder.Path(), false);
    gShowLogos = true;
    GameRun run(folder.Path());
    run.app.Initialize();
    ASSERT_NE(run.app.GetLoadScreen(), nullptr);
    double last = 0;
    for (int i = 0; i < 10000 && !run.app.mLoaderFinished; ++i)
    {
        const double progress = run.app.LoaderProgress();
        EXPECT_GE(progress, last);
        EXPECT_LE(progress, 1.0);
        last = progress;
        run.app.mWidgetManager->MarkAllDirty();
        run.app.DrawIfNeeded();
    }
    ASSERT_TRUE(run.AwaitLoader());
    run.Updates(101);
    EXPECT_EQ(run.app.GetLoadScreen(), nullptr);
    EXPECT_NE(run.app.GetMainMenu(), nullptr);
    for (int i = 0; i < kImages; ++i)
        EXPECT_NE(run.app.GetResImage("IMAGE_" + std::to_string(i)), nullptr) << i;
}

TEST(GameLoading, AResourceThatDoesNotLoadEndsTheRunWithTheLoadingScreenUp)
{
    testing_support::TempFolder folder;
    WriteMenuGroup(folder.Path(), true);
    GameRun run(folder.Path());
    run.app.Initialize();
    ASSERT_TRUE(run.AwaitLoader());
    run.Updates(1);
    EXPECT_TRUE(run.app.mLoadingFailed);
    EXPECT_TRUE(run.app.mShutdown);
    ASSERT_NE(run.app.GetLoadScreen(), nullptr);
    EXPECT_FALSE(run.app.GetLoadScreen()->IsFinished());
    EXPECT_EQ(run.app.GetMainMenu(), nullptr);
}

} // namespace
