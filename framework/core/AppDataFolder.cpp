#include "AppDataFolder.h"

#include "PathHelpers.h"

namespace Dudi
{

namespace
{
// A function-local object, so that it exists before any static initialiser asks.
std::string& Folder()
{
    static std::string folder;
    return folder;
}

bool& Nowhere()
{
    static bool nowhere = false;
    return nowhere;
}
} // namespace

std::string GetAppDataFolder()
{
    return Folder();
}

void SetAppDataFolder(const std::string& folder)
{
    Folder() = AddTrailingSlash(folder);
    Nowhere() = false;
}

void SetNoAppDataFolder()
{
    Folder().clear();
    Nowhere() = true;
}

bool HasAppDataFolder()
{
    return !Nowhere();
}

} // namespace Dudi
