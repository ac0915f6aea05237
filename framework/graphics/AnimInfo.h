// How an image made of cels plays as an animation: its kind, the frame delays and the
// cel shown by each frame. The resource manager fills it from manifest attributes and
// completes it with Compute; the delays keep the manifest's units.
#pragma once

#include <cstdint>
#include <vector>

namespace Dudi
{

enum AnimType : int32_t
{
    ANIM_NONE = 0,
    ANIM_ONCE = 1,
    ANIM_PINGPONG = 2,
    ANIM_LOOP = 3,
};

class AnimInfo
{
public:
    // Grows the delay table to reach the frame (new entries 0) and stores the delay.
    // A negative frame names no frame and is ignored.
    void SetPerFrameDelay(int32_t frame, int32_t delay);
    // Completes the description once the manifest's attributes are in.
    void Compute(int32_t numCels, int32_t beginFrameTime, int32_t endFrameTime);

    int32_t mAnimType = ANIM_NONE;
    int32_t mFrameDelay = 1;
    int32_t mNumCels = 1;
    std::vector<int32_t> mPerFrameDelay;
    std::vector<int32_t> mFrameMap;
    int32_t mTotalAnimTime = 0;
};

} // namespace Dudi
