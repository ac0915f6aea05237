// Installs the crash catcher when the program is loaded, ahead of every static object
// of the default order, and takes it away again at exit.
#include "CrashCatcher.h"

#include <cstdlib>

namespace
{

struct InstallAtLoad
{
    InstallAtLoad()
    {
        Dudi::CrashCatcher::Install();
        std::atexit(&Dudi::CrashCatcher::Uninstall);
    }
};

InstallAtLoad gInstallAtLoad __attribute__((init_priority(101)));

} // namespace
