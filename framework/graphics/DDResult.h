// What a set-up of the display reports: success, or which step failed.
#pragma once

namespace Dudi
{

enum DDResult : int
{
    RESULT_OK = 0,
    RESULT_FAIL = 1,               // a clipper cannot be made
    RESULT_DD_CREATE_FAIL = 2,     // the display device cannot be made
    RESULT_SURFACE_FAIL = 3,       // a surface cannot be made or attached
    RESULT_EXCLUSIVE_FAIL = 4,     // the display cannot be had for full screen
    RESULT_DISPCHANGE_FAIL = 5,    // the display mode cannot be set
    RESULT_INVALID_COLORDEPTH = 6, // the display is neither 16 nor 32 bits per pixel
    // The display is set up, but its 3-D drawing is not; the result names have none for it.
    RESULT_3D_INIT_FAIL = 7,
};

} // namespace Dudi
