// What a JPEG 2000 file's main header declares, weighed against the file's own bytes
// before the codec library sees it: the library sets up every declared tile and
// component while it reads the header, so a few hundred bytes declaring tens of
// thousands of tiles would cost it hundreds of megabytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Dudi::ImageLib
{

// The smallest tile-part: its SOT marker segment (12 bytes) and the SOD marker.
constexpr uint64_t kSmallestTilePart = 14;

// Whether the file (a bare codestream, or a JP2 file whose "jp2c" box holds one) has a
// SIZ marker whose image stays within the readers' pixel limit, with one to four
// components, and whose tiles can each have a tile-part in the bytes after it.
bool J2KHeaderFitsItsBytes(const unsigned char* data, size_t size);

} // namespace Dudi::ImageLib
