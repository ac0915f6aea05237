#include "SingleInstance.h"

#include "platform/files/Folders.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{

namespace
{
std::string SafeFileName(const std::string& name)
{
    std::string safe;
    for (const char c : name)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        safe += plain ? c : '_';
    }
    // "." and ".." would name folders, not files.
    if (safe.find_first_not_of('.') == std::string::npos)
        safe += '_';
    return safe;
}

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // An empty path would name the abstract socket that anyone may bind.
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The file's path in the runtime folder; empty when there is no such folder.
std::string InFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() ? "" : folder + name;
}

constexpr int kNotifyAttempts = 50;
constexpr long kNotifyRetryNs = 20L * 1000 * 1000;
} // namespace

SingleInstance::SingleInstance(const std::string& lockName, const std::string& channelName)
    : mFolder(RuntimeFolder()),
      mLockPath(InFolder(mFolder, SafeFileName(lockName) + ".lock")),
      mChannelPath(InFolder(mFolder, SafeFileName(channelName) + ".sock"))
{
}

SingleInstance::~SingleInstance()
{
    if (mSocketFd >= 0)
    {
        close(mSocketFd);
        unlink(mChannelPath.c_str());
    }
    if (mLockFd >= 0)
        close(mLockFd);
}

bool SingleInstance::Acquire()
{
    if (mLockFd >= 0)
        return true;
    // Any lock outside a folder of the user's own could be held by another user to keep
    // the program from starting: better to run unchecked.
    if (mFolder.empty())
        return true;
    MakeFolders(mFolder);
    const int fd = open(mLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true; // no lock can be had here: better to run than to refuse
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        close(fd);
        return false;
    }
    mLockFd = fd;

    // The lock is ours, so a socket file left behind is stale.
    sockaddr_un address;
    if (!MakeAddress(mChannelPath, address))
        return true;
    unlink(mChannelPath.c_str());
    mSocketFd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (mSocketFd < 0)
        return true;
    const mode_t oldMask = umask(0077);
    const bool bound =
        bind(mSocketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    umask(oldMask);
    if (!bound)
    {
        close(mSocketFd);
        mSocketFd = -1;
    }
    return true;
}

bool SingleInstance::Notify(uint32_t wParam, uint32_t lParam)
{
    sockaddr_un address;
    if (!MakeAddress(mChannelPath, address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const uint32_t message[2] = {wParam, lParam};
    bool sent = false;
    for (int attempt = 0; attempt < kNotifyAttempts && !sent; ++attempt)
    {
        sent = sendto(fd, message, sizeof(message), MSG_NOSIGNAL,
                      reinterpret_cast<const sockaddr*>(&address),
                      sizeof(address)) == ssize_t(sizeof(message));
        if (!sent && errno != ENOENT && errno != ECONNREFUSED && errno != EAGAIN)
            break;
        if (!sent)
        {
            timespec pause{0, kNotifyRetryNs};
            nanosleep(&pause, nullptr);
        }
    }
    close(fd);
    return sent;
}

bool SingleInstance::TakeNotification(uint32_t& wParam, uint32_t& lParam)
{
    if (mSocketFd < 0)
        return false;
    uint32_t message[2];
    for (;;)
    {
        const ssize_t got = recv(mSocketFd, message, sizeof(message), MSG_DONTWAIT);
        if (got < 0)
            return false;
        // Anything but a whole notification is dropped.
        if (got == ssize_t(sizeof(message)))
            break;
    }
    wParam = message[0];
    lParam = message[1];
    return true;
}

} // namespace platform
