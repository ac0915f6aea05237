// The process's command line as one text, the way Windows-minded code reads it: the
// program name first, then the arguments separated by blanks, each argument that holds
// a blank (or is empty) in double quotes.
#pragma once

#include <string>
#include <vector>

namespace platform
{

std::string JoinCommandLine(const std::vector<std::string>& arguments);

// The running process's own arguments as it was given them, program name first.
std::vector<std::string> ProcessArguments();

// The running process's own command line, program name included.
std::string ProcessCommandLine();

} // namespace platform
