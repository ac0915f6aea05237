// Makes a folder the working folder for a scope, so that relative names (archives,
// sound and data paths) resolve inside it; the previous one comes back at the end.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support
{

class ScopedWorkingFolder
{
public:
    explicit ScopedWorkingFolder(const std::string& folder)
        : mPrevious(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingFolder() { std::filesystem::current_path(mPrevious); }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::filesystem::path mPrevious;
};

} // namespace testing_support
