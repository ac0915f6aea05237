// Entry of every test program: SDL's dummy drivers and XDG folders of its own, so that
// no test opens a window, plays a sound or touches the user's settings and saves.
#include "PrivateFolders.h"
#include "platform/system/Headless.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    platform::UseHeadlessDrivers();
    testing_support::UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
