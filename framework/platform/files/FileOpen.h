// Every plain-file open of the program goes through here. Paths written for Windows
// use backslashes and do not care about letter case; on this file system both matter,
// so a path is mapped to slashes and, when it does not exist as written, each
// component is looked up without regard to case.
#pragma once

#include <cstdio>
#include <string>

namespace platform
{

// The path with '\' turned into '/', each component resolved case-insensitively when
// the exact name is missing. Components that cannot be found are kept as written, so
// the result also names a file that is yet to be created in an existing folder.
std::string ResolvePath(const std::string& path);

// fopen on the resolved path. The mode is the stdio mode ("rb", "wb", ...).
FILE* OpenFile(const std::string& path, const char* mode);

// The whole file's bytes (the path resolved as above); false when it cannot be opened or
// read, as a folder cannot.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// A read-only stream over bytes in memory, which must stay in place until the stream is
// closed with fclose.
FILE* OpenMemoryFile(const void* data, size_t size);

} // namespace platform
