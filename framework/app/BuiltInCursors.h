// The pictures of the application's built-in cursors.
#pragma once

#include "platform/window/Cursors.h"

namespace Dudi
{

// A pointing hand, its hot spot at the fingertip (11, 4).
platform::CursorPicture HandCursorPicture();
// An open hand, its hot spot in the palm (15, 10).
platform::CursorPicture DragCursorPicture();

} // namespace Dudi
