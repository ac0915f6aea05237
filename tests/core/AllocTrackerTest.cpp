/*
 * Checks the leak report the allocation tracker writes, both to mem_leaks.txt in the working
 * folder and to the debug output: live blocks in address order with their place and size, then a
 * total. The fixture moves into a temporary folder and gathers debug output into mDebug, so each
 * test can read both. Shutdown writes the report only after SetDumpAtExit, and later dumps write
 * nothing until Init.
 */
#include "core/AllocTracker.h"
#include "core/DebugPrintf.h"
#include "platform/system/DebugOutput.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using namespace Dudi;
using ::testing::EndsWith;
using ::testing::StartsWith;

class AllocTrackerTest : public ::testing::Test
{
protected:
    // mFolder is declared before mWorking, so the folder exists when the working folder is moved
    // into it.
    AllocTrackerTest() : mWorking(mFolder.Path())
    {
        platform::SetDebugSink([this](const std::string& text) { mDebug += text; });
    }
    // The sink captures this, so it is removed with the fixture.
    ~AllocTrackerTest() override { platform::SetDebugSink(nullptr); }

    std::string Report() const { return mFolder.Read("mem_leaks.txt"); }
    bool ReportWritten() const { return std::filesystem::exists(mFolder.Path() + "mem_leaks.txt"); }

    testing_support::TempFolder mFolder;
    testing_support::ScopedWorkingFolder mWorking;
    std::string mDebug;
    AllocTracker mTracker;
};

TEST_F(AllocTrackerTest, EmptyTableReportsNothingUnfreed)
{
    mTracker.DumpLeaks();
    const std::string report = Report();
    EXPECT_THAT(report, StartsWith("Memory Leak Report for "));
    EXPECT_THAT(report, EndsWith("\n\n-----------------------------------------------------------\n"
                                 "Total Unfreed: 0 bytes (0KB)\n\n"));
}

TEST_F(AllocTrackerTest, ListsLiveBlocksByAddressWithTheirPlaceAndSize)
{
    char blocks[3] = {};
    mTracker.Record(&blocks[1], 2046, "reef/Board.cpp", 20);
    mTracker.Record(&blocks[0], 1, "reef/Cell.cpp", 10);
    mTracker.Record(&blocks[2], 64, "reef/Freed.cpp", 30);
    mTracker.Forget(&blocks[2]);
    mTracker.DumpLeaks();

    const std::string lines = "reef/Cell.cpp(10) : Leak 1 byte\n"
                              "reef/Board.cpp(20) : Leak 2046 bytes\n"
                              "-----------------------------------------------------------\n"
                              "Total Unfreed: 2047 bytes (1KB)\n\n";
    // Sorted by address, so blocks[0] comes first though recorded second; the freed block is gone,
    // and 2047 bytes show as 1KB, whole kilobytes only.
    EXPECT_THAT(Report(), EndsWith(lines));
    EXPECT_THAT(mDebug, StartsWith("\nMemory Leak Report for "));
    EXPECT_THAT(mDebug, EndsWith(lines));
}

TEST_F(AllocTrackerTest, ShutdownDumpsOnlyWhenAskedAndThenStopsReporting)
{
    char block = 0;
    mTracker.Record(&block, 8, "reef/Leak.cpp", 7);
    mTracker.Shutdown();
    EXPECT_FALSE(ReportWritten());
    mTracker.DumpLeaks();
    // After Shutdown even an explicit dump writes nothing.
    EXPECT_FALSE(ReportWritten());

    mTracker.Init();
    mTracker.Record(&block, 8, "reef/Leak.cpp", 7);
    mTracker.SetDumpAtExit(true);
    mTracker.Shutdown();
    EXPECT_NE(Report().find("reef/Leak.cpp(7) : Leak 8 bytes\n"), std::string::npos);
}

TEST_F(AllocTrackerTest, DebugPrintfFormatsWideTextForTheDebugOutput)
{
    // %4lu pads 800 to four places, " 800".
    OutputDebugPrintf(L"Application requests %4lu x %4lu [%2d:%2d]\n", 800ul, 600ul, 4, 3);
    EXPECT_EQ(mDebug, "Application requests  800 x  600 [ 4: 3]\n");
}

} // namespace
