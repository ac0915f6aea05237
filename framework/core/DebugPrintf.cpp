/*
 * Formats into a wide string, narrows it with WStringToString and sends it to the platform debug
 * output.
 */
#include "core/DebugPrintf.h"

#include "core/StringFormat.h"
#include "core/StringHelpers.h"
#include "platform/system/DebugOutput.h"

#include <cstdarg>

namespace Dudi
{

void OutputDebugPrintf(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::wstring text = WVFormat(format, args);
    va_end(args);
    platform::DebugOutput(WStringToString(text));
}

} // namespace Dudi
