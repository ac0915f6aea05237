// The memory the program's loaded images occupy, for tools that look for marks the
// compiler left in the program's own data.
#pragma once

#include <cstddef>
#include <vector>

namespace platform
{

struct MemoryRun
{
    const unsigned char* start;
    size_t size;
};

// The readable segments of every loaded image (the executable first, then its shared
// libraries), segments that follow each other without a gap joined into one run.
std::vector<MemoryRun> LoadedImageRuns();

} // namespace platform
