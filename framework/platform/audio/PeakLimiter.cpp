#include "PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform
{

namespace
{
bool Fits(int64_t sample)
{
    return sample >= -32768 && sample <= 32767;
}
} // namespace

void PeakLimiter::Apply(const int64_t* sum, int16_t* out, size_t frames)
{
    for (size_t frame = 0; frame < frames; ++frame)
    {
        const int64_t left = sum[2 * frame];
        const int64_t right = sum[2 * frame + 1];
        const int64_t peak = std::max(std::llabs(left), std::llabs(right));
        // Once turned down, the mix stays under the ceiling until the gain is back at
        // full. Both sides take the same gain, so that the stereo picture stays put.
        const bool overflows = !Fits(left) || !Fits(right);
        if ((overflows || mGain < 1.0) && double(peak) * mGain > double(kCeiling))
            mGain = double(kCeiling) / double(peak);
        out[2 * frame] = int16_t(mGain == 1.0 ? left : std::llround(double(left) * mGain));
        out[2 * frame + 1] = int16_t(mGain == 1.0 ? right : std::llround(double(right) * mGain));
        mGain = std::min(1.0, mGain + 1.0 / kReleaseFrames);
    }
}

} // namespace platform
