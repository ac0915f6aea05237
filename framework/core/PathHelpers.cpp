/*
 * String arithmetic on program paths. GetPathFrom resolves a relative path against a folder,
 * applying leading "." and ".." components through GoUp. The other functions split off a path's
 * name or folder, or adjust its trailing separator.
 */
#include "PathHelpers.h"

namespace Dudi
{

namespace
{
constexpr const char* kSeparators = "\\/";

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool HasDrive(const std::string& path)
{
    return path.size() > 1 && path[1] == ':';
}

bool EndsInSeparator(const std::string& path)
{
    return !path.empty() && IsSeparator(path.back());
}

// Applies a ".." to a path that ends in a separator: its last component goes, unless
// that is a ".." itself, which a further ".." extends. A root has nothing to drop.
void GoUp(std::string& path, char separator)
{
    // The path ends in a separator, so end indexes it. For "data\img\", end is 8, the previous
    // separator is at 4 and the component is "img", which leaves "data\".
    const size_t end = path.size() - 1;
    // For a lone separator, end is 0 and the component is empty, so nothing is dropped. For "..\",
    // the component is ".." and the path becomes "..\..\".
    const size_t previous = end == 0 ? std::string::npos : path.find_last_of(kSeparators, end - 1);
    const size_t start = previous == std::string::npos ? 0 : previous + 1;
    const std::string component = path.substr(start, end - start);
    if (component == "..")
        path += std::string("..") + separator;
    else if (!component.empty())
        path.erase(start);
}
} // namespace

std::string GetPathFrom(const std::string& relativePath, const std::string& folder)
{
    if (HasDrive(relativePath))
        return relativePath;

    const bool backslashes =
        relativePath.find('\\') != std::string::npos || folder.find('\\') != std::string::npos;
    const char separator = backslashes ? '\\' : '/';

    std::string drive;
    std::string path = folder;
    // The drive is split off so that ".." cannot climb into it; it is put back in front of the
    // result.
    if (HasDrive(path))
    {
        drive = path.substr(0, 2);
        path.erase(0, 2);
    }
    // GoUp and the component appends below need the folder to end in a separator.
    if (!path.empty() && !EndsInSeparator(path))
        path += separator;

    std::string rest = relativePath;
    // Only leading components are applied, so "a\..\b" keeps its "..". Example: "..\gfx\a.png"
    // against "C:\game\data" gives "C:\game\gfx\a.png". With folder "data\", "..\x" empties the
    // path and gives "x".
    while (!path.empty())
    {
        const size_t split = rest.find_first_of(kSeparators);
        if (split == std::string::npos)
            break;
        const std::string component = rest.substr(0, split);
        rest.erase(0, split + 1);
        if (component == "..")
        {
            GoUp(path, separator);
        }
        else if (component.empty())
        {
            // An empty leading component means the path began with a separator, so it resolves to
            // the root of the folder's drive.
            path = std::string(1, separator);
            break;
        }
        else if (component != ".")
        {
            path += component + separator;
            break;
        }
    }

    std::string result = drive + path + rest;
    for (char& c : result)
    {
        if (IsSeparator(c))
            c = separator;
    }
    return result;
}

std::string GetFileName(const std::string& path)
{
    const size_t separator = path.find_last_of(kSeparators);
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    const size_t dot = path.rfind('.');
    // The dot must lie in the last component: "v1.2\readme" gives "readme".
    if (dot != std::string::npos && dot >= start)
        return path.substr(start, dot - start);
    return path.substr(start);
}

std::string GetFileDir(const std::string& path)
{
    const size_t separator = path.find_last_of(kSeparators);
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string RemoveTrailingSlash(const std::string& path)
{
    return EndsInSeparator(path) ? path.substr(0, path.size() - 1) : path;
}

std::string AddTrailingSlash(const std::string& path)
{
    // An empty path stays empty instead of becoming a root.
    return path.empty() || EndsInSeparator(path) ? path : path + '\\';
}

} // namespace Dudi
