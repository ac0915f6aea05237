/*
 * Builds a name from the local time and counts up from -2 until lstat finds nothing there; a
 * dangling link counts as taken. It then renames the file, and a failed rename leaves errno set
 * and returns empty.
 */
#include "DamagedFile.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace platform
{

namespace
{
bool Exists(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}
} // namespace

std::string MoveDamagedFileAside(const std::string& path)
{
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string aside = base;
    for (int copy = 2; Exists(aside); ++copy)
        aside = base + "-" + std::to_string(copy);
    if (rename(path.c_str(), aside.c_str()) != 0)
        return std::string();
    return aside;
}

} // namespace platform
