// The debugger output channel: run statistics, loading times and display set-up lines.
// Lines go to standard error unless a sink (a test, a log window) takes them.
#pragma once

#include <functional>
#include <string>

namespace platform
{

void DebugOutput(const std::string& text);

using DebugSink = std::function<void(const std::string&)>;
// Replaces where debug output goes; an empty sink restores standard error.
void SetDebugSink(DebugSink sink);

} // namespace platform
