// Questions to and changes of the file system in terms of program paths: '\' or '/'
// separators, letter case ignored where a name is missing as written (ResolvePath).
// Results are the only report of failure.
#pragma once

#include <cstdint>
#include <string>

namespace Dudi
{

// True when anything is found for the path; the last component may be a pattern with
// '*' and '?' ("data\\*.xml"), which counts when it matches an entry.
bool FileExists(const std::string& path);

// Creates every folder along the path; folders that exist and failures are ignored.
void MkDir(const std::string& path);

// Deletes the folder and everything below it; true only when all of it went. Paths of
// fewer than two characters are refused. Symbolic links inside the tree are removed as
// links; their targets, and a folder reached through a link, are never touched.
bool Deltree(const std::string& path);

// The last write time of what the path (or pattern) finds, in seconds since
// 1970-01-01 00:00 UTC; 0 when nothing is found.
int64_t GetFileDate(const std::string& path);

} // namespace Dudi
