// One result of a file search through the pak layer: what a Windows file search
// reports of a file, with times as FILETIME values (100 ns units since 1601 UTC).
#pragma once

#include <cstdint>
#include <string>

namespace Dudi
{

struct PakFindResult
{
    uint32_t mFileAttributes = 0; // platform::FileAttribute bits
    uint64_t mCreationTime = 0;
    uint64_t mLastAccessTime = 0;
    uint64_t mLastWriteTime = 0;
    uint32_t mFileSizeHigh = 0;
    uint32_t mFileSizeLow = 0;
    std::string mFileName; // the name alone, without its folder
};

} // namespace Dudi
