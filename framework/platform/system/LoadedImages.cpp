/*
 * Walks every loaded image with dl_iterate_phdr and keeps each image's readable, non-empty
 * loadable segments at their addresses in memory, sorted by start. It then joins the segments of
 * one image that meet end to start into a single run. Segments of different images stay apart even
 * when they touch.
 */
#include "platform/system/LoadedImages.h"

#include <algorithm>
#include <link.h>

namespace platform
{
namespace
{

struct ImageSegments
{
    std::vector<std::vector<MemoryRun>> images;
};

int CollectSegments(dl_phdr_info* info, size_t, void* data)
{
    auto* collected = static_cast<ImageSegments*>(data);
    std::vector<MemoryRun> segments;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || !(header.p_flags & PF_R) || header.p_memsz == 0)
            continue;
        const auto* start =
            reinterpret_cast<const unsigned char*>(info->dlpi_addr + header.p_vaddr);
        segments.push_back({start, size_t(header.p_memsz)});
    }
    std::sort(segments.begin(), segments.end(),
              [](const MemoryRun& a, const MemoryRun& b) { return a.start < b.start; });
    collected->images.push_back(std::move(segments));
    // Returning 0 lets dl_iterate_phdr go on to the next image.
    return 0;
}

} // namespace

std::vector<MemoryRun> LoadedImageRuns()
{
    ImageSegments collected;
    dl_iterate_phdr(CollectSegments, &collected);
    std::vector<MemoryRun> runs;
    for (const std::vector<MemoryRun>& segments : collected.images)
    {
        const size_t firstOfImage = runs.size();
        for (const MemoryRun& segment : segments)
        {
            // A segment at 0x1000 of size 0x500 followed by one at 0x1500 of size 0x300 becomes
            // one run at 0x1000 of size 0x800. The firstOfImage check stops a run from reaching
            // into another image.
            if (runs.size() > firstOfImage && runs.back().start + runs.back().size == segment.start)
                runs.back().size += segment.size;
            else
                runs.push_back(segment);
        }
    }
    return runs;
}

} // namespace platform
