/*
 * Builds a Windows-style command line: the process's arguments are read NUL-separated from
 * /proc/self/cmdline and joined with spaces, quoting those that hold blanks.
 */
#include "CommandLine.h"

#include <fstream>
#include <iterator>

namespace platform
{

std::string JoinCommandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments)
    {
        if (!line.empty())
            line += ' ';
        // Only spaces, tabs and emptiness bring quotes: {"prog", "a b", ""} gives prog "a b" "".
        if (argument.empty() || argument.find_first_of(" \t") != std::string::npos)
            line += '"' + argument + '"';
        else
            line += argument;
    }
    return line;
}

std::vector<std::string> ProcessArguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::string current;
    for (const char c : raw)
    {
        // Each argument ends in a NUL, the last included, so empty arguments are kept; the check
        // after the loop catches a last argument without one.
        if (c == '\0')
        {
            arguments.push_back(current);
            current.clear();
        }
        else
        {
            current += c;
        }
    }
    if (!current.empty())
        arguments.push_back(current);
    return arguments;
}

std::string ProcessCommandLine()
{
    return JoinCommandLine(ProcessArguments());
}

} // namespace platform
