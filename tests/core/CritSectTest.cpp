/*
 * Checks CritSect and its scoped lock: the holding thread may enter again without blocking while
 * another thread waits. Two threads incrementing one counter under the lock lose no increments.
 */
#include "core/CritSectLock.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace
{

using Dudi::CritSect;
using Dudi::CritSectLock;

TEST(CritSect, TheHolderMayEnterAgainWhileOthersWait)
{
    CritSect section;
    std::atomic<bool> otherEntered{false};
    std::promise<void> otherStarted;
    std::thread other;
    {
        CritSectLock outer(section);
        {
            // Entering again from the holding thread must not block.
            CritSectLock inner(section);
        }
        other = std::thread(
            [&]
            {
                otherStarted.set_value();
                CritSectLock lock(section);
                otherEntered = true;
            });
        // The promise shows the other thread has started; the sleep gives it time to reach the
        // lock, so the check means it stayed blocked for those 50 ms.
        otherStarted.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Still held by the outer lock after the inner one left.
        EXPECT_FALSE(otherEntered);
    }
    // The outer lock's scope has ended, so the other thread can enter and finish.
    other.join();
    EXPECT_TRUE(otherEntered);
}

TEST(CritSect, SerialisesThreads)
{
    CritSect section;
    long counter = 0;
    auto work = [&]
    {
        for (int i = 0; i < 5000; ++i)
        {
            CritSectLock lock(section);
            const long seen = counter;
            // Yielding between the read and the write would let unlocked threads interleave and
            // lose updates; 2 × 5000 must give 10000.
            std::this_thread::yield();
            counter = seen + 1;
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 10000);
}

} // namespace
