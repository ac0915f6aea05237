// Formatted lines for the debugger output, as the display set-up writes its geometry.
#pragma once

namespace Dudi
{

// Formats as WStrFormat does; text beyond Latin-1 comes out empty, as WStringToString
// gives it.
void OutputDebugPrintf(const wchar_t* format, ...);

} // namespace Dudi
