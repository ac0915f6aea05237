// The lines of "data.dat". A value may hold any UTF-16 units, but a line feed inside it
// would end its line, so it is written as a backslash and "n"; a backslash that could
// then be taken for the start of such an escape is doubled. Every other unit, tabs and
// carriage returns included, is stored as it is. Files from before the doubling read
// the same, as long as they hold no two backslashes in a row.
#pragma once

#include <string>

namespace Dudi
{

class WideTextFile;

// The next line that is not empty, escapes undone; empty at the end of the file.
std::wstring ReadProfileLine(WideTextFile& file);

// The value as its line holds it, without the line feed.
std::wstring EscapeProfileValue(const std::wstring& value);

} // namespace Dudi
