// A music track decoded while it plays: Tremor reading an Ogg Vorbis file from the
// plain file system (music never comes from the pak archive), handing 16-bit frames to
// a mixer stream.
#pragma once

#include "platform/audio/SoundSource.h"

#include <memory>
#include <string>

struct OggVorbis_File;

namespace Dudi
{

class OggStreamSource : public platform::SoundSource
{
public:
    // Null when the file cannot be opened or does not hold an Ogg Vorbis stream. What is
    // wrong with the file, as a clause to follow its name ("is cut short: ..."), goes to
    // fault, empty for a sound file; a damaged or cut stream still opens and plays what
    // it holds.
    static std::unique_ptr<OggStreamSource> Open(const std::string& path,
                                                 std::string* fault = nullptr);
    ~OggStreamSource() override;
    OggStreamSource(const OggStreamSource&) = delete;
    OggStreamSource& operator=(const OggStreamSource&) = delete;

    uint16_t Channels() const override { return mChannels; }
    uint32_t SamplesPerSecond() const override { return mSamplesPerSecond; }
    size_t Read(int16_t* frames, size_t frameCount) override;
    bool Seek(uint64_t frame) override;

private:
    OggStreamSource();

    std::unique_ptr<OggVorbis_File> mDecoder;
    uint16_t mChannels = 0;
    uint32_t mSamplesPerSecond = 0;
};

} // namespace Dudi
