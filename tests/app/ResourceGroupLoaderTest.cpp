// A resource group loaded by the application's loader thread while the main loop runs:
// progress counts up to the group's size, completion comes on the primary thread, and a
// failed load shows its error there and quits.
#include "ResourceGroup.h"

#include "core/AppDataFolder.h"
#include "platform/system/MessageBoxes.h"
#include "platform/video/HeadlessDisplayHost.h"
#include "resources/ResourceManager.h"
#include "support/InstalledClock.h"
#include "support/WindowTestApp.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

using namespace resource_testing;

class GroupLoadingApp : public testing_support::WindowTestApp
{
public:
    using WindowTestApp::WindowTestApp;
    void LoadingThreadProc() override { LoadResourceGroup("Sea"); }
    void FrameUpdate() override
    {
        progressSeen.push_back(LoaderProgress());
        WindowTestApp::FrameUpdate();
    }
    void LoadingThreadCompleted() override
    {
        completedOnPrimary = std::this_thread::get_id() == mPrimaryThreadId;
        doneAtCompletion = mLoadingProgress;
        boxesBeforeHook = boxes ? boxes->History().size() : 0;
        ++completions;
        Quit();
    }

    platform::HeadlessMessageBoxes* boxes = nullptr;
    std::vector<double> progressSeen;
    bool completedOnPrimary = false;
    int doneAtCompletion = -1;
    size_t boxesBeforeHook = 0;
    int completions = 0;
};

class GroupLoaderTest : public testing::Test
{
protected:
    GroupLoaderTest()
    {
        platform::SetMessageBoxes(&boxes);
        Dudi::SetAppDataFolder(group.mFolder.Path() + "appdata/");
        app.mDisplayHost = std::make_unique<platform::HeadlessDisplayHost>();
        app.mStartLoaderOnRun = false;
        app.boxes = &boxes;
        app.mStopAfterUpdates = 1000000; // a safety net, should completion be lost
    }
    ~GroupLoaderTest() override
    {
        Dudi::SetAppDataFolder("");
        platform::SetMessageBoxes(nullptr);
    }

    // Starts the application, reads the manifest and runs until loading completes.
    void LoadAndRun()
    {
        app.Initialize();
        ASSERT_TRUE(app.mResourceManager->ParseResourcesFile("sea.xml"))
            << app.mResourceManager->GetErrorText();
        app.StartLoadingGroup("Sea");
        app.RunUntilQuit();
    }

    ResourceGroupFolder group;
    platform::HeadlessMessageBoxes boxes;
    testing_support::InstalledClock clock{5000};
    std::vector<std::string> journal;
    GroupLoadingApp app{journal};
};

TEST_F(GroupLoaderTest, AHeadlessStartLoadsTheGroupWithProgressAndCompletesOnThePrimaryThread)
{
    LoadAndRun();
    EXPECT_EQ(app.completions, 1);
    EXPECT_TRUE(app.completedOnPrimary);
    EXPECT_EQ(app.mLoadingTotal, 6);
    EXPECT_EQ(app.doneAtCompletion, 6);
    ASSERT_FALSE(app.progressSeen.empty());
    for (size_t i = 1; i < app.progressSeen.size(); ++i)
        EXPECT_GE(app.progressSeen[i], app.progressSeen[i - 1]);
    EXPECT_DOUBLE_EQ(app.LoaderProgress(), 1.0);
    EXPECT_FALSE(app.mLoadingFailed);

    Dudi::ResourceManager& manager = *app.mResourceManager;
    for (const std::string& id : kImageIds)
        EXPECT_NE(manager.GetImage(id).GetImage(), nullptr) << id;
    for (const std::string& id : kSoundIds)
        EXPECT_GE(manager.GetSound(id), 0) << id;
    for (const std::string& id : kFontIds)
        EXPECT_NE(manager.GetFont(id), nullptr) << id;
    EXPECT_TRUE(boxes.History().empty());
}

TEST_F(GroupLoaderTest, ALoadingErrorIsShownByThePrimaryThreadWhichThenQuits)
{
    std::remove((group.mFolder.Path() + "sea/tone.ogg").c_str());
    LoadAndRun();
    EXPECT_EQ(app.completions, 1);
    EXPECT_TRUE(app.mLoadingFailed);
    EXPECT_TRUE(app.mShutdown);
    // Shown before the completion hook ran, from the primary thread.
    ASSERT_EQ(boxes.History().size(), 1u);
    EXPECT_EQ(app.boxesBeforeHook, 1u);
    EXPECT_EQ(boxes.History()[0].text, "Failed to load sound: sea/tone");
    EXPECT_EQ(boxes.History()[0].caption, "FATAL ERROR");
    // Loaded up to the failing sound: both images and the first sound.
    EXPECT_EQ(app.doneAtCompletion, 3);
}

} // namespace
