// The single running copy, close requests and the process command line.
#include "platform/files/Folders.h"
#include "platform/system/CloseRequest.h"
#include "platform/system/CommandLine.h"
#include "platform/system/SingleInstance.h"

#include <memory>

#include <csignal>
#include <gtest/gtest.h>

namespace
{

TEST(SingleInstance, OnlyOneHolderAndItHearsTheOthers)
{
    auto first = std::make_unique<platform::SingleInstance>("GameMutex", "NotifyGame");
    ASSERT_TRUE(first->Acquire());
    EXPECT_EQ(first->LockPath(), platform::RuntimeFolder() + "GameMutex.lock");
    uint32_t w = 1;
    uint32_t l = 1;
    EXPECT_FALSE(first->TakeNotification(w, l));

    platform::SingleInstance second("GameMutex", "NotifyGame");
    EXPECT_FALSE(second.Acquire());
    ASSERT_TRUE(second.Notify(0, 7));
    ASSERT_TRUE(second.Notify(5, 0));
    ASSERT_TRUE(first->TakeNotification(w, l));
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(l, 7u);
    ASSERT_TRUE(first->TakeNotification(w, l));
    EXPECT_EQ(w, 5u);
    EXPECT_FALSE(first->TakeNotification(w, l));

    // Once the holder ends, the next copy is the first.
    first.reset();
    EXPECT_TRUE(second.Acquire());
}

TEST(SingleInstance, NamesStayPlainFilesInTheRuntimeFolder)
{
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
    std::raise(SIGINT);
    std::raise(SIGINT);
    EXPECT_FALSE(platform::TakeSessionEnd());
    EXPECT_TRUE(platform::TakeCloseRequest());
    EXPECT_FALSE(platform::TakeCloseRequest());
    platform::RequestClose();
    EXPECT_TRUE(platform::TakeCloseRequest());

    // A logout or a shutdown: the session ends, whatever the program would answer, and
    // stays ended for what would wait for the user.
    EXPECT_FALSE(platform::SessionEnded());
    for (const int signal : {SIGTERM, SIGHUP})
    {
        std::raise(signal);
        EXPECT_FALSE(platform::TakeCloseRequest()) << signal;
        EXPECT_TRUE(platform::TakeSessionEnd()) << signal;
        EXPECT_FALSE(platform::TakeSessionEnd()) << signal;
        EXPECT_TRUE(platform::SessionEnded()) << signal;
    }
    EXPECT_GE(platform::SessionEndDescriptor(), 0);
}

TEST(CommandLine, ArgumentsWithBlanksAreQuoted)
{
    EXPECT_EQ(platform::JoinCommandLine({"/opt/my game/run", "-play", "-demofile=a b.dmo", ""}),
              "\"/opt/my game/run\" -play \"-demofile=a b.dmo\" \"\"");
    const std::string own = platform::ProcessCommandLine();
    EXPECT_NE(own.find("platform_tests"), std::string::npos) << own;
}

} // namespace
