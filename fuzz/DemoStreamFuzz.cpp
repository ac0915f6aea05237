// Any bytes as a demo's command stream, read command by command as playback reads it.
// Every command read takes bits of the stream, and what is read can be written again
// into the same bits.
#include "app/DemoEvent.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Dudi::Buffer stream;
    stream.SetData(data, int(size));
    Dudi::DemoEvent event;
    int left = Dudi::DemoBitsLeft(stream);
    while (Dudi::ReadDemoHeader(stream, event) && Dudi::ReadDemoPayload(stream, event))
    {
        const int now = Dudi::DemoBitsLeft(stream);
        if (now >= left || now < 0)
            std::abort();
        Dudi::Buffer written;
        Dudi::WriteDemoEvent(written, event);
        written.SeekFront();
        Dudi::DemoEvent reread;
        if (!Dudi::ReadDemoHeader(written, reread) || !Dudi::ReadDemoPayload(written, reread) ||
            Dudi::DescribeDemoEvent(reread) != Dudi::DescribeDemoEvent(event) ||
            reread.delta != event.delta)
            std::abort();
        left = now;
    }
    return 0;
}
