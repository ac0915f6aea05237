// Questions about the Windows version that the framework's choices hinge on (narrow
// window interfaces on the 9x family, measuring text on Vista and later). There is no
// Windows version to ask here: this system behaves like a modern Windows, neither of
// the 9x family nor older than Vista.
#pragma once

namespace Dudi
{

inline bool IsWin9x()
{
    return false;
}

inline bool IsVistaOrLater()
{
    return true;
}

} // namespace Dudi
