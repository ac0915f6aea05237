/*
 * Lines go to the installed sink or to standard error. One mutex covers both writing and
 * replacing, so no line reaches a sink while it is being swapped.
 */
#include "DebugOutput.h"

#include <cstdio>
#include <mutex>

namespace platform
{

namespace
{
std::mutex gSinkLock;
DebugSink gSink;
} // namespace

void DebugOutput(const std::string& text)
{
    std::lock_guard<std::mutex> guard(gSinkLock);
    if (gSink)
        gSink(text);
    else
        std::fputs(text.c_str(), stderr);
}

void SetDebugSink(DebugSink sink)
{
    std::lock_guard<std::mutex> guard(gSinkLock);
    gSink = std::move(sink);
}

} // namespace platform
