// How display failures read in error texts: the symbolic name of a display, 3-D or
// sound result, or its hexadecimal digits when it has none.
#pragma once

#include "platform/window/WinCodes.h"

#include <string>

namespace Dudi
{

// The result's name ("DDERR_SURFACELOST"); a result without one gives its digits in
// lower-case hexadecimal without prefix or padding ("80004003").
std::string GetDirectXErrorString(platform::HResult result);

} // namespace Dudi
