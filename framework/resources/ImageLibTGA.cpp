// TGA reader: uncompressed 32-bit true-colour files stored from the top row down.
#include "ImageLib.h"

#include "core/PakInterface.h"

#include <cstdio>
#include <vector>

namespace Dudi::ImageLib
{

std::unique_ptr<Image> ReadTGAImage(PakFile* file)
{
    unsigned char header[18];
    if (PakRead(header, 1, sizeof(header), file) != sizeof(header))
        return nullptr;
    const int32_t width = header[12] | header[13] << 8;
    const int32_t height = header[14] | header[15] << 8;
    const unsigned pixelDepth = header[16];
    const unsigned descriptor = header[17];
    // Origin at the top left and 8 alpha bits; the ID field, colour map and image type
    // are not looked at.
    if (pixelDepth != 32 || descriptor != 0x28)
        return nullptr;

    // A file shorter than its pixels is refused rather than shown half filled, and
    // before anything is allocated for them.
    const size_t count = size_t(width) * size_t(height);
    const long start = PakTell(file);
    if (start < 0 || PakSeek(file, 0, SEEK_END) != 0)
        return nullptr;
    const long end = PakTell(file);
    if (end < start || uint64_t(end - start) < uint64_t(count) * 4 ||
        PakSeek(file, start, SEEK_SET) != 0)
        return nullptr;
    auto image = std::make_unique<Image>();
    if (!image->Create(width, height))
        return nullptr;
    std::vector<unsigned char> bytes(count * 4);
    if (PakRead(bytes.data(), 4, count, file) != count)
        return nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned char* p = &bytes[i * 4];
        image->mBits[i] =
            uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return image;
}

} // namespace Dudi::ImageLib
