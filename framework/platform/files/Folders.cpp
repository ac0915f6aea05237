#include "Folders.h"

#include "FileOpen.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{
std::string WithSlash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

std::string XdgFolder(const char* variable, const char* homeFallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return WithSlash(value);
    const char* home = std::getenv("HOME");
    return WithSlash(std::string(home && *home ? home : "/tmp") + "/" + homeFallback);
}
} // namespace

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    return length > 0 ? std::string(buffer, size_t(length)) : std::string();
}

std::string ExecutableFolder()
{
    const std::string path = ExecutablePath();
    if (path.empty())
        return "./";
    return path.substr(0, path.rfind('/') + 1);
}

std::string AppDataRoot(const std::string& company, const std::string& product)
{
    return XdgFolder("XDG_DATA_HOME", ".local/share") + company + "/" + product + "/";
}

std::string SettingsRoot(const std::string& company, const std::string& product)
{
    return XdgFolder("XDG_CONFIG_HOME", ".config") + company + "/" + product + "/";
}

std::string RuntimeFolder()
{
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value && value[0] == '/')
        return WithSlash(value);
    const char* tmp = std::getenv("TMPDIR");
    return WithSlash(tmp && tmp[0] == '/' ? tmp : "/tmp");
}

bool MakeFolders(const std::string& path)
{
    for (size_t pos = 1; pos <= path.size(); ++pos)
    {
        if (pos == path.size() || path[pos] == '/')
        {
            const std::string part = path.substr(0, pos);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ChangeWorkingFolder(const std::string& path)
{
    return !path.empty() && chdir(ResolvePath(path).c_str()) == 0;
}

} // namespace platform
