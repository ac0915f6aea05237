// Entry of every test program: SDL's dummy drivers and XDG folders of its own, so that
// no test opens a window, plays a sound or touches the user's settings and saves.
#include "PrivateFolders.h"
#include "platform/system/Headless.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace
{

// The suite runs each program once with its tests in a random order; a failure that comes
// from what an earlier test left behind is run again in the same order with this seed.
class ShuffleSeedPrinter : public testing::EmptyTestEventListener
{
    void OnTestIterationStart(const testing::UnitTest& unit, int) override
    {
        if (GTEST_FLAG_GET(shuffle))
            std::printf("Tests in the order of --gtest_random_seed=%d\n", unit.random_seed());
    }
};

} // namespace

int main(int argc, char** argv)
{
    platform::UseHeadlessDrivers();
    testing_support::UsePrivateFolders();
    // Tests that expect the program to end start threads first (loader, cursor, audio): a
    // child forked from them can inherit a lock held by one of them and wait forever, so
    // the child runs the test again from its start instead.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ShuffleSeedPrinter);
    return RUN_ALL_TESTS();
}
