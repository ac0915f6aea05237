// The sound manager's Ogg Vorbis reader: Tremor decodes the whole stream, read through
// the pak layer, straight into the slot's buffer.
#include "DSoundManager.h"

#include "core/PakInterface.h"
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <climits>
#include <tremor/ivorbisfile.h>
#include <vector>

namespace Dudi
{

namespace
{
constexpr size_t kDecodePiece = 256 * 1024;

size_t OggReadCallback(void* bytes, size_t size, size_t count, void* file)
{
    return PakRead(bytes, size, count, static_cast<PakFile*>(file));
}

int OggSeekCallback(void* file, ogg_int64_t offset, int origin)
{
    if (!file)
        return -1;
    return PakSeek(static_cast<PakFile*>(file), long(offset), origin);
}

int OggCloseCallback(void* file)
{
    return PakClose(static_cast<PakFile*>(file));
}

long OggTellCallback(void* file)
{
    return PakTell(static_cast<PakFile*>(file));
}

// The decoder takes the file over when this succeeds (0) and closes it when cleared.
int OggOpenCallbacks(PakFile* file, OggVorbis_File* decoder)
{
    const ov_callbacks callbacks = {&OggReadCallback, &OggSeekCallback, &OggCloseCallback,
                                    &OggTellCallback};
    return ov_open_callbacks(file, decoder, nullptr, 0, callbacks);
}

class DecoderHolder
{
public:
    explicit DecoderHolder(OggVorbis_File* decoder) : mDecoder(decoder) {}
    ~DecoderHolder() { ov_clear(mDecoder); }
    DecoderHolder(const DecoderHolder&) = delete;
    DecoderHolder& operator=(const DecoderHolder&) = delete;

private:
    OggVorbis_File* mDecoder;
};
} // namespace

bool DSoundManager::LoadOGGSound(int id, const std::string& path)
{
    return LoadOGGSound(id, PakOpen(path, "rb"));
}

bool DSoundManager::LoadOGGSound(int id, PakFile* file)
{
    if (!file)
        return false;
    OggVorbis_File decoder;
    if (id < 0 || id >= kMaxSounds || !mDevice || OggOpenCallbacks(file, &decoder) < 0)
    {
        PakClose(file);
        return false;
    }
    DecoderHolder holder(&decoder);

    const vorbis_info* info = ov_info(&decoder, -1);
    const ogg_int64_t frames = ov_pcm_total(&decoder, -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1 ||
        info->rate > long(UINT32_MAX) || frames < 0)
        return false;
    const platform::PcmFormat format{uint16_t(info->channels), uint32_t(info->rate), 16};
    // Checked before multiplying: a stream may claim any length.
    if (uint64_t(frames) > platform::Mixer::kMaxBufferBytes / format.BlockAlign())
        return false;
    const size_t byteCount = size_t(frames) * format.BlockAlign();

    // The declared length is only a claim until it has been decoded, so the samples grow
    // with what the stream really gives.
    std::vector<uint8_t> pcm;
    while (pcm.size() < byteCount)
    {
        const size_t used = pcm.size();
        pcm.resize(used + std::min(byteCount - used, kDecodePiece));
        int section = 0;
        const long read = ov_read(&decoder, reinterpret_cast<char*>(pcm.data() + used),
                                  int(pcm.size() - used), &section);
        // The end of the stream, an error, or a chained stream that changes its format:
        // short of the declared length, it fails.
        const vorbis_info* now = ov_info(&decoder, section);
        if (read <= 0 || !now || now->channels != info->channels || now->rate != info->rate)
            return false;
        pcm.resize(used + size_t(read));
    }
    std::unique_ptr<platform::SoundBuffer> buffer =
        mDevice->GetMixer().CreateBuffer(format, std::move(pcm));
    if (!buffer)
        return false;
    mSourceSounds[id] = std::move(buffer);
    return true;
}

} // namespace Dudi
