/*
 * Answers questions about folder entries on top of stat and directory reads. FindFile first tries
 * a pattern without wildcards as an exact name, then scans the folder with MatchesWildcard and
 * keeps the lowest matching name; Describe then reports that entry, following a link when it leads
 * somewhere. ListFolder opens the folder with O_NOFOLLOW and stats entries without following them,
 * and RemoveFolder strips trailing slashes first, so neither works through a link.
 */
#include "FileSystem.h"

#include "FileFind.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{
constexpr int64_t kTicksPerSecond = 10000000; // 100-nanosecond ticks

int64_t SecondsOf(const timespec& time)
{
    // Whole seconds of a tick count, truncated toward zero also before 1970.
    const int64_t ticks = int64_t(time.tv_sec) * kTicksPerSecond + time.tv_nsec / 100;
    // Division truncates toward zero: tv_sec -2 with tv_nsec 500000000 is -15000000 ticks, giving
    // -1 second rather than -2.
    return ticks / kTicksPerSecond;
}

FileInfo InfoOf(const std::string& name, const struct stat& st)
{
    FileInfo info;
    info.name = name;
    info.isFolder = S_ISDIR(st.st_mode);
    info.lastWriteSeconds = SecondsOf(st.st_mtim);
    return info;
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    // Adds a slash only when needed: "a" and "a/" both give "a/x"; an empty folder leaves the bare
    // name, relative to the working folder.
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Without the final slashes, so that a link named with one is not followed.
std::string WithoutTrailingSlashes(std::string path)
{
    // size > 1 keeps the root "/" itself.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsDotEntry(const char* name)
{
    // Only "." and ".." match; other names beginning with a dot, such as ".cfg", pass.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// What the entry at path is, following a link unless it leads nowhere.
std::optional<FileInfo> Describe(const std::string& name, const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0 || lstat(path.c_str(), &st) == 0)
        return InfoOf(name, st);
    return std::nullopt;
}
} // namespace

std::optional<FileInfo> FindFile(const std::string& folder, const std::string& pattern)
{
    if (pattern.empty())
        return std::nullopt;
    if (pattern.find_first_of("*?") == std::string::npos)
    {
        // The exact try is what lets "." and ".." be found, since the scan below skips them; a
        // miss falls through to the case-insensitive scan.
        if (auto exact = Describe(pattern, Join(folder, pattern)))
            return exact;
    }

    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(dir))
    {
        if (IsDotEntry(entry->d_name) || !MatchesWildcard(pattern, entry->d_name))
            continue;
        // std::string comparison is bytewise, so "B" is taken before "a".
        if (!best || *best > entry->d_name)
            best = entry->d_name;
    }
    closedir(dir);
    if (!best)
        return std::nullopt;
    return Describe(*best, Join(folder, *best));
}

bool ListFolder(const std::string& folder, std::vector<FileInfo>* entries)
{
    entries->clear();
    const std::string path = WithoutTrailingSlashes(folder);
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // On success the DIR owns fd and closedir releases it; on failure fd must be closed here.
    DIR* dir = fdopendir(fd);
    if (!dir)
    {
        close(fd);
        return false;
    }
    while (const dirent* entry = readdir(dir))
    {
        if (IsDotEntry(entry->d_name))
            continue;
        struct stat st;
        // An entry that vanished since it was read is no longer there to report.
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            entries->push_back(InfoOf(entry->d_name, st));
    }
    closedir(dir);
    return true;
}

bool RemoveFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

bool RemoveFolder(const std::string& path)
{
    return rmdir(WithoutTrailingSlashes(path).c_str()) == 0;
}

} // namespace platform
