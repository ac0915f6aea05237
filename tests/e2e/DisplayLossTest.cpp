// The built program on an X server of the test's own, which ends under it as a display
// server ends first when the user logs out: the game ends as with the end of its session,
// with its settings and its window's place saved, and a fault's report viewer ends too.
#include "E2eSupport.h"
#include "GameProgram.h"
#include "XScreen.h"

#include "support/ChildProcess.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using e2e::Slurp;
using testing_support::ChildProcess;

// An Xvfb of the test's own on a display it picks itself: xvfb-run's servers for the
// other tests are left alone.
class OwnXServer
{
public:
    OwnXServer()
    {
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0)
            return;
        mPid = fork();
        if (mPid == 0)
        {
            // The server writes its display's number here once it takes connections.
            const int fd = dup(ready[1]);
            const std::string number = std::to_string(fd);
            execlp("Xvfb", "Xvfb", "-displayfd", number.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 60000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (!number.empty())
            mDisplay = ":" + number;
    }
    ~OwnXServer() { End(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Empty when the server did not start.
    const std::string& Display() const { return mDisplay; }

    void End()
    {
        if (mPid <= 0)
            return;
        kill(mPid, SIGTERM);
        waitpid(mPid, nullptr, 0);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
    std::string mDisplay;
};

// The game on that display, with the renderer a player gets.
std::vector<std::string> GameEnvironment(const OwnXServer& server)
{
    return {"DISPLAY=" + server.Display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
            "SDL_AUDIODRIVER=dummy"};
}

// A number of the settings file, which keeps them as unsigned 32-bit words; -1 when the
// file holds none of that name.
long StoredNumber(const std::string& settings, const std::string& name)
{
    const std::string key = "\n" + name + "=dword:";
    const size_t at = ("\n" + settings).find(key);
    return at == std::string::npos ? -1 : long(std::stoul(settings.substr(at + key.size() - 1)));
}

// The tests beside these start the game as on a first start: the settings go with the test.
class DisplayLoss : public testing::Test
{
protected:
    void TearDown() override { std::filesystem::remove(e2e::GameSettingsFile()); }
};

TEST_F(DisplayLoss, TheGameEndsAsWithItsSessionWithItsSettingsAndPlaceSaved)
{
    OwnXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    // The player left the game in a window at this place last time.
    e2e::WriteGameSettings("ScreenMode=dword:0\nPreferredX=dword:150\nPreferredY=dword:90\n");
    testing_support::TempFolder folder;
    const std::string output = folder.Path() + "output.txt";
    ChildProcess game({GAME_PROGRAM}, output, GameEnvironment(server));
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(e2e::MainMenuReached(output)) << Slurp(output);
    const std::string running = Slurp(e2e::GameSettingsFile());
    ASSERT_EQ(StoredNumber(running, "InProgress"), 1) << running;

    server.End();
    EXPECT_EQ(game.Wait(10000), 0) << Slurp(output);
    EXPECT_NE(Slurp(output).find("The connection to the X display \"" + server.Display() +
                                 "\" ended"),
              std::string::npos)
        << Slurp(output);
    const std::string settings = Slurp(e2e::GameSettingsFile());
    EXPECT_EQ(StoredNumber(settings, "InProgress"), 0) << settings;
    EXPECT_EQ(StoredNumber(settings, "ScreenMode"), 0) << settings;
    EXPECT_EQ(StoredNumber(settings, "PreferredX"), 150) << settings;
    EXPECT_EQ(StoredNumber(settings, "PreferredY"), 90) << settings;
}

TEST_F(DisplayLoss, AFaultsReportViewerEndsAndTheGameWithIt)
{
    OwnXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    testing_support::TempFolder folder;
    testing_support::ScopedWorkingFolder inside(folder.Path());
    const std::string output = folder.Path() + "output.txt";
    ChildProcess game({GAME_PROGRAM, "-crash"}, output, GameEnvironment(server));
    ASSERT_TRUE(game.Started());
    {
        // The test's own connection goes before the server does.
        XScreen screen(server.Display());
        ASSERT_TRUE(screen.IsOpen());
        ASSERT_TRUE(e2e::WithinAMinute([&] { return screen.ShownWindows("Fatal Error!").size() == 1; }))
            << Slurp(output);
    }
    server.End();
    const int exitCode = game.Wait(10000);
    for (const int child : e2e::ChildrenOf(game.Pid()))
        kill(child, SIGKILL);
    EXPECT_EQ(exitCode, 128 + SIGSEGV) << Slurp(output);
    EXPECT_EQ(folder.Read("crash.txt").rfind("Exception: Access Violation (signal SIGSEGV)", 0), 0u);
}

} // namespace
