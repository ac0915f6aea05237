// Entry of every test program: SDL's dummy drivers and XDG folders of its own, so that
// no test opens a window, plays a sound or touches the user's settings and saves.
#include "PrivateFolders.h"
#include "platform/system/Headless.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    platform::UseHeadlessDrivers();
    testing_support::UsePrivateFolders();
    // Tests that expect the program to end start threads first (loader, cursor, audio): a
    // child forked from them can inherit a lock held by one of them and wait forever, so
    // the child runs the test again from its start instead.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
