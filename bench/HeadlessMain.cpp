// The entry of the benchmarks that open a display or the sound device: they run on SDL's
// headless drivers unless DUDI_BENCH_DISPLAY asks for the desktop the program runs on.
#include "platform/system/Headless.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("DUDI_BENCH_DISPLAY"))
        platform::UseHeadlessDrivers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
