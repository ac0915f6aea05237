// Turns the mix down where the voices together would go past full scale, so that many
// sounds started at once come out loud but whole instead of clipped. A mix that fits is
// left untouched to the sample; after a peak the gain comes back to full within 50 ms.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform
{

class PeakLimiter
{
public:
    // Where a turned-down peak lands: half a decibel below full scale.
    static constexpr int64_t kCeiling = 30934;
    static constexpr uint32_t kReleaseFrames = 2205;

    // Writes 2 × frames samples (left, right, ...) of the sum into out.
    void Apply(const int64_t* sum, int16_t* out, size_t frames);

private:
    double mGain = 1.0;
};

} // namespace platform
