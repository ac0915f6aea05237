// A file the program could not read is never written over: it is moved out of the
// way first, so that the user still has it when the program starts afresh.
#pragma once

#include <string>

namespace platform
{

// Renames path (a real path, see ResolvePath) to path + ".damaged-" + the local date
// and time ("data.dat.damaged-20261215-194500"), with "-2", "-3" and so on added when
// that name is taken. The new path, or empty (errno tells why) when it stayed.
std::string MoveDamagedFileAside(const std::string& path);

} // namespace platform
