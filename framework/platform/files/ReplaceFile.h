// Replacing a whole file so that it is never seen half written: the settings and the
// player profiles are saved this way.
#pragma once

#include <string>

namespace platform
{

// Writes bytes to a temporary file beside path (a real path, see ResolvePath), flushes
// it to the disk and renames it over path, so that a reader, or a crash or kill at any
// moment, finds either the old file or the new one, never a mixture. Creates the
// missing folders. The file is readable by the user alone. False when anything failed;
// the old file is then untouched, the temporary file removed, and errno tells why.
bool ReplaceFile(const std::string& path, const std::string& bytes);

// Removes the temporary files that replacements of path cut short by a kill left
// beside it. Only those untouched for a minute go: a younger one may belong to a
// replacement still under way in another process.
void RemoveLeftoverTemporaries(const std::string& path);

} // namespace platform
