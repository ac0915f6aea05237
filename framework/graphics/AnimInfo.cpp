/*
 * Fills in the derived parts of an animation's description. SetPerFrameDelay records sparse
 * per-frame delays, and Compute then fixes the cel count, builds a ping-pong frame map, fills the
 * unset delays and sums the total time. Compute reads what the manifest attributes stored, so it
 * belongs after them.
 */
#include "graphics/AnimInfo.h"

#include <cstddef>
#include <numeric>

namespace Dudi
{

void AnimInfo::SetPerFrameDelay(int32_t frame, int32_t delay)
{
    if (frame < 0)
        return;
    // New slots are 0, and Compute later replaces every delay below 1 with mFrameDelay.
    if (mPerFrameDelay.size() < size_t(frame) + 1)
        mPerFrameDelay.resize(size_t(frame) + 1, 0);
    mPerFrameDelay[size_t(frame)] = delay;
}

void AnimInfo::Compute(int32_t numCels, int32_t beginFrameTime, int32_t endFrameTime)
{
    // At least one cel is assumed, so a zero or negative count still yields one frame.
    mNumCels = numCels > 0 ? numCels : 1;
    if (mFrameDelay <= 0)
        mFrameDelay = 1;

    // A ping-pong cycle runs up and back down without repeating the end cels.
    if (mAnimType == ANIM_PINGPONG && mNumCels > 1)
    {
        // For example, 4 cels give the map 0,1,2,3,2,1, which is six frames with the end cels
        // shown once per cycle.
        mFrameMap.clear();
        for (int32_t cel = 0; cel < mNumCels; ++cel)
            mFrameMap.push_back(cel);
        for (int32_t cel = mNumCels - 2; cel >= 1; --cel)
            mFrameMap.push_back(cel);
    }
    // With a map present, either from the manifest or built above, frames are counted by map
    // entries rather than by cels.
    if (!mFrameMap.empty())
        mNumCels = int32_t(mFrameMap.size());

    if (beginFrameTime > 0)
        SetPerFrameDelay(0, beginFrameTime);
    if (endFrameTime > 0)
        SetPerFrameDelay(mNumCels - 1, endFrameTime);

    if (mPerFrameDelay.empty())
    {
        mTotalAnimTime = mNumCels * mFrameDelay;
        return;
    }
    // The table is cut or padded to one entry per frame. For example, {50} with 3 frames and
    // mFrameDelay 10 becomes {50,10,10}, for a total of 70.
    mPerFrameDelay.resize(size_t(mNumCels), 0);
    for (int32_t& delay : mPerFrameDelay)
        if (delay < 1)
            delay = mFrameDelay;
    mTotalAnimTime = std::accumulate(mPerFrameDelay.begin(), mPerFrameDelay.end(), 0);
}

} // namespace Dudi
