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
} // namespace

std::string GetAppDataFolder()
{
    return Folder();
}

void SetAppDataFolder(const std::string& folder)
{
    Folder() = AddTrailingSlash(folder);
}

} // namespace Dudi
