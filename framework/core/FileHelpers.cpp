#include "FileHelpers.h"

#include "platform/files/FileOpen.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Folders.h"

#include <vector>

namespace Dudi
{

namespace
{
// The entry a program path names; its last component may hold wildcards, so only the
// folder part is resolved as a path.
std::optional<platform::FileInfo> Find(const std::string& path)
{
    const size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos)
        return platform::FindFile("", path);
    return platform::FindFile(platform::ResolvePath(path.substr(0, separator + 1)),
                              path.substr(separator + 1));
}

// The walk works on real paths from here on: names read from a folder are joined as
// they are and never mapped again, so a name holding a '\' cannot lead elsewhere.
bool DeleteTree(const std::string& folder)
{
    std::vector<platform::FileInfo> entries;
    if (!platform::ListFolder(folder, &entries))
        return false;
    const std::string prefix = folder.back() == '/' ? folder : folder + '/';
    bool removedAll = true;
    for (const platform::FileInfo& entry : entries)
    {
        const std::string path = prefix + entry.name;
        const bool removed = entry.isFolder ? DeleteTree(path) : platform::RemoveFile(path);
        removedAll = removedAll && removed;
    }
    return platform::RemoveFolder(folder) && removedAll;
}
} // namespace

bool FileExists(const std::string& path)
{
    return Find(path).has_value();
}

void MkDir(const std::string& path)
{
    platform::MakeFolders(platform::ResolvePath(path));
}

bool Deltree(const std::string& path)
{
    if (path.size() < 2)
        return false;
    return DeleteTree(platform::ResolvePath(path));
}

int64_t GetFileDate(const std::string& path)
{
    const std::optional<platform::FileInfo> found = Find(path);
    return found ? found->lastWriteSeconds : 0;
}

} // namespace Dudi
