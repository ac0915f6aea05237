// What recording a demo costs: a minute of ordinary play (6,000 updates of 10 ms) is
// recorded through the application's recorder, and the bench prints the file's bytes
// for that minute and the time recording takes per update. The baseline copies the same
// input as window messages with memcpy, the least any queue of that input costs.
//
// The minute of play: the pointer moves in small steps on every other update for half
// of the time, jumps across the screen every 5 seconds, a click (down and up) every 2
// seconds, a key (down, character, up) every 10 seconds.
#include "app/DemoCommand.h"
#include "app/DemoEvent.h"
#include "app/DudiAppBase.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace
{

using Dudi::DemoCommand;
using Dudi::DemoEvent;

constexpr int kUpdatesPerMinute = 6000;

// The input of one minute, in the order the recorder sees it, with its update.
struct TimedEvent
{
    int update;
    DemoEvent event;
};

std::vector<TimedEvent> OrdinaryMinute()
{
    std::vector<TimedEvent> input;
    uint32_t seed = 12345;
    const auto next = [&seed](int range)
    {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 16) % uint32_t(range));
    };
    int x = 320;
    int y = 240;
    for (int update = 1; update <= kUpdatesPerMinute; ++update)
    {
        if (update % 500 == 0)
        {
            x = next(640);
            y = next(480);
            DemoEvent jump = DemoEvent::Long(DemoCommand::MouseMove);
            jump.x = x;
            jump.y = y;
            input.push_back({update, jump});
        }
        else if ((update / 300) % 2 == 0 && update % 2 == 0)
        {
            DemoEvent move;
            move.isShort = true;
            move.id = DemoCommand::RelativeMouseMove;
            move.x = next(17) - 8;
            move.y = next(17) - 8;
            input.push_back({update, move});
        }
        if (update % 200 == 0)
        {
            for (const bool down : {true, false})
            {
                DemoEvent click;
                click.isShort = true;
                click.id = DemoCommand::MouseButton;
                click.flag = down;
                click.button = 1;
                input.push_back({update + (down ? 0 : 8), click});
            }
        }
        if (update % 1000 == 0)
        {
            input.push_back({update, DemoEvent::Key(DemoCommand::KeyDown, 'A')});
            input.push_back({update, DemoEvent::Character(L'a')});
            input.push_back({update + 6, DemoEvent::Key(DemoCommand::KeyUp, 'A')});
        }
    }
    // Releases come a few updates after their presses.
    std::stable_sort(input.begin(), input.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.update < b.update; });
    return input;
}

void BM_RecordOrdinaryMinute(benchmark::State& state)
{
    const std::vector<TimedEvent> input = OrdinaryMinute();
    int bytes = 0;
    Dudi::DudiAppBase app;
    app.mRecordingDemo = true;
    for (auto _ : state)
    {
        app.mDemoBuffer.Clear();
        app.mDemoNextUpdate = 0;
        for (const TimedEvent& timed : input)
        {
            app.mUpdateCount = timed.update;
            app.DemoWriteHeader(timed.event.isShort, timed.event.id);
            Dudi::WriteDemoPayload(app.mDemoBuffer, timed.event);
        }
        bytes = app.mDemoBuffer.GetDataLen();
        benchmark::DoNotOptimize(bytes);
    }
    // Nothing is saved: the application writes its demo when it goes.
    app.mRecordingDemo = false;
    state.counters["events"] = double(input.size());
    state.counters["bytes_per_minute"] = bytes;
    state.counters["per_update"] = benchmark::Counter(
        double(kUpdatesPerMinute),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordOrdinaryMinute)->Unit(benchmark::kMicrosecond);

// A window message as the deferred queue holds it.
struct Message
{
    void* window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

void BM_Baseline_MemcpyOrdinaryMinute(benchmark::State& state)
{
    const size_t events = OrdinaryMinute().size();
    std::vector<Message> from(events, Message{nullptr, 0x200, 0, 0});
    std::vector<Message> to(events);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), events * sizeof(Message));
        benchmark::ClobberMemory();
    }
    state.counters["events"] = double(events);
    state.counters["per_update"] = benchmark::Counter(
        double(kUpdatesPerMinute),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Baseline_MemcpyOrdinaryMinute)->Unit(benchmark::kMicrosecond);

} // namespace
