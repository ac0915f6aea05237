// Packs a folder into a pak archive that the game's pak layer mounts: the tool
// pak_writer and the tests both make their archives with it.
#pragma once

#include <string>

namespace Dudi
{

// Packs every file below folder into a new archive at archivePath. Entry names are the
// files' paths relative to folder, '\'-separated with their letter case kept, in
// byte-wise order; the file times are the files' modification times. False, with the
// reason in error and no archive written, when a file cannot be read, a name is longer
// than 255 bytes or the archive would exceed 2 GiB. An existing archive at archivePath
// is replaced only when the new one is complete, and is never packed into itself.
bool WritePakArchive(const std::string& folder, const std::string& archivePath, std::string& error);

} // namespace Dudi
