// What streamed music costs the audio callback: mixing 1024 frames of a track whose
// frames were decoded ahead on the feeder's side (the feeding is left out of the
// timing), beside decoding the same 1024 frames with Tremor, which the callback had
// to do itself while the decoder ran under the mixer's lock, and beside a copy of the
// frames' bytes.
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundStream.h"
#include "sound/OggStreamSource.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace
{

constexpr size_t kFrames = 1024;
const std::string kTrack = std::string(DUDI_SOUND_FIXTURES) + "/music.ogg";

void BM_MixDecodedAheadMusic(benchmark::State& state)
{
    auto mixer = std::make_shared<platform::Mixer>();
    std::unique_ptr<platform::SoundStream> stream =
        mixer->CreateStream(Dudi::OggStreamSource::Open(kTrack));
    if (!stream)
    {
        state.SkipWithError("the music fixture does not open");
        return;
    }
    stream->SetRepeat(true);
    stream->Play();
    mixer->FeedStreams();
    std::vector<int16_t> out(kFrames * 2);
    size_t mixes = 0;
    for (auto _ : state)
    {
        // The ring holds 32 callbacks; the feeder tops it up long before it runs dry.
        if (++mixes % 16 == 0)
        {
            state.PauseTiming();
            mixer->FeedStreams();
            state.ResumeTiming();
        }
        mixer->Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    if (mixer->Underruns() != 0)
        state.SkipWithError("the stream ran dry");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kFrames));
}
BENCHMARK(BM_MixDecodedAheadMusic);

// Baseline: decoding one callback's frames, as the audio thread once did.
void BM_DecodeMusicFrames(benchmark::State& state)
{
    std::unique_ptr<Dudi::OggStreamSource> source = Dudi::OggStreamSource::Open(kTrack);
    if (!source)
    {
        state.SkipWithError("the music fixture does not open");
        return;
    }
    std::vector<int16_t> frames(kFrames * source->Channels());
    for (auto _ : state)
    {
        if (source->Read(frames.data(), kFrames) < kFrames)
            source->Seek(0);
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kFrames));
}
BENCHMARK(BM_DecodeMusicFrames);

// Baseline: copying one callback's stereo frames.
void BM_MemcpyFrames(benchmark::State& state)
{
    std::vector<int16_t> from(kFrames * 2, 1), to(kFrames * 2);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(int16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kFrames));
}
BENCHMARK(BM_MemcpyFrames);

} // namespace

BENCHMARK_MAIN();
