// Any bytes as a demo file: a file the reader takes is written again and must read back
// the same, and its command stream is read command by command as playback reads it.
#include "app/DemoEvent.h"
#include "app/DemoFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

bool SameDemo(const Dudi::DemoFile& a, const Dudi::DemoFile& b)
{
    if (a.markers.size() != b.markers.size())
        return false;
    for (size_t i = 0; i < a.markers.size(); ++i)
        if (a.markers[i].name != b.markers[i].name || a.markers[i].update != b.markers[i].update)
            return false;
    return a.seed == b.seed && a.versionText == b.versionText &&
           a.totalUpdates == b.totalUpdates && a.stream == b.stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Dudi::DemoFile demo;
    std::string error;
    if (!Dudi::ReadDemoFile(std::string(reinterpret_cast<const char*>(data), size), nullptr, demo,
                            error))
        return 0;
    Dudi::DemoFile again;
    if (!Dudi::ReadDemoFile(Dudi::WriteDemoFile(demo), nullptr, again, error) ||
        !SameDemo(demo, again))
        std::abort();
    Dudi::Buffer stream;
    stream.SetData(demo.stream.data(), int(demo.stream.size()));
    Dudi::DemoEvent event;
    while (Dudi::ReadDemoHeader(stream, event) && Dudi::ReadDemoPayload(stream, event))
        Dudi::DescribeDemoEvent(event);
    return 0;
}
