// MP3 decoding through the system's libmpg123, loaded by name while the program runs
// (it is no build dependency): a whole file decoded at once into 16-bit PCM for a sound
// slot. Every decoder of the process shares one loaded copy of the library, which is
// freed when the last decoder goes.
#pragma once

#include "Mp3Decoder.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Dudi
{

class Mpg123Library;

class Mpg123Decoder : public Mp3Decoder
{
public:
    static constexpr const char* kLibraryName = "libmpg123.so.0";

    // A decoder over the library of that name; null, with one line of debug output,
    // when the library cannot be loaded, lacks an entry point or does not start. For the
    // first two, failure (when given) receives the message that names the library and
    // the missing entry point; otherwise it is emptied.
    static std::unique_ptr<Mpg123Decoder> Create(const std::string& libraryName = kLibraryName,
                                                 std::string* failure = nullptr);
    ~Mpg123Decoder() override;
    Mpg123Decoder(const Mpg123Decoder&) = delete;
    Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;

    // The file is read from the plain file system, never from the pak archive.
    bool Decode(const std::string& path, platform::PcmFormat& format,
                std::vector<uint8_t>& pcm) override;
    // The same from bytes in memory. The stream must keep one channel count and rate.
    bool DecodeBytes(const uint8_t* bytes, size_t size, platform::PcmFormat& format,
                     std::vector<uint8_t>& pcm);

private:
    explicit Mpg123Decoder(std::shared_ptr<Mpg123Library> library);

    std::shared_ptr<Mpg123Library> mLibrary;
};

// Whether the shared copy of the library of that name is loaded now.
bool IsMpg123Loaded(const std::string& libraryName = Mpg123Decoder::kLibraryName);

} // namespace Dudi
