/*
 * Gives each instance a new, uniquely named folder under TMPDIR (or /tmp when TMPDIR is unset or
 * empty), reads and writes files by names relative to it, and deletes the whole tree on
 * destruction.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support
{

TempFolder::TempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dudi-case-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    // mkdtemp has replaced the X's in place; the trailing '/' lets Write and Read append relative
    // names directly.
    mPath = pattern + "/";
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string TempFolder::Write(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path path = mPath + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path.string();
}

std::string TempFolder::Read(const std::string& relative) const
{
    std::ifstream in(mPath + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace testing_support
