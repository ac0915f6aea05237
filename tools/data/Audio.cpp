/*
 * Builds short mono voices one sample at a time at kSoundRate into Samples buffers, mixes them at
 * sample offsets, sets their level, and encodes interleaved buffers as Ogg Vorbis. Each voice
 * shapes sines or seeded noise with Envelope, and Marimba, Kalimba, Pluck, Bell and Thud end with
 * FadeTail so their last sample is zero. Level is set on a finished mix by NormalisePeak or
 * NormaliseLoudness. WriteOggVorbis then sends the three header packets, feeds audio in chunks of
 * 4096 frames, signals the end with a zero-length write and flushes the last page.
 */
#include "Audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace datagen
{

namespace
{

size_t Length(double seconds)
{
    // Truncates toward zero; with kSoundRate at 44100, for example, 0.01 s gives 441 samples.
    return size_t(seconds * kSoundRate);
}

// A short linear attack against clicks, then the given exponential decay.
double Envelope(size_t i, double attackSeconds, double decayPerSecond)
{
    // The attack climbs linearly from 0 to 1 over attackSeconds and then holds at 1. The decay
    // applies from sample 0, so it also runs during the attack. With a decay of 6 per second, the
    // level at 0.5 s is exp(-3), about 0.05.
    const double t = double(i) / kSoundRate;
    const double attack = std::min(1.0, t / attackSeconds);
    return attack * std::exp(-decayPerSecond * t);
}

// Fades the last milliseconds to silence so a voice never ends on a step.
void FadeTail(Samples& samples, double seconds = 0.01)
{
    // n is capped at the buffer size, so a short buffer fades over its whole length and an empty
    // one is left alone. The last sample (i = 0) becomes zero, and the gain climbs linearly back
    // over n samples.
    const size_t n = std::min(samples.size(), Length(seconds));
    for (size_t i = 0; i < n; ++i)
        samples[samples.size() - 1 - i] *= float(double(i) / double(n));
}

} // namespace

void MixInto(Samples& out, const Samples& voice, size_t offset, float gain, bool wrap)
{
    for (size_t i = 0; i < voice.size(); ++i)
    {
        size_t at = offset + i;
        // Samples past the end stop the loop unless wrap is on, because later samples land further
        // out still. The out.empty() test keeps the modulo from dividing by zero. For example,
        // with out at 100 samples, offset 95 and a 10-sample voice, wrap puts voice samples 5 to 9
        // at 0 to 4.
        if (at >= out.size())
        {
            if (!wrap || out.empty())
                break;
            at %= out.size();
        }
        out[at] += voice[i] * gain;
    }
}

double NoteFrequency(int note)
{
    // Note 69 maps to 440 Hz, and each semitone multiplies by 2^(1/12): note 81 gives 880 Hz and
    // note 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

Samples Marimba(double frequency, double seconds)
{
    Samples out(Length(seconds));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / kSoundRate;
        const double w = 2 * M_PI * frequency * t;
        // The struck bar: a strong fundamental, its fourth harmonic dying fast.
        const double body = std::sin(w) * Envelope(i, 0.002, 6.0);
        // The fourth harmonic decays at 40 per second and the tenth at 120, so after 50 ms they
        // are down to about 0.14 and 0.0025 of their start, and mostly the fundamental remains.
        const double strike = 0.35 * std::sin(4 * w) * Envelope(i, 0.001, 40.0);
        const double knock = 0.15 * std::sin(10 * w) * Envelope(i, 0.0005, 120.0);
        out[i] = float(body + strike + knock);
    }
    FadeTail(out);
    return out;
}

Samples Kalimba(double frequency, double seconds)
{
    Samples out(Length(seconds));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / kSoundRate;
        const double w = 2 * M_PI * frequency * t;
        // The tine's phase is modulated by its own sine at depth 0.3. That depth decays at 20 per
        // second, so the note starts bright and settles toward a plain sine. The ping at 5.4 times
        // the frequency is not a harmonic.
        const double tine =
            std::sin(w + 0.3 * std::sin(w) * Envelope(i, 0.001, 20)) * Envelope(i, 0.002, 4.5);
        const double ping = 0.25 * std::sin(5.4 * w) * Envelope(i, 0.001, 30.0);
        out[i] = float(tine + ping);
    }
    FadeTail(out);
    return out;
}

Samples Pluck(double frequency, double seconds, uint32_t seed)
{
    // A plucked string: a delay line of seeded noise, averaged as it goes round.
    Samples out(Length(seconds));
    // The line length sets the pitch and is truncated to whole samples, with a minimum of 2. At
    // 44100 samples per second, 440 Hz gives a line of 100, which sounds at 441 Hz.
    const size_t period = std::max<size_t>(2, size_t(kSoundRate / frequency));
    std::vector<double> line(period);
    Random random(seed);
    for (double& v : line)
        v = random.Uniform(-1, 1);
    size_t at = 0;
    double previous = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double value = line[at];
        // Each value goes back into the line as 0.498 times its sum with the previous value. This
        // averaging is a low-pass filter that also loses a little on every trip round the line, so
        // high partials die first and the note decays.
        line[at] = 0.498 * (value + previous) + 0.0;
        previous = value;
        at = (at + 1) % period;
        // The line starts as full-scale noise, so the output is ramped in over 2 ms.
        out[i] = float(value * std::min(1.0, double(i) / (0.002 * kSoundRate)));
    }
    FadeTail(out);
    return out;
}

Samples Bell(double frequency, double seconds)
{
    // Each row is a frequency ratio, an amplitude and a decay per second. Higher partials fade
    // faster. The amplitudes sum to 1.87, and scaling by 0.6 bounds the peak at about 1.12.
    const double partials[][3] = {
        {1.0, 1.0, 2.5}, {2.76, 0.5, 5.0}, {5.4, 0.25, 9.0}, {8.93, 0.12, 14.0}};
    Samples out(Length(seconds));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / kSoundRate;
        double v = 0;
        for (const auto& p : partials)
            v += p[1] * std::sin(2 * M_PI * frequency * p[0] * t) * Envelope(i, 0.001, p[2]);
        out[i] = float(v * 0.6);
    }
    FadeTail(out);
    return out;
}

Samples Blip(double startFrequency, double endFrequency, double seconds)
{
    Samples out(Length(seconds));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        // Here t runs from 0 to 1 over the buffer rather than in seconds. The pitch glides
        // exponentially, so 400 to 1600 Hz passes 800 Hz at the midpoint. Accumulating the phase
        // keeps the wave continuous while the frequency changes. The amplitude rises over the
        // first 1/40 of the length and then falls as (1 - t)^2 to zero.
        const double t = double(i) / double(out.size());
        const double f = startFrequency * std::pow(endFrequency / startFrequency, t);
        phase += 2 * M_PI * f / kSoundRate;
        out[i] = float(std::sin(phase) * std::min(1.0, t * 40) * std::pow(1 - t, 2.0));
    }
    return out;
}

Samples Swish(double fromCutoff, double toCutoff, double seconds, uint32_t seed)
{
    Samples out(Length(seconds));
    Random random(seed);
    double low = 0, band = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / double(out.size());
        // The cutoff moves linearly across the buffer. The filter uses a damping of 0.7, and
        // sin(pi t) windows the output so it starts and ends at zero.
        const double cutoff = fromCutoff + (toCutoff - fromCutoff) * t;
        // A state-variable filter over white noise: the band-pass output.
        const double f = 2 * std::sin(M_PI * cutoff / kSoundRate);
        const double input = random.Uniform(-1, 1);
        low += f * band;
        const double high = input - low - 0.7 * band;
        band += f * high;
        out[i] = float(band * std::sin(M_PI * t));
    }
    return out;
}

Samples Thud(double frequency, double seconds)
{
    Samples out(Length(seconds));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / kSoundRate;
        // The pitch starts at 2.5 times the frequency and falls toward it: 60 Hz starts at 150 Hz
        // and is near 64.5 Hz by 0.1 s.
        const double f = frequency * (1 + 1.5 * std::exp(-t * 30));
        phase += 2 * M_PI * f / kSoundRate;
        out[i] = float(std::sin(phase) * Envelope(i, 0.002, 7.0));
    }
    FadeTail(out);
    return out;
}

Samples Shaker(double seconds, uint32_t seed)
{
    // A narrow, bright noise band, cut short by a 35-per-second decay and doubled in level.
    Samples out = Swish(5000, 7000, seconds, seed);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] *= float(Envelope(i, 0.004, 35.0) * 2.0);
    return out;
}

Samples Pad(const std::vector<double>& frequencies, double seconds)
{
    Samples out(Length(seconds));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = double(i) / kSoundRate;
        // swell rises from 0 to 1 and back to 0 over the length; squaring it softens both ends.
        // The 2.003 partial sits just off the octave, so it beats slowly. Dividing by the number
        // of frequencies keeps the level steady as the chord grows.
        const double swell = std::sin(M_PI * t / seconds);
        double v = 0;
        for (double f : frequencies)
            v += std::sin(2 * M_PI * f * t) + 0.3 * std::sin(2 * M_PI * f * 2.003 * t);
        out[i] = float(v * swell * swell / double(frequencies.size()));
    }
    return out;
}

double PeakDbfs(const Samples& samples)
{
    float peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    // A silent buffer reports -200 instead of the log of zero; a peak of 0.5 gives about -6.02.
    return peak > 0 ? 20 * std::log10(peak) : -200;
}

void NormalisePeak(Samples& samples, double dbfs)
{
    float peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    if (peak <= 0)
        return;
    // For example, a target of -1 dBFS (0.891) with a peak of 0.5 gives a gain of about 1.78.
    // Silent buffers were left unchanged above.
    const float gain = float(std::pow(10.0, dbfs / 20) / peak);
    for (float& v : samples)
        v *= gain;
}

void NormaliseLoudness(Samples& samples, double rmsDbfs, double limitDbfs)
{
    double sum = 0;
    for (float v : samples)
        sum += double(v) * v;
    // The max with 1 keeps an empty buffer from dividing by zero.
    const double rms = std::sqrt(sum / std::max<size_t>(1, samples.size()));
    if (rms <= 0)
        return;
    // gain brings the RMS to the target before limiting, and tanh then squeezes large samples.
    // With the limit at 0.891, a scaled 0.5 becomes about 0.45, so the final RMS ends a little
    // under the target wherever peaks were compressed.
    const double gain = std::pow(10.0, rmsDbfs / 20) / rms;
    const double limit = std::pow(10.0, limitDbfs / 20);
    for (float& v : samples)
    {
        // Soft knee: tanh keeps every sample under the limit without a hard edge.
        v = float(limit * std::tanh(v * gain / limit));
    }
}

bool WriteOggVorbis(const std::string& path, const Samples& interleaved, int channels,
                    float quality, std::string& error)
{
    // The deleter closes the file on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
    {
        error = "cannot create " + path;
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, kSoundRate, quality) != 0)
    {
        // Only info has been initialised at this point, so only it is cleared.
        vorbis_info_clear(&info);
        error = "the encoder refuses its settings for " + path;
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number: the stream's bytes depend on the samples alone.
    ogg_stream_init(&stream, 0x41534231);

    bool ok = true;
    // ok latches false at the first short write, and every later write is skipped.
    auto writePage = [&](const ogg_page& page)
    {
        ok = ok && std::fwrite(page.header, 1, size_t(page.header_len), file.get()) ==
                       size_t(page.header_len);
        ok = ok &&
             std::fwrite(page.body, 1, size_t(page.body_len), file.get()) == size_t(page.body_len);
    };
    ogg_packet header, commentPacket, codebook;
    // The three header packets must come before any audio, and flushing them puts the first audio
    // on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

    // Takes every block the analyser has ready, encodes it, and writes each page as it fills. It
    // is called after every buffer write so that output keeps pace with input.
    auto drain = [&]
    {
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    writePage(page);
            }
        }
    };
    // A trailing partial frame is ignored.
    const size_t frames = interleaved.size() / size_t(channels);
    const size_t chunk = 4096;
    for (size_t start = 0; start < frames; start += chunk)
    {
        const size_t count = std::min(chunk, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, int(count));
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = interleaved[(start + i) * size_t(channels) + size_t(c)];
        vorbis_analysis_wrote(&dsp, int(count));
        drain();
    }
    // A zero-length write marks the end of the stream. The last drain emits the final packets, and
    // the flush writes the partly filled last page.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // The error is set only after every encoder structure has been cleared.
    if (!ok)
        error = "cannot write " + path;
    return ok;
}

} // namespace datagen
