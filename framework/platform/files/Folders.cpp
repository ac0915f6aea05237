#include "Folders.h"

#include "FileOpen.h"
#include "platform/system/DebugOutput.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A folder that any user may write to: another user could make our folders in it first
// and own them.
bool WritableByAll(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWOTH) != 0;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder itself, not a link to one, that the user owns and no one else may open.
bool IsPrivateFolder(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

// The home folder of the account of the real user; empty when the account has none.
std::string AccountHome()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : 16384);
    passwd entry;
    passwd* found = nullptr;
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    return found && found->pw_dir ? found->pw_dir : "";
}

// Says once per reason why nothing is kept; the program goes on without saving.
void TellNoHome(const std::string& reason)
{
    static std::mutex lock;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> hold(lock);
    if (told.insert(reason).second)
        DebugOutput("Settings and progress are not saved: " + reason + "\n");
}

// HOME, else the home of the user's account as other desktop programs take it; empty,
// and said once, when there is none or it is open to every user.
std::string HomeFolder()
{
    const char* variable = std::getenv("HOME");
    std::string home = variable ? variable : "";
    if (home.empty())
    {
        home = AccountHome();
        if (home.empty() || home[0] != '/' || !IsFolder(home))
        {
            TellNoHome("HOME is not set, and the user's account names no home folder");
            return "";
        }
    }
    if (WritableByAll(home))
    {
        TellNoHome("the home folder \"" + home + "\" can be written by every user");
        return "";
    }
    return home;
}

// The XDG variable's folder when it names an absolute one that is not open to every user,
// else the home's default; empty when there is no home.
std::string XdgFolder(const char* variable, const char* homeFallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/' && !WritableByAll(value))
        return WithSlash(value);
    const std::string home = HomeFolder();
    return home.empty() ? "" : WithSlash(home + "/" + homeFallback);
}

std::string UserRoot(const std::string& base, const std::string& company,
                     const std::string& product)
{
    return base.empty() ? "" : base + company + "/" + product + "/";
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
    return UserRoot(XdgFolder("XDG_DATA_HOME", ".local/share"), company, product);
}

std::string SettingsRoot(const std::string& company, const std::string& product)
{
    return UserRoot(XdgFolder("XDG_CONFIG_HOME", ".config"), company, product);
}

std::string RuntimeFolder()
{
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value && value[0] == '/')
        return WithSlash(value);
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder =
        WithSlash(tmp && tmp[0] == '/' ? tmp : "/tmp") + "dudi-runtime-" + std::to_string(getuid());
    // Every user can make names in the temporary folder: another user may have made this
    // one first, or put a link there, to hold our lock or read our socket.
    mkdir(folder.c_str(), 0700);
    return IsPrivateFolder(folder) ? folder + "/" : "";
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
