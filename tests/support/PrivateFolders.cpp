#include "PrivateFolders.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace testing_support
{

namespace
{
std::string gRoot;

void RemoveRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(gRoot, ignored);
}
} // namespace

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
    // A death test's copy of the program runs the test again and ends through exit() or a
    // signal without destroying the test's folders, and after a signal without removing
    // its own root: made in this root, they go with it. The root itself is the temporary
    // folder, not one below it, to leave room for socket paths in the folders made there.
    setenv("TMPDIR", gRoot.c_str(), 1);
    std::atexit(RemoveRoot);
}

} // namespace testing_support
