// What the end-to-end tests share: reading what a program wrote, and waiting for what
// a program or the X server does in its own time.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e
{

// The whole file; empty when there is none.
inline std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The processes that the program started and that still run (its report viewer).
inline std::vector<int> ChildrenOf(int pid)
{
    std::vector<int> children;
    std::error_code gone;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", gone))
    {
        std::ifstream list(task.path() / "children");
        int child = 0;
        while (list >> child)
            children.push_back(child);
    }
    return children;
}

constexpr uint32_t kTenSecondsMs = 10000;

// Checks the condition every 20 ms for at most that many checks.
inline bool WithinChecks(int checks, const std::function<bool()>& condition)
{
    for (int i = 0; i < checks; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Checks the condition every 20 ms for at most ten seconds.
inline bool Within10Seconds(const std::function<bool()>& condition)
{
    return WithinChecks(500, condition);
}

// Checks the condition every 20 ms for at most a minute: a program started under the
// sanitizers on a busy machine, or a window manager starting there, takes a while.
inline bool WithinAMinute(const std::function<bool()>& condition)
{
    return WithinChecks(3000, condition);
}

// Waits, for at most a minute, until the game's output says that its main menu is up:
// its loop then runs and takes in what happens to its window. A start under the
// sanitizers on a busy machine takes several seconds.
inline bool MainMenuReached(const std::string& outputPath)
{
    return WithinAMinute([&]
                         { return Slurp(outputPath).find("Main menu after ") != std::string::npos; });
}

} // namespace e2e
