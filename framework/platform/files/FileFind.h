// Listing the files of one folder by a wildcard pattern, the way file searches of
// Windows-minded code expect: '*' and '?' wildcards, no regard to letter case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{

struct FoundFile
{
    std::string name; // the entry's own name, without its folder
    uint64_t size;
    uint64_t writeTime; // last modification, in 100 ns units since 1 January 1601 UTC
    bool folder;
};

// Whether a name matches a pattern: '*' stands for any run of characters, '?' for any
// one, letters match regardless of case, and a pattern ending in ".*" also matches
// names without an extension. Every other character, '[' included, stands for itself.
bool MatchesWildcard(const std::string& pattern, const std::string& name);

// The entries of the pattern's folder whose names match its last component: '*' stands
// for any run of characters, '?' for any one, letters match regardless of case, and a
// pattern ending in ".*" also matches names without an extension. '\' and '/' both
// separate components; the folder is found as ResolvePath finds it. The result is
// sorted by name and leaves out "." and "..".
std::vector<FoundFile> FindFiles(const std::string& pattern);

// The last write time of a file that can be opened for reading, in FoundFile's units;
// false, with 0, when it cannot be opened. The path is found as ResolvePath finds it.
bool GetFileWriteTime(const std::string& path, uint64_t* writeTime);

} // namespace platform
