// JPEG 2000 reader through the system's OpenJPEG library ("libopenjp2.so.7"), loaded
// by name when present. The few entry points used are declared here with the
// library's documented signatures and records (its 2.x interface); the library's own
// header is not needed to build.
#include "ImageLib.h"
#include "J2KCodestream.h"

#include "core/PakInterface.h"
#include "platform/system/DynamicLibrary.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace Dudi::ImageLib
{

namespace
{
// The library's records that the reader looks into.
struct OpjImageComp
{
    uint32_t dx, dy; // sampling distance on the reference grid
    uint32_t w, h;   // size of this component's sample grid
    uint32_t x0, y0;
    uint32_t prec; // bits per sample
    uint32_t bpp;  // kept by the library for compatibility
    uint32_t sgnd; // signed samples
    uint32_t resno_decoded;
    uint32_t factor;
    int32_t* data; // w x h samples
    uint16_t alpha;
};

struct OpjImage
{
    uint32_t x0, y0, x1, y1; // the image area on the reference grid
    uint32_t numcomps;
    int32_t color_space;
    OpjImageComp* comps;
    unsigned char* icc_profile_buf;
    uint32_t icc_profile_len;
};

enum OpjCodecFormat : int32_t
{
    OPJ_CODEC_J2K = 0, // a bare code stream
    OPJ_CODEC_JP2 = 2, // the JP2 file format
};

using OpjStream = void;
using OpjCodec = void;
using OpjReadFn = size_t (*)(void* buffer, size_t count, void* user);
using OpjSkipFn = int64_t (*)(int64_t count, void* user);
using OpjSeekFn = int (*)(int64_t position, void* user);

struct OpjEntryPoints
{
    const char* (*version)();
    OpjStream* (*streamCreate)(size_t bufferSize, int isInput);
    void (*streamSetReadFunction)(OpjStream*, OpjReadFn);
    void (*streamSetSkipFunction)(OpjStream*, OpjSkipFn);
    void (*streamSetSeekFunction)(OpjStream*, OpjSeekFn);
    void (*streamSetUserData)(OpjStream*, void* data, void (*freeData)(void*));
    void (*streamSetUserDataLength)(OpjStream*, uint64_t length);
    void (*streamDestroy)(OpjStream*);
    OpjCodec* (*createDecompress)(OpjCodecFormat);
    void (*setDefaultDecoderParameters)(void* parameters);
    int (*setupDecoder)(OpjCodec*, void* parameters);
    int (*readHeader)(OpjStream*, OpjCodec*, OpjImage**);
    int (*decode)(OpjCodec*, OpjStream*, OpjImage*);
    int (*endDecompress)(OpjCodec*, OpjStream*);
    void (*imageDestroy)(OpjImage*);
    void (*destroyCodec)(OpjCodec*);
};

// The library fills its decoder settings record, which the reader never looks into;
// this many bytes hold it with room to spare (two 4096-byte paths and a few numbers).
constexpr size_t kDecoderParametersSize = 16384;
constexpr size_t kStreamBufferSize = 65536;

std::mutex gCodecLock;
platform::DynamicLibrary* gCodecLibrary = nullptr;
bool gFirstUse = true;
OpjEntryPoints gOpj;

template <typename Function>
bool Resolve(Function& function, const char* name)
{
    function = reinterpret_cast<Function>(FindLibrarySymbol(gCodecLibrary, name));
    return function != nullptr;
}

void FreeCodecLocked()
{
    platform::FreeDynamicLibrary(gCodecLibrary);
    gCodecLibrary = nullptr;
}

// Resolves the entry points once per loaded library; false (and the library freed)
// when one is missing or the library is not of the 2.x interface. Under gCodecLock.
bool CodecReadyLocked()
{
    if (!gCodecLibrary)
        return false;
    if (!gFirstUse)
        return true;
    gFirstUse = false;
    OpjEntryPoints& e = gOpj;
    const bool resolved =
        Resolve(e.version, "opj_version") && Resolve(e.streamCreate, "opj_stream_create") &&
        Resolve(e.streamSetReadFunction, "opj_stream_set_read_function") &&
        Resolve(e.streamSetSkipFunction, "opj_stream_set_skip_function") &&
        Resolve(e.streamSetSeekFunction, "opj_stream_set_seek_function") &&
        Resolve(e.streamSetUserData, "opj_stream_set_user_data") &&
        Resolve(e.streamSetUserDataLength, "opj_stream_set_user_data_length") &&
        Resolve(e.streamDestroy, "opj_stream_destroy") &&
        Resolve(e.createDecompress, "opj_create_decompress") &&
        Resolve(e.setDefaultDecoderParameters, "opj_set_default_decoder_parameters") &&
        Resolve(e.setupDecoder, "opj_setup_decoder") && Resolve(e.readHeader, "opj_read_header") &&
        Resolve(e.decode, "opj_decode") && Resolve(e.endDecompress, "opj_end_decompress") &&
        Resolve(e.imageDestroy, "opj_image_destroy") &&
        Resolve(e.destroyCodec, "opj_destroy_codec");
    if (!resolved || std::strncmp(e.version(), "2.", 2) != 0)
    {
        FreeCodecLocked();
        return false;
    }
    return true;
}

size_t J2KReadCallback(void* buffer, size_t count, void* user)
{
    const size_t read = PakRead(buffer, 1, count, static_cast<PakFile*>(user));
    // The library's end of input.
    return read == 0 ? size_t(-1) : read;
}

int64_t J2KSkipCallback(int64_t count, void* user)
{
    return PakSeek(static_cast<PakFile*>(user), long(count), SEEK_CUR) == 0 ? count : -1;
}

int J2KSeekCallback(int64_t position, void* user)
{
    return PakSeek(static_cast<PakFile*>(user), long(position), SEEK_SET) == 0;
}

// One sample scaled to 8 bits.
uint32_t Sample8(const OpjImageComp& comp, int64_t value)
{
    if (comp.sgnd)
        value += int64_t(1) << (comp.prec - 1);
    value = std::clamp<int64_t>(value, 0, (int64_t(1) << comp.prec) - 1);
    if (comp.prec > 8)
        return uint32_t(value >> (comp.prec - 8));
    return uint32_t(value * 255 / ((int64_t(1) << comp.prec) - 1));
}

std::unique_ptr<Image> ToImage(const OpjImage& decoded)
{
    if (decoded.x1 <= decoded.x0 || decoded.y1 <= decoded.y0 || decoded.numcomps == 0)
        return nullptr;
    const uint32_t width = decoded.x1 - decoded.x0;
    const uint32_t height = decoded.y1 - decoded.y0;
    const uint32_t used = decoded.numcomps >= 3 ? 3 : 1;
    for (uint32_t c = 0; c < used; ++c)
    {
        const OpjImageComp& comp = decoded.comps[c];
        if (!comp.data || comp.w == 0 || comp.h == 0 || comp.prec < 1 || comp.prec > 31)
            return nullptr;
    }
    auto image = std::make_unique<Image>();
    if (width > uint32_t(INT32_MAX) || height > uint32_t(INT32_MAX) ||
        !image->Create(int32_t(width), int32_t(height)))
        return nullptr;
    // Components of a coarser grid are stretched over the whole image.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            uint32_t channels[3] = {0, 0, 0};
            for (uint32_t c = 0; c < used; ++c)
            {
                const OpjImageComp& comp = decoded.comps[c];
                const uint64_t cx = uint64_t(x) * comp.w / width;
                const uint64_t cy = uint64_t(y) * comp.h / height;
                channels[c] = Sample8(comp, comp.data[cy * comp.w + cx]);
            }
            if (used == 1)
                channels[1] = channels[2] = channels[0];
            image->mBits[size_t(y) * width + x] =
                0xFF000000 | channels[0] << 16 | channels[1] << 8 | channels[2];
        }
    return image;
}
} // namespace

platform::DynamicLibrary* LoadJ2KCodec()
{
    std::lock_guard<std::mutex> lock(gCodecLock);
    if (!gCodecLibrary)
    {
        gCodecLibrary = platform::LoadDynamicLibrary("libopenjp2.so.7");
        gFirstUse = true;
    }
    return gCodecLibrary;
}

void FreeJ2KCodec()
{
    std::lock_guard<std::mutex> lock(gCodecLock);
    FreeCodecLocked();
}

std::unique_ptr<Image> ReadJ2KImage(PakFile* file)
{
    // The library stays loaded until the file is decoded: the application frees it when
    // it quits, while the loader thread may still be reading an image.
    std::lock_guard<std::mutex> lock(gCodecLock);
    if (!CodecReadyLocked())
        return nullptr;

    // The file's signature says which of the two forms it is.
    static const unsigned char kJp2Signature[12] = {0,   0,   0,    12,   'j',  'P',
                                                    ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const unsigned char kCodeStreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};
    unsigned char start[12] = {};
    const size_t got = PakRead(start, 1, sizeof(start), file);
    OpjCodecFormat format;
    if (got == sizeof(start) && std::memcmp(start, kJp2Signature, sizeof(start)) == 0)
        format = OPJ_CODEC_JP2;
    else if (got >= 4 && std::memcmp(start, kCodeStreamStart, 4) == 0)
        format = OPJ_CODEC_J2K;
    else
        return nullptr;
    PakSeek(file, 0, SEEK_END);
    const long size = PakTell(file);
    PakSeek(file, 0, SEEK_SET);
    if (size <= 0)
        return nullptr;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (PakRead(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        !J2KHeaderFitsItsBytes(bytes.data(), bytes.size()))
        return nullptr;
    PakSeek(file, 0, SEEK_SET);

    OpjStream* stream = gOpj.streamCreate(kStreamBufferSize, 1);
    OpjCodec* codec = gOpj.createDecompress(format);
    if (!stream || !codec)
    {
        if (stream)
            gOpj.streamDestroy(stream);
        if (codec)
            gOpj.destroyCodec(codec);
        return nullptr;
    }
    gOpj.streamSetReadFunction(stream, J2KReadCallback);
    gOpj.streamSetSkipFunction(stream, J2KSkipCallback);
    gOpj.streamSetSeekFunction(stream, J2KSeekCallback);
    gOpj.streamSetUserData(stream, file, nullptr);
    gOpj.streamSetUserDataLength(stream, uint64_t(size));

    std::vector<std::max_align_t> parameters(kDecoderParametersSize / sizeof(std::max_align_t));
    gOpj.setDefaultDecoderParameters(parameters.data());
    OpjImage* decoded = nullptr;
    std::unique_ptr<Image> image;
    // The size is checked before the library decodes, and so before it allocates.
    if (gOpj.setupDecoder(codec, parameters.data()) && gOpj.readHeader(stream, codec, &decoded) &&
        decoded && decoded->x1 > decoded->x0 && decoded->y1 > decoded->y0 &&
        uint64_t(decoded->x1 - decoded->x0) * (decoded->y1 - decoded->y0) <= uint64_t(kMaxPixels) &&
        decoded->numcomps <= 4 && gOpj.decode(codec, stream, decoded) &&
        gOpj.endDecompress(codec, stream))
        image = ToImage(*decoded);
    if (decoded)
        gOpj.imageDestroy(decoded);
    gOpj.destroyCodec(codec);
    gOpj.streamDestroy(stream);
    return image;
}

} // namespace Dudi::ImageLib
