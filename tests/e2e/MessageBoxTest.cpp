// SDL's message boxes on an X server (run under Xvfb) and the end of the user's session:
// a box that is open when the session ends closes and answers as Escape would, and a box
// asked for after the end is never shown. Each box is given in a copy of this process, so
// that one that stays open only keeps its copy waiting, and the session ends for that copy
// alone.
#include "E2eSupport.h"
#include "XScreen.h"

#include "platform/system/CloseRequest.h"
#include "platform/system/MessageBoxes.h"
#include "platform/window/WinCodes.h"
#include "platform/window/Window.h"
#include "support/ChildProcess.h"
#include "support/PrivateFolders.h"
#include "support/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

using e2e::Slurp;
namespace BoxType = platform::BoxType;
namespace BoxAnswer = platform::BoxAnswer;

struct BoxCase
{
    const char* name;
    int type;
    bool owned;
    // The answer that closing the box gives, and the copy's exit code.
    int answer;
};

class SessionEndBox : public testing::TestWithParam<BoxCase>
{
protected:
    // One connection for the whole program: an X server resets when its last client
    // leaves, and a test that opened its own could find the server in the midst of it.
    static void SetUpTestSuite() { sScreen = new XScreen(); }
    static void TearDownTestSuite() { delete sScreen; }

    // Gives the box in a copy of this process, which ends with its answer; endsFirst ends
    // the copy's session before the box is asked for.
    std::unique_ptr<testing_support::ChildProcess> GiveBox(const std::string& caption,
                                                           bool endsFirst)
    {
        const BoxCase box = GetParam();
        return std::make_unique<testing_support::ChildProcess>(
            [=]
            {
                platform::WatchCloseSignals();
                std::unique_ptr<platform::Window> owner;
                if (box.owned)
                    owner = platform::Window::Create("Owner", 320, 200, 100, 100, true);
                if (box.owned && !owner)
                    return 100;
                if (endsFirst)
                    std::raise(SIGTERM);
                platform::DesktopMessageBoxes boxes;
                return boxes.Show("Shall the sea stay blue?", caption, box.type, owner.get());
            },
            folder.Path() + "output.txt");
    }

    inline static XScreen* sScreen = nullptr;
    XScreen& screen = *sScreen;
    testing_support::TempFolder folder;
};

TEST_P(SessionEndBox, AnOpenBoxClosesWhenTheSessionEnds)
{
    ASSERT_TRUE(screen.IsOpen()) << "no X server: run under xvfb-run";
    const std::string caption = std::string("Open box ") + GetParam().name;
    const auto copy = GiveBox(caption, false);
    ASSERT_TRUE(copy->Started());
    ASSERT_TRUE(e2e::WithinAMinute([&] { return screen.ShownWindows(caption).size() == 1; }))
        << Slurp(folder.Path() + "output.txt");
    copy->Terminate();
    EXPECT_EQ(copy->Wait(60000), GetParam().answer) << Slurp(folder.Path() + "output.txt");
    EXPECT_TRUE(e2e::Within10Seconds([&] { return screen.ShownWindows(caption).empty(); }));
}

TEST_P(SessionEndBox, NoBoxShowsOnceTheSessionHasEnded)
{
    ASSERT_TRUE(screen.IsOpen()) << "no X server: run under xvfb-run";
    const std::string caption = std::string("Late box ") + GetParam().name;
    const auto copy = GiveBox(caption, true);
    ASSERT_TRUE(copy->Started());
    EXPECT_EQ(copy->Wait(60000), GetParam().answer) << Slurp(folder.Path() + "output.txt");
    EXPECT_TRUE(screen.ShownWindows(caption).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, SessionEndBox,
    testing::Values(BoxCase{"OwnedQuestion", BoxType::YesNo | BoxType::IconQuestion, true,
                            BoxAnswer::No},
                    BoxCase{"OwnedReport", BoxType::Ok, true, BoxAnswer::Ok},
                    BoxCase{"UnownedChoice", BoxType::OkCancel | BoxType::IconWarning, false,
                            BoxAnswer::Cancel}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
