// The profiles file of one test, in a folder of its own: tests run side by side in one
// build folder and would otherwise share a "data.dat" there.
#pragma once

#include "core/AppDataFolder.h"
#include "support/TempFolder.h"

namespace board_testing
{

class PrivateAppDataFolder
{
public:
    PrivateAppDataFolder() { Dudi::SetAppDataFolder(mFolder.Path()); }
    ~PrivateAppDataFolder() { Dudi::SetAppDataFolder(""); }

private:
    testing_support::TempFolder mFolder;
};

} // namespace board_testing
