// Replacing a whole file so that it is never seen half written: the settings and the
// player profiles are saved this way.
#pragma once

#include <string>

namespace platform
{

// Writes bytes to a temporary file beside path (a real path, see ResolvePath), named
// path + ".dudi-tmp-" and six letters or digits, flushes it to the disk and renames it
// over path, so that a reader, or a crash or kill at any moment, finds either the old
// file or the new one, never a mixture. Creates the missing folders. The file is
// readable by the user alone. False when anything failed; the old file is then
// untouched, the temporary file removed, and errno tells why.
bool ReplaceFile(const std::string& path, const std::string& bytes);

// Removes the temporary files that replacements of path cut short by a kill left
// beside it. Only files of exactly their name go, never a player's own files such as
// "data.dat.backup", and only those untouched for a minute: a younger one may belong to
// a replacement still under way in another process.
void RemoveLeftoverTemporaries(const std::string& path);

} // namespace platform
