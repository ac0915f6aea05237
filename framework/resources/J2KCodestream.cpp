/*
 * Checks a JPEG 2000 file's main header against its byte count before any decoder allocates for
 * it. It takes the codestream either directly or from the jp2c box of a JP2 file, reads the fixed
 * SIZ fields, and refuses inconsistent grid and tile geometry, areas over kMaxPixels, or component
 * counts outside 1 to 4. It then requires that enough bytes follow SIZ for each tile to have one
 * smallest tile part.
 */
#include "J2KCodestream.h"

#include "ImageLib.h"

#include <cstring>

namespace Dudi::ImageLib
{

namespace
{
// Big-endian reads; the caller guarantees that the bytes are there.
uint32_t Big32(const unsigned char* at)
{
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

uint16_t Big16(const unsigned char* at)
{
    return uint16_t(at[0] << 8 | at[1]);
}

// The codestream inside a JP2 file: the content of its top-level "jp2c" box. False when
// the boxes end or break before one.
bool FindCodestreamBox(const unsigned char* data, size_t size, const unsigned char*& stream,
                       size_t& length)
{
    size_t at = 0;
    while (size - at >= 8)
    {
        uint64_t boxLength = Big32(data + at);
        size_t headerLength = 8;
        // A length of 1 means an eight-byte length follows the type, making a 16-byte header.
        if (boxLength == 1)
        {
            if (size - at < 16)
                return false;
            boxLength = uint64_t(Big32(data + at + 8)) << 32 | Big32(data + at + 12);
            headerLength = 16;
        }
        else if (boxLength == 0)
        {
            // The last box: it runs to the end of the file.
            boxLength = size - at;
        }
        // This keeps at within size, so the subtraction in the loop test cannot wrap. A length of
        // 0 moves at to size and ends the loop.
        if (boxLength < headerLength || boxLength > size - at)
            return false;
        if (std::memcmp(data + at + 4, "jp2c", 4) == 0)
        {
            stream = data + at + headerLength;
            // Example: a 100-byte box with an 8-byte header gives 92 codestream bytes.
            length = size_t(boxLength) - headerLength;
            return true;
        }
        at += size_t(boxLength);
    }
    return false;
}

// Example: CeilDiv(10, 4) = 3.
uint64_t CeilDiv(uint64_t value, uint64_t divisor)
{
    return (value + divisor - 1) / divisor;
}
} // namespace

bool J2KHeaderFitsItsBytes(const unsigned char* data, size_t size)
{
    static const unsigned char kJp2Signature[12] = {0,   0,   0,    12,   'j',  'P',
                                                    ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    const unsigned char* stream = data;
    size_t length = size;
    // A signature with no jp2c box fails; data without the signature is taken as a bare
    // codestream.
    if (size >= sizeof(kJp2Signature) &&
        std::memcmp(data, kJp2Signature, sizeof(kJp2Signature)) == 0 &&
        !FindCodestreamBox(data, size, stream, length))
        return false;

    // SOC, then SIZ: its length, capabilities, then the reference grid's size and image
    // offset, the tile size and tile offset, and the number of components.
    constexpr size_t kSizFields = 38;
    // Four marker bytes, the two-byte Lsiz, then 38 field bytes: 44 at least.
    if (length < 6 + kSizFields || Big16(stream) != 0xFF4F || Big16(stream + 2) != 0xFF51)
        return false;
    const size_t sizLength = Big16(stream + 4);
    // Lsiz counts itself but not the markers, so it must fit within length - 4.
    if (sizLength < 2 + kSizFields || length - 4 < sizLength)
        return false;
    // Skips SOC, SIZ, Lsiz and the two capability bytes.
    const unsigned char* field = stream + 8;
    const uint64_t width = Big32(field);
    const uint64_t height = Big32(field + 4);
    const uint64_t imageX = Big32(field + 8);
    const uint64_t imageY = Big32(field + 12);
    const uint64_t tileWidth = Big32(field + 16);
    const uint64_t tileHeight = Big32(field + 20);
    const uint64_t tileX = Big32(field + 24);
    const uint64_t tileY = Big32(field + 28);
    const uint32_t components = Big16(field + 32);
    if (imageX >= width || imageY >= height || tileWidth == 0 || tileHeight == 0 ||
        tileX > imageX || tileY > imageY || tileX + tileWidth <= imageX ||
        tileY + tileHeight <= imageY)
        return false;
    if ((width - imageX) * (height - imageY) > uint64_t(kMaxPixels) || components < 1 ||
        components > 4)
        return false;
    // Example: width 1000, tile offset 0, tile width 256 gives 4 columns; height 600 gives 3 rows,
    // so 12 tiles.
    const uint64_t tiles = CeilDiv(width - tileX, tileWidth) * CeilDiv(height - tileY, tileHeight);
    const uint64_t after = length - 4 - sizLength;
    return tiles <= after / kSmallestTilePart;
}

} // namespace Dudi::ImageLib
