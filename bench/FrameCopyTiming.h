// Times a piece of drawing beside a memcpy of one 1024 x 768 32-bit frame in the same
// iterations: the drawing is the iteration time, "memcpy_us" the copy and "x_memcpy" how
// many frame copies the drawing costs.
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench
{

// after() runs once per iteration outside the timing.
template <typename Work, typename After>
void TimeBesideFrameCopy(benchmark::State& state, Work work, After after)
{
    using Clock = std::chrono::steady_clock;
    const size_t bytes = size_t(1024) * 768 * 4;
    std::vector<uint8_t> from(bytes, 0x5A);
    std::vector<uint8_t> to(bytes);
    double workSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        work();
        const auto done = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        const double workTime = std::chrono::duration<double>(done - start).count();
        state.SetIterationTime(workTime);
        workSeconds += workTime;
        copySeconds += std::chrono::duration<double>(copied - done).count();
        after();
    }
    const double iterations = double(state.iterations());
    state.counters["memcpy_us"] = copySeconds * 1e6 / iterations;
    state.counters["x_memcpy"] = copySeconds > 0 ? workSeconds / copySeconds : 0;
}

} // namespace bench
