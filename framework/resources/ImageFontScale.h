// The factor by which an image font scales one of its layers: the font's point size
// times its scale, over the layer's point size (or the scale alone for a layer tied to
// no point size). Values are multiplied first, then divided, then truncated, so that a
// measured width is the width drawn.
#pragma once

#include "core/FixedMath.h"

#include <cstdint>

namespace Dudi
{

struct LayerScale
{
    double mNumerator = 1.0;
    double mDenominator = 1.0;

    bool IsOne() const { return mNumerator / mDenominator == 1.0; }
    int32_t operator()(int64_t value) const
    {
        return Fixed::TruncSaturated(double(value) * mNumerator / mDenominator);
    }
};

} // namespace Dudi
