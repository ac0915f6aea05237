// The single running copy, close requests and the process command line.
#include "platform/files/Folders.h"
#include "platform/system/CloseRequest.h"
#include "platform/system/CommandLine.h"
#include "platform/system/SingleInstance.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>

#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

using testing_support::ScopedEnv;

// Where the copies meet: the session's runtime folder, or, without one, the user's own
// folder in the temporary folder.
class SingleInstanceTest : public testing::TestWithParam<bool>
{
protected:
    // A true parameter keeps the session runtime folder from the environment. A false one unsets
    // XDG_RUNTIME_DIR and points TMPDIR at a fresh folder, so the fallback folder is made there.
    void SetUp() override
    {
        if (GetParam())
            return;
        runtime.emplace("XDG_RUNTIME_DIR", nullptr);
        tmpdir.emplace("TMPDIR", tmp.Path().c_str());
    }

    testing_support::TempFolder tmp;
    // These stay empty in the session-folder case, so the environment is left as it is.
    std::optional<ScopedEnv> runtime;
    std::optional<ScopedEnv> tmpdir;
};

TEST_P(SingleInstanceTest, OnlyOneHolderAndItHearsTheOthers)
{
    if (!GetParam())
    {
        // The fallback is "dudi-runtime-" plus the numeric user id inside TMPDIR; for example, uid
        // 1000 gives <tmp>/dudi-runtime-1000/.
        ASSERT_EQ(platform::RuntimeFolder(),
                  tmp.Path() + "dudi-runtime-" + std::to_string(getuid()) + "/");
    }
    auto first = std::make_unique<platform::SingleInstance>("GameMutex", "NotifyGame");
    ASSERT_TRUE(first->Acquire());
    EXPECT_EQ(first->LockPath(), platform::RuntimeFolder() + "GameMutex.lock");
    uint32_t w = 1;
    uint32_t l = 1;
    EXPECT_FALSE(first->TakeNotification(w, l));

    platform::SingleInstance second("GameMutex", "NotifyGame");
    EXPECT_FALSE(second.Acquire());
    // Notifications queue up and are taken back in the order they were sent; here that is (0, 7),
    // then (5, 0).
    ASSERT_TRUE(second.Notify(0, 7));
    ASSERT_TRUE(second.Notify(5, 0));
    ASSERT_TRUE(first->TakeNotification(w, l));
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(l, 7u);
    ASSERT_TRUE(first->TakeNotification(w, l));
    EXPECT_EQ(w, 5u);
    // Both notifications have been taken, so the queue is empty.
    EXPECT_FALSE(first->TakeNotification(w, l));

    // Once the holder ends, the next copy is the first.
    first.reset();
    // Destroying the first holder releases the lock, so the waiting copy's next Acquire succeeds.
    EXPECT_TRUE(second.Acquire());
}

INSTANTIATE_TEST_SUITE_P(Folders, SingleInstanceTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "SessionRuntimeFolder" : "TemporaryFolder"; });

// When the user's folder in TMPDIR is a symlink, no runtime folder is used. Every copy acquires,
// both paths are empty, Notify fails, and nothing is written through the link or beside it.
TEST(SingleInstance, WithoutAPrivateRuntimeFolderEveryCopyRunsAndTouchesNothing)
{
    // A link stands where the user's own folder would be made.
    testing_support::TempFolder tmp;
    const std::string elsewhere = tmp.Path() + "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::permissions(elsewhere, std::filesystem::perms::owner_all);
    std::filesystem::create_directory_symlink(
        elsewhere, tmp.Path() + "dudi-runtime-" + std::to_string(getuid()));
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    ScopedEnv tmpdir("TMPDIR", tmp.Path().c_str());

    platform::SingleInstance first("GameMutex", "NotifyGame");
    platform::SingleInstance second("GameMutex", "NotifyGame");
    EXPECT_TRUE(first.Acquire());
    EXPECT_TRUE(second.Acquire());
    EXPECT_EQ(first.LockPath(), "");
    EXPECT_EQ(first.ChannelPath(), "");
    EXPECT_FALSE(second.Notify(0, 0));
    uint32_t w = 0;
    uint32_t l = 0;
    EXPECT_FALSE(first.TakeNotification(w, l));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    // The count is 2: the "elsewhere" folder and the link to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.Path()),
                            std::filesystem::directory_iterator()),
              2)
        << "the link and its folder alone";
}

TEST(SingleInstance, NamesStayPlainFilesInTheRuntimeFolder)
{
    // Slashes become underscores, so "../a/b" gives ".._a_b.lock" and ".." gives ".._.sock", and
    // both stay directly in the runtime folder.
    platform::SingleInstance odd("../a/b", "..");
    EXPECT_EQ(odd.LockPath(), platform::RuntimeFolder() + ".._a_b.lock");
    EXPECT_EQ(odd.ChannelPath(), platform::RuntimeFolder() + ".._.sock");
}

TEST(SingleInstance, NotifyingWithNobodyListeningFails)
{
    platform::SingleInstance lonely("NobodyMutex", "NotifyNobody");
    EXPECT_FALSE(lonely.Notify(0, 0));
}

TEST(CloseRequest, AnInterruptAsksToCloseAndTheSessionsEndIsNoRequest)
{
    platform::WatchCloseSignals();
    EXPECT_FALSE(platform::TakeCloseRequest());
    EXPECT_FALSE(platform::TakeSessionEnd());
    // Two interrupts leave one pending request: the first take clears it and the second returns
    // false.
    std::raise(SIGINT);
    std::raise(SIGINT);
    EXPECT_FALSE(platform::TakeSessionEnd());
    EXPECT_TRUE(platform::TakeCloseRequest());
    EXPECT_FALSE(platform::TakeCloseRequest());
    // RequestClose sets the same request from code.
    platform::RequestClose();
    EXPECT_TRUE(platform::TakeCloseRequest());

    // A logout or a shutdown: the session ends, whatever the program would answer, and
    // stays ended for what would wait for the user.
    EXPECT_FALSE(platform::SessionEnded());
    // SIGTERM and SIGHUP end the session rather than asking to close. TakeSessionEnd clears its
    // flag once taken, while SessionEnded stays true.
    for (const int signal : {SIGTERM, SIGHUP})
    {
        std::raise(signal);
        EXPECT_FALSE(platform::TakeCloseRequest()) << signal;
        EXPECT_TRUE(platform::TakeSessionEnd()) << signal;
        EXPECT_FALSE(platform::TakeSessionEnd()) << signal;
        EXPECT_TRUE(platform::SessionEnded()) << signal;
    }
    // Once the signals are watched, SessionEndDescriptor is a non-negative descriptor.
    EXPECT_GE(platform::SessionEndDescriptor(), 0);
}

TEST(CommandLine, ArgumentsWithBlanksAreQuoted)
{
    // Arguments holding a blank, and the empty argument, are wrapped in double quotes; the rest
    // are joined unchanged with single spaces.
    EXPECT_EQ(platform::JoinCommandLine({"/opt/my game/run", "-play", "-demofile=a b.dmo", ""}),
              "\"/opt/my game/run\" -play \"-demofile=a b.dmo\" \"\"");
    const std::string own = platform::ProcessCommandLine();
    // ProcessCommandLine gives this test process's own command line, which contains the test
    // binary's name.
    EXPECT_NE(own.find("platform_tests"), std::string::npos) << own;
}

} // namespace
