// File-system queries and removals beyond opening files: finding an entry by a
// Windows-style wildcard name, listing a folder and removing entries. Paths here are
// real paths (see ResolvePath); symbolic links are never followed into when listing or
// removing, so a walk over a tree cannot leave it through a link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform
{

struct FileInfo
{
    std::string name;
    bool isFolder = false;
    // Last write time in whole seconds since 1970-01-01 00:00 UTC, truncated toward zero.
    int64_t lastWriteSeconds = 0;
};

// The entry of folder (empty: the working folder) whose name matches pattern the way
// Windows matches names: '*' and '?' are the only wildcards, letter case is ignored and
// a final ".*" also matches a name without an extension. Of several matches the one
// with the lowest name is taken. A link is reported as what it points to (a dangling
// one as itself). "." and ".." are matched only when named exactly.
std::optional<FileInfo> FindFile(const std::string& folder, const std::string& pattern);

// The entries of folder without "." and "..". A link, also one to a folder, is reported
// as not a folder, with its own time. When folder itself is a link it is not opened:
// the result is false, as for a folder that does not exist.
bool ListFolder(const std::string& folder, std::vector<FileInfo>* entries);

// Removes a file or a link (never its target); false when it cannot be removed.
bool RemoveFile(const std::string& path);

// Removes an empty folder; a link to a folder is refused.
bool RemoveFolder(const std::string& path);

} // namespace platform
