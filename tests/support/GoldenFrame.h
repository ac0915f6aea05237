// Whole frames from the software renderer against golden frames kept in the source tree
// at a quarter of their size. DUDI_UPDATE_GOLDEN=1 writes the golden frames anew instead
// of comparing; every run leaves the full frame for review.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support
{

// The frame's pixels (ARGB; alpha is ignored) against the golden PNG; the full frame is
// written to reviewPath. A few pixels of the small frame may differ by more than a
// little: the data set is drawn by the build's cairo and libpng.
void ExpectGoldenFrame(const uint32_t* bits, int width, int height, const std::string& goldenPath,
                       const std::string& reviewPath);

} // namespace testing_support
