// The commands of a demo file as text: a summary of the header, then one line per
// command with the update it comes at. The demo_list tool prints it; tests read
// recordings through it.
#pragma once

#include "app/DemoFile.h"

#include <string>
#include <vector>

namespace Dudi
{

// "<update> <command and payload>" per command in stream order, time padding included.
// A command that cannot be read ends the list with a line saying where.
std::vector<std::string> ListDemoCommands(const DemoFile& demo);

// The header's fields: version, seed, program version, updates, markers, stream size.
std::vector<std::string> DescribeDemoHeader(const DemoFile& demo);

} // namespace Dudi
