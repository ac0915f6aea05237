/*
 * Lists the entries of one folder whose names match a pattern with '*' and '?',
 * case-insensitively. Sizes and write times come back as 100-nanosecond counts since 1 January
 * 1601. Backslashes count as slashes, and only the folder part goes through ResolvePath.
 */
#include "FileFind.h"

#include "FileOpen.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{
// Seconds between 1 January 1601 and 1 January 1970.
constexpr uint64_t kEpochDifference = 11644473600ull;

bool SameLetter(char a, char b)
{
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// On a mismatch after a '*', that star takes one more name character and matching resumes past it.
// For "*.txt" against "a.b.txt", the star grows to "a.b" before ".txt" matches.
bool WildcardMatch(const char* pattern, const char* name)
{
    // Iterative match with one back-tracking point: the last '*' seen.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name)
    {
        if (*pattern == '*')
        {
            starPattern = ++pattern;
            starName = name;
        }
        else if (*pattern && (*pattern == '?' || SameLetter(*pattern, *name)))
        {
            ++pattern;
            ++name;
        }
        else if (starPattern)
        {
            pattern = starPattern;
            name = ++starName;
        }
        else
            return false;
    }
    // Trailing stars match the empty rest of a name.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

} // namespace

bool MatchesWildcard(const std::string& pattern, const std::string& name)
{
    if (WildcardMatch(pattern.c_str(), name.c_str()))
        return true;
    const size_t length = pattern.size();
    // A pattern ending in ".*" also matches a name with no dot through its part before ".*". So
    // "*.*" matches "readme" and "data.*" matches "data".
    return length >= 2 && pattern.compare(length - 2, 2, ".*") == 0 &&
           name.find('.') == std::string::npos &&
           WildcardMatch(pattern.substr(0, length - 2).c_str(), name.c_str());
}

namespace
{
uint64_t ToFileTime(const timespec& time)
{
    // Moves the seconds to the 1601 epoch and scales them to 100-nanosecond units: the Unix epoch
    // itself gives 116444736000000000.
    return (uint64_t(time.tv_sec) + kEpochDifference) * 10000000ull + uint64_t(time.tv_nsec) / 100;
}
} // namespace

std::vector<FoundFile> FindFiles(const std::string& pattern)
{
    std::string slashed = pattern;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const size_t cut = slashed.rfind('/');
    const std::string namePattern = cut == std::string::npos ? slashed : slashed.substr(cut + 1);
    // Either empty (the working folder) or ending in '/'.
    const std::string folder =
        cut == std::string::npos ? "" : ResolvePath(slashed.substr(0, cut + 1));

    std::vector<FoundFile> found;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return found;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !MatchesWildcard(namePattern, name))
            continue;
        struct stat st;
        // stat follows links and joins folder and name, which is why folder is empty or ends in
        // '/'. Entries it cannot stat are left out.
        if (stat((folder + name).c_str(), &st) != 0)
            continue;
        found.push_back({name, uint64_t(st.st_size), ToFileTime(st.st_mtim), S_ISDIR(st.st_mode)});
    }
    closedir(dir);
    // Sorted by byte value, so the order does not depend on readdir's.
    std::sort(found.begin(), found.end(),
              [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    return found;
}

bool GetFileWriteTime(const std::string& path, uint64_t* writeTime)
{
    *writeTime = 0;
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer. writeTime stays 0 on any
    // failure.
    const int fd = open(ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool known = fstat(fd, &st) == 0;
    close(fd);
    if (known)
        *writeTime = ToFileTime(st.st_mtim);
    return known;
}

} // namespace platform
