// The watch over an open message box meets the thread that gives the box: it hears that
// the box was answered, possibly while it is busy asking a box to close.
#include "platform/system/CloseRequest.h"
#include "platform/system/MessageBoxCloser.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{

TEST(MessageBoxCloser, EndsWithTheAnswerWhetherTheSessionEndedOrNot)
{
    // No desktop to find the box on: once the session ends, the watch asks in vain until
    // the box is answered.
    unsetenv("DISPLAY");
    platform::WatchCloseSignals();
    {
        platform::MessageBoxCloser quiet("Box of the test", nullptr);
        EXPECT_FALSE(quiet.Finish());
    }
    platform::MessageBoxCloser watching("Box of the test", nullptr);
    std::raise(SIGTERM);
    platform::MessageBoxCloser late("Box of the test", nullptr);
    EXPECT_FALSE(watching.Finish());
    EXPECT_FALSE(late.Finish());
    EXPECT_FALSE(late.Finish());
}

} // namespace
