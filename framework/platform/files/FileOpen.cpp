/*
 * Maps program paths to real ones before any open. ResolvePath turns backslashes into slashes and,
 * when the path does not exist as written, rebuilds it one component at a time: it takes the exact
 * name when present, else a case-insensitive match read from the folder built so far. OpenFile,
 * and ReadWholeFile through it, open only resolved paths, while OpenMemoryFile gives the same FILE
 * interface over bytes in memory.
 */
#include "FileOpen.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace platform
{

namespace
{
bool Exists(const std::string& path)
{
    struct stat st;
    // lstat, so a dangling link still counts as present and is kept as written.
    return lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name regardless of case, or name itself.
std::string MatchInFolder(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return name;
    std::string found = name;
    // The first entry readdir yields wins, so when several names differ only in case the choice
    // follows the folder's read order.
    while (dirent* entry = readdir(dir))
    {
        if (strcasecmp(entry->d_name, name.c_str()) == 0)
        {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}
} // namespace

std::string ResolvePath(const std::string& path)
{
    std::string slashed = path;
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    // Fast path: a path that exists as written needs no folder reads at all.
    if (slashed.empty() || Exists(slashed))
        return slashed;

    std::string resolved;
    size_t pos = 0;
    if (slashed[0] == '/')
    {
        resolved = "/";
        pos = 1;
    }
    // The loop runs while pos <= size so the text after the last slash is handled even when empty:
    // "a/" yields part "a", then an empty part, and comes back as "a/".
    while (pos <= slashed.size())
    {
        size_t next = slashed.find('/', pos);
        if (next == std::string::npos)
            next = slashed.size();
        const std::string part = slashed.substr(pos, next - pos);
        // Empty parts from doubled slashes, and "." and "..", are copied as they are, not searched
        // for.
        if (!part.empty() && part != "." && part != "..")
        {
            const std::string candidate = resolved + part;
            if (Exists(candidate))
                resolved = candidate;
            else
                resolved += MatchInFolder(resolved, part);
        }
        else
            resolved += part;
        if (next < slashed.size())
            resolved += '/';
        pos = next + 1;
    }
    return resolved;
}

FILE* OpenFile(const std::string& path, const char* mode)
{
    return std::fopen(ResolvePath(path).c_str(), mode);
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return false;
    // bytes stay untouched when the file cannot be opened; after a read error they hold what was
    // read before it.
    bytes.clear();
    char buffer[16384];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

FILE* OpenMemoryFile(const void* data, size_t size)
{
    // A read-only stream never writes through the pointer.
    return fmemopen(const_cast<void*>(data), size, "rb");
}

} // namespace platform
