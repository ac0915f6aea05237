/*
 * Four threads record and free blocks in one tracker at the same time. Each keeps only its first
 * block, so the report must list one 1-byte leak per thread and 4 bytes in total.
 */
#include "core/AllocTracker.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

TEST(AllocTrackerThreads, RecordsFromManyThreadsAtOnce)
{
    testing_support::TempFolder folder;
    testing_support::ScopedWorkingFolder working(folder.Path());
    Dudi::AllocTracker tracker;
    constexpr int kThreads = 4;
    constexpr int kBlocks = 200;
    // Static so the worker lambdas can use it without capturing it.
    static char blocks[kThreads][kBlocks];

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&tracker, t]
            {
                for (int b = 0; b < kBlocks; ++b)
                    tracker.Record(&blocks[t][b], 1, "Worker.cpp", t);
                // Every thread frees all but its first block.
                for (int b = 1; b < kBlocks; ++b)
                    tracker.Forget(&blocks[t][b]);
            });
    for (std::thread& thread : threads)
        thread.join();

    tracker.DumpLeaks();
    const std::string report = folder.Read("mem_leaks.txt");
    for (int t = 0; t < kThreads; ++t)
        EXPECT_NE(report.find("Worker.cpp(" + std::to_string(t) + ") : Leak 1 byte\n"),
                  std::string::npos);
    // Four bytes round down to 0KB.
    EXPECT_NE(report.find("Total Unfreed: 4 bytes (0KB)\n"), std::string::npos);
}

} // namespace
