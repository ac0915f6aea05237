#include "WebBrowser.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform
{

namespace
{
constexpr const char* kOpener = "xdg-open";

// The first executable of the name in the PATH's folders; empty when there is none.
std::string FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size())
    {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::string();
}
} // namespace

bool IsWebAddress(const std::string& address)
{
    for (unsigned char c : address)
    {
        if (c < 0x20 || c == 0x7F)
            return false;
    }
    const bool http = address.size() > 7 && strncasecmp(address.c_str(), "http://", 7) == 0;
    const bool https = address.size() > 8 && strncasecmp(address.c_str(), "https://", 8) == 0;
    return http || https;
}

bool OpenWebPage(const std::string& address)
{
    if (!IsWebAddress(address))
        return false;
    const std::string opener = FindOnPath(kOpener);
    if (opener.empty())
        return false;
    // The opener runs as a grandchild that the system adopts, so that nobody has to wait
    // for it; the pipe closes unwritten when it has started, or carries the error.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    char* arguments[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(address.c_str()),
                         nullptr};
    const pid_t child = fork();
    if (child < 0)
    {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0)
    {
        // Only calls that are safe after forking a threaded process from here on.
        close(report[0]);
        const pid_t grandchild = fork();
        if (grandchild > 0)
            _exit(0);
        if (grandchild == 0)
            execve(opener.c_str(), arguments, environ);
        // The second fork or the start of the opener failed.
        const int error = errno;
        [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR)
    {
    }
    close(report[0]);
    return got == 0;
}

} // namespace platform
