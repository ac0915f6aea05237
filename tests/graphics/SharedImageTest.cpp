/*
 * Tests the reference-counted handle to a shared image entry. Copying and assigning a handle
 * change the entry's count, and releasing the last handle asks the host for a purge. An unshared
 * image attached to a handle is what GetDDImage returns, and only the handle that owns it deletes
 * it. The fixture installs a fake host as the global image host for each test and clears it
 * afterwards, so purge requests can be counted per test.
 */
#include "graphics/SharedImage.h"

#include "ImageTestSupport.h"

#include "graphics/DDImage.h"

#include <gtest/gtest.h>

namespace
{

using Dudi::DDImage;
using Dudi::SharedImage;
using Dudi::SharedImageRef;

// The handles report a purge to the application of the process: the fake host here.
class SharedImageTest : public testing::Test
{
protected:
    // Set in the constructor rather than SetUp, so the host is in place before any handle in the
    // test body can release.
    SharedImageTest() { Dudi::gImageHost = &host; }
    // Cleared so no later test sees a pointer to this fixture's host once it is destroyed.
    ~SharedImageTest() override { Dudi::gImageHost = nullptr; }

    imagetest::FakeImageHost host;
};

TEST_F(SharedImageTest, CopiesCountAndTheLastReleaseAsksForAPurge)
{
    SharedImage entry;
    {
        SharedImageRef first(&entry);
        EXPECT_EQ(entry.mRefCount, 1);
        {
            SharedImageRef copy(first);
            EXPECT_EQ(entry.mRefCount, 2);
            SharedImageRef assigned;
            assigned = copy;
            EXPECT_EQ(entry.mRefCount, 3);
            // Self-assignment must neither release nor add a reference; releasing first would drop
            // the count to 2 and could purge an entry still in use.
            assigned = assigned; // itself: nothing changes
            EXPECT_EQ(entry.mRefCount, 3);
        }
        EXPECT_EQ(entry.mRefCount, 1);
        EXPECT_EQ(host.mPurgeRequests, 0);
    }
    EXPECT_EQ(entry.mRefCount, 0);
    EXPECT_EQ(host.mPurgeRequests, 1);
}

TEST_F(SharedImageTest, AssigningAnotherEntryLetsTheFirstGo)
{
    SharedImage a;
    SharedImage b;
    SharedImageRef holdsA(&a);
    SharedImageRef holdsB(&b);
    // The entry a held falls to 0 references, which is the one purge counted here; b gains the
    // copy and reaches 2.
    holdsA = holdsB;
    EXPECT_EQ(a.mRefCount, 0);
    EXPECT_EQ(b.mRefCount, 2);
    EXPECT_EQ(host.mPurgeRequests, 1);
    // Assigning a raw entry pointer moves the handle back: a is held again and b loses one
    // reference.
    holdsA = &a;
    EXPECT_EQ(a.mRefCount, 1);
    EXPECT_EQ(b.mRefCount, 1);
}

TEST_F(SharedImageTest, AnEmptyHandleHasNoImageAndItsReleaseChangesNothing)
{
    SharedImageRef empty;
    EXPECT_EQ(empty.GetImage(), nullptr);
    EXPECT_EQ(empty.GetDDImage(), nullptr);
    empty.Release();
    EXPECT_EQ(host.mPurgeRequests, 0);
}

TEST_F(SharedImageTest, AnUnsharedImageIsShownFirstAndOwnedOnlyByItsHandle)
{
    SharedImage entry;
    auto* shared = new DDImage(static_cast<Dudi::DDInterface*>(nullptr));
    entry.mImage = shared;
    SharedImageRef handle(&entry);
    EXPECT_EQ(handle.GetImage(), shared);

    auto* unshared = new DDImage(static_cast<Dudi::DDInterface*>(nullptr));
    handle.mUnsharedImage = unshared;
    handle.mOwnsUnshared = true;
    EXPECT_EQ(handle.GetDDImage(), unshared);
    EXPECT_EQ(handle.GetSharedDDImage(), shared);
    {
        // The copy shows the same image without owning it; an assignment drops it.
        SharedImageRef copy(handle);
        EXPECT_EQ(copy.GetDDImage(), unshared);
        EXPECT_FALSE(copy.mOwnsUnshared);
        SharedImageRef assigned;
        assigned = handle;
        // Assignment copies only the shared entry, so GetDDImage falls back to the shared image.
        EXPECT_EQ(assigned.GetDDImage(), shared);
    }
    handle.Release(); // deletes the unshared image (the sanitizers see a leak otherwise)
    EXPECT_EQ(handle.mUnsharedImage, nullptr);
    EXPECT_EQ(entry.mRefCount, 0);
    // The handle's release left the shared image in place, so the test deletes it itself.
    delete shared;
}

} // namespace
