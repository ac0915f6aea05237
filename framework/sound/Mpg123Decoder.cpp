/*
 * Loads libmpg123 at run time, resolves the entry points it needs and decodes whole MP3 files into
 * 16-bit PCM. AcquireMpg123 keeps one Mpg123Library per library name in gShared as a weak pointer,
 * so live decoders share it and the last one to go unloads it. Decode reads the file into memory
 * for DecodeBytes. DecodeBytes feeds everything to a fresh handle at once and reads PCM out piece
 * by piece until the fed bytes run out, while a HandleHolder deletes the handle on every return.
 */
#include "Mpg123Decoder.h"

#include "platform/audio/Mixer.h"
#include "platform/files/FileOpen.h"
#include "platform/system/DebugOutput.h"
#include "platform/system/DynamicLibrary.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace Dudi
{

namespace
{
// The library's documented values (its interface since version 1.0).
constexpr int kMpgOk = 0;
constexpr int kMpgNewFormat = -11;
constexpr int kMpgNeedMore = -10;
constexpr int kMpgDone = -12;
constexpr int kMpgAddFlags = 2;  // a parameter: flag bits to set
constexpr long kMpgQuiet = 0x20; // a flag: nothing printed to standard error
constexpr int kMpgMono = 1;
constexpr int kMpgStereo = 2;
constexpr int kMpgSigned16 = 0xD0;
// The rates an MPEG audio stream can have.
constexpr long kMpegRates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// Each read asks for at most this many bytes, so the PCM grows by up to one piece between checks
// against the mixer's limit.
constexpr size_t kDecodePiece = 64 * 1024;

using Handle = void;
} // namespace

// Owns the loaded library and frees it on destruction; its function pointers stay null until
// Resolve finds them.
class Mpg123Library
{
public:
    explicit Mpg123Library(platform::DynamicLibrary* library) : mLibrary(library) {}
    ~Mpg123Library() { platform::FreeDynamicLibrary(mLibrary); }
    Mpg123Library(const Mpg123Library&) = delete;
    Mpg123Library& operator=(const Mpg123Library&) = delete;

    // The first entry point that is missing, in the order of their lookup; empty when
    // all are there.
    std::string Resolve()
    {
        // Once one name fails, Find skips the rest: if mpg123_param is missing, missing holds that
        // name and param, formatNone and every later pointer stay null.
        std::string missing;
        Find(init, "mpg123_init", missing);
        Find(create, "mpg123_new", missing);
        Find(destroy, "mpg123_delete", missing);
        Find(param, "mpg123_param", missing);
        Find(formatNone, "mpg123_format_none", missing);
        Find(format, "mpg123_format", missing);
        Find(openFeed, "mpg123_open_feed", missing);
        Find(feed, "mpg123_feed", missing);
        Find(read, "mpg123_read", missing);
        Find(getFormat, "mpg123_getformat", missing);
        return missing;
    }

    int (*init)() = nullptr;
    Handle* (*create)(const char* decoder, int* error) = nullptr;
    void (*destroy)(Handle*) = nullptr;
    int (*param)(Handle*, int type, long value, double floatValue) = nullptr;
    int (*formatNone)(Handle*) = nullptr;
    int (*format)(Handle*, long rate, int channels, int encodings) = nullptr;
    int (*openFeed)(Handle*) = nullptr;
    int (*feed)(Handle*, const unsigned char* bytes, size_t size) = nullptr;
    int (*read)(Handle*, void* out, size_t size, size_t* done) = nullptr;
    int (*getFormat)(Handle*, long* rate, int* channels, int* encoding) = nullptr;

private:
    template <typename Function>
    void Find(Function& function, const char* name, std::string& missing)
    {
        if (!missing.empty())
            return;
        function = reinterpret_cast<Function>(platform::FindLibrarySymbol(mLibrary, name));
        if (!function)
            missing = name;
    }

    platform::DynamicLibrary* mLibrary;
};

namespace
{
// Guards gShared and the release of a shared library, so a lookup never races a decoder's
// destructor.
std::mutex gSharedLock;
std::map<std::string, std::weak_ptr<Mpg123Library>> gShared;

std::shared_ptr<Mpg123Library> AcquireMpg123(const std::string& name, std::string& failure)
{
    std::lock_guard<std::mutex> hold(gSharedLock);
    // operator[] inserts an empty entry for an unseen name, so lock gives null and the library is
    // loaded below; a failed load leaves that empty entry, which IsMpg123Loaded reports as not
    // loaded.
    std::shared_ptr<Mpg123Library> library = gShared[name].lock();
    if (library)
        return library;
    platform::DynamicLibrary* loaded = platform::LoadDynamicLibrary(name);
    if (!loaded)
    {
        failure = "Can't find " + name + ".";
        platform::DebugOutput("MP3 sounds are off: " + name + " cannot be loaded\n");
        return nullptr;
    }
    // Owned from here, so each early return below unloads the library again through the
    // destructor.
    library = std::make_shared<Mpg123Library>(loaded);
    const std::string missing = library->Resolve();
    if (!missing.empty())
    {
        failure = "\"" + missing + "\" function not found in " + name;
        platform::DebugOutput("MP3 sounds are off: " + name + " lacks an entry point\n");
        return nullptr;
    }
    // A library that does not start decodes nothing; that is no reason to end the program.
    if (library->init() != kMpgOk)
    {
        platform::DebugOutput("MP3 sounds are off: " + name + " does not start\n");
        return nullptr;
    }
    // Recorded only after every entry point is found and init succeeds, so the map never hands out
    // a half-ready library.
    gShared[name] = library;
    return library;
}

class HandleHolder
{
public:
    HandleHolder(const Mpg123Library& library, Handle* handle) : mLibrary(library), mHandle(handle)
    {
    }
    ~HandleHolder()
    {
        if (mHandle)
            mLibrary.destroy(mHandle);
    }
    HandleHolder(const HandleHolder&) = delete;
    HandleHolder& operator=(const HandleHolder&) = delete;

private:
    const Mpg123Library& mLibrary;
    Handle* mHandle;
};
} // namespace

bool IsMpg123Loaded(const std::string& libraryName)
{
    std::lock_guard<std::mutex> hold(gSharedLock);
    const auto found = gShared.find(libraryName);
    return found != gShared.end() && !found->second.expired();
}

std::unique_ptr<Mpg123Decoder> Mpg123Decoder::Create(const std::string& libraryName,
                                                     std::string* failure)
{
    std::string reason;
    std::shared_ptr<Mpg123Library> library = AcquireMpg123(libraryName, reason);
    // The reason is copied even when empty, so the caller's string is cleared on success and on an
    // init failure.
    if (failure)
        *failure = reason;
    if (!library)
        return nullptr;
    return std::unique_ptr<Mpg123Decoder>(new Mpg123Decoder(std::move(library)));
}

Mpg123Decoder::Mpg123Decoder(std::shared_ptr<Mpg123Library> library) : mLibrary(std::move(library))
{
}

Mpg123Decoder::~Mpg123Decoder()
{
    // The library is freed under the lock, so that no acquisition meets it half gone.
    std::lock_guard<std::mutex> hold(gSharedLock);
    mLibrary.reset();
}

bool Mpg123Decoder::Decode(const std::string& path, platform::PcmFormat& format,
                           std::vector<uint8_t>& pcm)
{
    FILE* file = platform::OpenFile(path, "rb");
    if (!file)
        return false;
    std::vector<uint8_t> bytes;
    // The size comes from seeking to the end; a file larger than the mixer's buffer limit is
    // refused before any allocation, and a short read fails too.
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    const long length = read ? std::ftell(file) : -1;
    read = length >= 0 && length <= long(platform::Mixer::kMaxBufferBytes) &&
           std::fseek(file, 0, SEEK_SET) == 0;
    if (read)
    {
        bytes.resize(size_t(length));
        read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return read && DecodeBytes(bytes.data(), bytes.size(), format, pcm);
}

bool Mpg123Decoder::DecodeBytes(const uint8_t* bytes, size_t size, platform::PcmFormat& format,
                                std::vector<uint8_t>& pcm)
{
    const Mpg123Library& mpg = *mLibrary;
    Handle* handle = mpg.create(nullptr, nullptr);
    if (!handle)
        return false;
    HandleHolder holder(mpg, handle);
    // Its result is ignored, so a library that rejects the flag still decodes.
    mpg.param(handle, kMpgAddFlags, kMpgQuiet, 0.0);
    // Always 16-bit signed samples, in the stream's own rate and channels.
    if (mpg.formatNone(handle) != kMpgOk)
        return false;
    // After formatNone has cleared every output format, each MPEG rate is allowed with one or two
    // channels in signed 16-bit; a single refusal fails the decode.
    for (const long rate : kMpegRates)
        if (mpg.format(handle, rate, kMpgMono | kMpgStereo, kMpgSigned16) != kMpgOk)
            return false;
    // The whole input is fed in one call; empty input skips feeding, so the first read needs more
    // and the decode fails with no format.
    if (mpg.openFeed(handle) != kMpgOk || (size > 0 && mpg.feed(handle, bytes, size) != kMpgOk))
        return false;

    pcm.clear();
    bool haveFormat = false;
    for (;;)
    {
        const size_t used = pcm.size();
        // Checked before growing: used may pass the limit by up to one piece, which stops the loop
        // here on the next pass.
        if (used > platform::Mixer::kMaxBufferBytes)
            return false;
        pcm.resize(used + kDecodePiece);
        size_t done = 0;
        const int result = mpg.read(handle, pcm.data() + used, kDecodePiece, &done);
        // Shrinks back to what was decoded, keeping any samples that came with a format report;
        // with used 0 and done 4608, the vector holds 4608 bytes.
        pcm.resize(used + done);
        if (result == kMpgNewFormat)
        {
            long rate = 0;
            int channels = 0, encoding = 0;
            if (mpg.getFormat(handle, &rate, &channels, &encoding) != kMpgOk ||
                encoding != kMpgSigned16 || (channels != 1 && channels != 2))
                return false;
            const platform::PcmFormat found{uint16_t(channels), uint32_t(rate), 16};
            // One slot buffer has one format: a stream that changes it is refused.
            if (haveFormat && (found.channels != format.channels ||
                               found.samplesPerSecond != format.samplesPerSecond))
                return false;
            format = found;
            haveFormat = true;
        }
        else if (result == kMpgNeedMore || result == kMpgDone)
            break; // every byte fed has been decoded
        else if (result != kMpgOk)
            return false;
    }
    // Refuses output with no format, no samples, a partial frame or too many bytes: stereo 16-bit
    // frames take 4 bytes, so 10 bytes fail, and the last piece may push the size past the limit.
    return haveFormat && !pcm.empty() && pcm.size() % format.BlockAlign() == 0 &&
           pcm.size() <= platform::Mixer::kMaxBufferBytes;
}

} // namespace Dudi
