/*
 * Writes a file through a temporary sibling named path, the marker and six characters that
 * mkostemp fills in, then renames it over the target. RemoveLeftoverTemporaries finds such
 * siblings by the same marker and letter count, so the two must stay in step.
 */
#include "ReplaceFile.h"

#include "Folders.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{
// No one would give a file of their own this name, so a leftover can be removed without
// asking whose it is.
const char kTemporaryMarker[] = ".dudi-tmp-";
const char kTemporaryLetters[] = "XXXXXX";
constexpr size_t kTemporaryLetterCount = sizeof(kTemporaryLetters) - 1;
constexpr time_t kLeftoverAge = 60;

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried; a zero-byte write becomes an EIO failure so
        // the loop cannot spin.
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = EIO;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}
} // namespace

bool ReplaceFile(const std::string& path, const std::string& bytes)
{
    const size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash + 1);
    if (!folder.empty() && !MakeFolders(folder))
        return false;
    std::string temporary = path + kTemporaryMarker + kTemporaryLetters;
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // failure keeps the first errno seen, so the later close, rename or unlink cannot replace the
    // reason the caller reads.
    int failure = 0;
    if (fchmod(fd, 0600) != 0 || !WriteAll(fd, bytes) || fsync(fd) != 0)
        failure = errno;
    if (close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && rename(temporary.c_str(), path.c_str()) != 0)
        failure = errno;
    if (failure != 0)
    {
        unlink(temporary.c_str());
        errno = failure;
        return false;
    }
    // Syncing the folder makes the rename itself survive a crash; its failure no longer changes
    // the result, as the file is already in place.
    const int folderFd =
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0)
    {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

void RemoveLeftoverTemporaries(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so folder is empty and the working
    // folder is searched.
    const std::string folder = path.substr(0, slash + 1);
    const std::string prefix = path.substr(slash + 1) + kTemporaryMarker;
    DIR* entries = opendir(folder.empty() ? "." : folder.c_str());
    if (!entries)
        return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(entries))
    {
        const std::string name = entry->d_name;
        // Together with the letter check this admits only names like "data.dat.dudi-tmp-" followed
        // by exactly six letters or digits.
        if (name.size() != prefix.size() + kTemporaryLetterCount ||
            name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool letters = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            letters = letters && std::isalnum(static_cast<unsigned char>(name[i]));
        struct stat status;
        const std::string leftover = folder + name;
        // lstat with S_ISREG skips links and folders; the age test spares files modified within
        // the last kLeftoverAge seconds.
        if (letters && lstat(leftover.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_mtime + kLeftoverAge < now)
            unlink(leftover.c_str());
    }
    closedir(entries);
}

} // namespace platform
