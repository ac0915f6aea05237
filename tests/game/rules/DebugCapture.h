// Collects the debug output while it lives, where the rules report bad files.
#pragma once

#include "platform/system/DebugOutput.h"

#include <string>

class DebugCapture
{
public:
    DebugCapture()
    {
        platform::SetDebugSink([this](const std::string& text) { mText += text; });
    }
    ~DebugCapture() { platform::SetDebugSink({}); }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    const std::string& Text() const { return mText; }

private:
    std::string mText;
};
