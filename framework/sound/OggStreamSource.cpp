/*
 * Opens an Ogg Vorbis file from the file system for streaming, first walking its pages to report
 * damage, then handing the FILE to Tremor through stdio callbacks. Open sets the channel count and
 * rate once; Read and Seek then drive the decoder, which closes the file when the destructor
 * clears it.
 */
#include "OggStreamSource.h"

#include "platform/files/FileOpen.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ogg/ogg.h>
#include <tremor/ivorbisfile.h>

namespace Dudi
{

namespace
{
size_t ReadCallback(void* bytes, size_t size, size_t count, void* file)
{
    return std::fread(bytes, size, count, static_cast<FILE*>(file));
}

int SeekCallback(void* file, ogg_int64_t offset, int origin)
{
    return std::fseek(static_cast<FILE*>(file), long(offset), origin);
}

int CloseCallback(void* file)
{
    return std::fclose(static_cast<FILE*>(file));
}

long TellCallback(void* file)
{
    return std::ftell(static_cast<FILE*>(file));
}

// Walks the file's Ogg pages (checking each one's CRC) and leaves the file at its start.
// The decoder plays a damaged or cut track without a word, ending or looping early, so
// the damage is found here: empty when every byte belongs to a page and the last page
// ends the stream.
std::string FindPageDamage(FILE* file)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_page page;
    long long end = 0; // of the bytes taken as pages or skipped
    long long firstSkipped = -1;
    long long size = 0;
    long long pages = 0;
    bool ended = false;
    for (;;)
    {
        // In libogg, a positive result is one whole page of that many bytes, a negative one means
        // that many bytes were skipped as no page, and zero means more input is needed.
        const long taken = ogg_sync_pageseek(&sync, &page);
        if (taken > 0)
        {
            ++pages;
            // Overwritten on each page, so only the last page's end-of-stream flag counts.
            ended = ogg_page_eos(&page) != 0;
            end += taken;
            continue;
        }
        if (taken < 0)
        {
            if (firstSkipped < 0)
                firstSkipped = end;
            // Skipped bytes still advance end, so end counts every byte the sync layer has
            // consumed.
            end -= taken;
            continue;
        }
        char* buffer = ogg_sync_buffer(&sync, 4096);
        const size_t read = buffer ? std::fread(buffer, 1, 4096, file) : 0;
        if (read == 0)
            break;
        size += static_cast<long long>(read);
        ogg_sync_wrote(&sync, long(read));
    }
    ogg_sync_clear(&sync);
    // Rewound because the decoder's reads go through fread from the current position.
    std::rewind(file);
    if (size == 0)
        return "is empty";
    if (pages == 0)
        return "holds no Ogg page: it is not an Ogg Vorbis file";
    if (firstSkipped >= 0)
        return "is damaged at byte " + std::to_string(firstSkipped) +
               ": the bytes there belong to no intact Ogg page";
    // Bytes left after the last page are a page cut off: 10000 bytes read with pages covering 9000
    // reports a cut, as does a last page without the end flag.
    if (size > end || !ended)
        return "is cut short: it ends after " + std::to_string(size) +
               " bytes, before its stream does";
    return std::string();
}
} // namespace

std::unique_ptr<OggStreamSource> OggStreamSource::Open(const std::string& path, std::string* fault)
{
    std::string damage;
    FILE* file = platform::OpenFile(path, "rb");
    if (!file)
        damage = "cannot be opened";
    else
        damage = FindPageDamage(file);
    if (fault)
        *fault = damage;
    if (!file)
        return nullptr;
    auto decoder = std::make_unique<OggVorbis_File>();
    const ov_callbacks callbacks = {&ReadCallback, &SeekCallback, &CloseCallback, &TellCallback};
    if (ov_open_callbacks(file, decoder.get(), nullptr, 0, callbacks) < 0)
    {
        // The decoder did not take the file over, so it is closed here; a fault found by the page
        // walk is kept over the generic one.
        std::fclose(file);
        if (fault && fault->empty())
            *fault = "does not hold an Ogg Vorbis stream";
        return nullptr;
    }
    std::unique_ptr<OggStreamSource> source(new OggStreamSource);
    source->mDecoder = std::move(decoder); // closes the file from here on
    const vorbis_info* info = ov_info(source->mDecoder.get(), -1);
    // The channel cap keeps the count within uint16_t; on failure the source's destructor clears
    // the decoder and closes the file.
    if (!info || info->channels < 1 || info->channels > 0xFFFF || info->rate < 1 ||
        info->rate > long(UINT32_MAX))
        return nullptr;
    source->mChannels = uint16_t(info->channels);
    source->mSamplesPerSecond = uint32_t(info->rate);
    return source;
}

OggStreamSource::OggStreamSource() = default;

OggStreamSource::~OggStreamSource()
{
    if (mDecoder)
        ov_clear(mDecoder.get());
}

size_t OggStreamSource::Read(int16_t* frames, size_t frameCount)
{
    const size_t frameBytes = size_t(mChannels) * sizeof(int16_t);
    // INT_MAX rounded down to whole frames keeps the int length from overflowing; with a 32-bit
    // int and 4-byte stereo frames, largest is 2147483644.
    const size_t largest = INT_MAX / frameBytes * frameBytes;
    size_t done = 0;
    while (done < frameCount)
    {
        int section = 0;
        const long read =
            ov_read(mDecoder.get(), reinterpret_cast<char*>(frames + done * mChannels),
                    int(std::min((frameCount - done) * frameBytes, largest)), &section);
        if (read <= 0)
            break; // the end of the stream, or an error
        done += size_t(read) / frameBytes;
    }
    return done;
}

bool OggStreamSource::Seek(uint64_t frame)
{
    // Frames above LLONG_MAX are refused before the cast to the signed type the decoder takes.
    return frame <= uint64_t(LLONG_MAX) && ov_pcm_seek(mDecoder.get(), ogg_int64_t(frame)) == 0;
}

} // namespace Dudi
