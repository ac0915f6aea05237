/*
 * Turns a demo file into text lines: ListDemoCommands reads the stream through a Buffer header by
 * header, adding each header's delta to a running update count, and stops at the stream's end or
 * at the first payload it cannot read; DescribeDemoHeader formats the header's fields and one line
 * per marker.
 */
#include "DemoLister.h"

#include "app/DemoEvent.h"
#include "core/Buffer.h"
#include "core/StringFormat.h"

namespace Dudi
{

std::vector<std::string> ListDemoCommands(const DemoFile& demo)
{
    Buffer stream;
    stream.SetData(demo.stream.data(), int(demo.stream.size()));
    std::vector<std::string> lines;
    int update = 0;
    DemoEvent event;
    while (ReadDemoHeader(stream, event))
    {
        // Deltas accumulate, so a delta of 0 shares the update before it: deltas 3, 0 and 2 give
        // updates 3, 3 and 5.
        update += event.delta;
        if (!ReadDemoPayload(stream, event))
        {
            lines.push_back(StrFormat("%d unreadable command (%s %d)", update,
                                      event.isShort ? "short" : "long", event.id));
            break;
        }
        lines.push_back(StrFormat("%d ", update) + DescribeDemoEvent(event));
    }
    return lines;
}

std::vector<std::string> DescribeDemoHeader(const DemoFile& demo)
{
    std::vector<std::string> lines = {
        StrFormat("version %u, seed %u, program version '%s'", demo.version, demo.seed,
                  demo.versionText.c_str()),
        StrFormat("%d updates, %d stream bytes, %d markers", demo.totalUpdates,
                  int(demo.stream.size()), int(demo.markers.size())),
    };
    for (const DemoMarker& marker : demo.markers)
        lines.push_back(StrFormat("marker '%s' at update %d", marker.name.c_str(), marker.update));
    return lines;
}

} // namespace Dudi
