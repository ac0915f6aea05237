// A box asked for from another thread than the primary one (the loader's): shown without
// an owner, and the widgets and the input state, which belong to the primary thread,
// are left alone. A fatal error met there waits for the primary thread.
#include "app/DudiAppBase.h"
#include "platform/system/MessageBoxes.h"
#include "platform/window/WinCodes.h"
#include "support/InputWidget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{

TEST(MessageBoxThreads, ABoxFromAnotherThreadIsUnownedAndLeavesTheWidgetsAlone)
{
    platform::HeadlessMessageBoxes boxes;
    platform::SetMessageBoxes(&boxes);
    std::vector<std::string> journal;
    testing_support::InputWidget widget(journal);
    {
        Dudi::DudiAppBase app;
        app.mPrimaryThreadId = std::this_thread::get_id();
        app.mCurrentlyWindowed = false;
        widget.Resize(0, 0, 50, 50);
        app.mWidgetManager->AddWidget(&widget);
        app.mWidgetManager->MouseDown(5, 5, 1);
        journal.clear();

        int answer = 0;
        std::thread loader(
            [&]
            {
                answer = app.ShowMessageBox("Loading failed", "Error", platform::BoxType::Ok);
                app.ShowFatalError(std::string("Cannot go on"));
            });
        loader.join();
        EXPECT_EQ(answer, platform::BoxAnswer::Ok);
        EXPECT_EQ(app.mWidgetManager->mLastDownWidget, &widget);
        EXPECT_TRUE(journal.empty());
        app.mWidgetManager->RemoveWidget(&widget);
    }
    platform::SetMessageBoxes(nullptr);
    const auto shown = boxes.History();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_FALSE(shown[0].owned);
}

} // namespace
