// Entry of every test program: SDL's dummy drivers and XDG folders of its own, so that
// no test opens a window, plays a sound or touches the user's settings and saves.
#include "platform/Headless.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
std::string gRoot;

void RemoveRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(gRoot, ignored);
}

void UsePrivateFolders()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dudi-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    gRoot = pattern;
    const std::pair<const char*, const char*> folders[] = {{"XDG_DATA_HOME", "data"},
                                                           {"XDG_CONFIG_HOME", "config"},
                                                           {"XDG_CACHE_HOME", "cache"},
                                                           {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [variable, name] : folders)
    {
        const std::string path = gRoot + "/" + name;
        std::filesystem::create_directory(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        setenv(variable, path.c_str(), 1);
    }
    std::atexit(RemoveRoot);
}
} // namespace

int main(int argc, char** argv)
{
    platform::UseHeadlessDrivers();
    UsePrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
