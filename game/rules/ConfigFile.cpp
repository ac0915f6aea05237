// The element walk over the framework's XML reader and the attribute readers.
#include "game/rules/ConfigFile.h"

#include "game/base/TextPieces.h"

#include "core/StringHelpers.h"
#include "platform/system/DebugOutput.h"
#include "resources/XMLParser.h"

namespace Dudi
{

namespace
{

// Looks the name up in the element's attribute map. A non-null result points into the element
// itself, so it is good only while that element is.
const std::wstring* FindAttribute(const XMLElement& element, const wchar_t* name)
{
    const auto found = element.mAttributes.find(name);
    return found == element.mAttributes.end() ? nullptr : &found->second;
}

} // namespace

bool ReadStartElements(const std::string& path, const std::function<void(const XMLElement&)>& visit)
{
    XMLParser parser;
    if (!parser.OpenFile(path))
        return false;
    XMLElement element;
    while (parser.NextElement(&element))
    {
        // Elements of any other type are skipped, so visit sees each start tag once, in document
        // order.
        if (element.mType == XML_START)
            visit(element);
    }
    // A parse failure still answers true: whatever the visits did before the stop stays applied,
    // and only the debug report tells of it.
    if (parser.HasFailed())
        ReportFileProblem("File", path,
                          "reading stopped at line " + std::to_string(parser.GetCurrentLineNum()) +
                              ": " + WStringToString(parser.GetErrorText()));
    return true;
}

bool ReadInt(const XMLElement& element, const wchar_t* name, int& value)
{
    const std::wstring* text = FindAttribute(element, name);
    if (text != nullptr)
        value = LeadingInt(*text);
    return text != nullptr;
}

bool ReadFloat(const XMLElement& element, const wchar_t* name, float& value)
{
    const std::wstring* text = FindAttribute(element, name);
    if (text != nullptr)
        value = static_cast<float>(LeadingDouble(*text));
    return text != nullptr;
}

bool ReadFlag(const XMLElement& element, const wchar_t* name, bool& value)
{
    // Any integer other than 0 reads as true, so "2" sets the flag, and a value that is no number
    // reads 0, which is false.
    int number = 0;
    if (!ReadInt(element, name, number))
        return false;
    value = number != 0;
    return true;
}

bool ReadText(const XMLElement& element, const wchar_t* name, std::string& value)
{
    const std::wstring* text = FindAttribute(element, name);
    if (text != nullptr)
        value = WStringToString(*text);
    return text != nullptr;
}

bool ReadPoint(const XMLElement& element, const wchar_t* name, float& x, float& y)
{
    const std::wstring* text = FindAttribute(element, name);
    if (text == nullptr)
        return false;
    const auto pieces = SplitBySpaces(*text);
    // For "10 20", x becomes 10 and y becomes 20. Both are written only after the count is
    // checked, so a bad value never changes just one coordinate.
    if (pieces.size() != 2)
        return false;
    x = static_cast<float>(LeadingDouble(pieces[0]));
    y = static_cast<float>(LeadingDouble(pieces[1]));
    return true;
}

void ReportFileProblem(const std::string& kind, const std::string& path, const std::string& text)
{
    platform::DebugOutput(kind + " " + path + ": " + text + "\n");
}

int CornerOnScreen(int value, int fallback, int span, const char* attribute,
                   const std::string& levelFile)
{
    // Zero counts as on the screen and span itself does not: with span 1024, 1023 is kept, while
    // 1024 or -1 gives the fallback.
    if (value >= 0 && value < span)
        return value;
    ReportFileProblem("Level file", levelFile,
                      std::string(attribute) + " " + std::to_string(value) +
                          " is off the screen; using " + std::to_string(fallback));
    return fallback;
}

} // namespace Dudi
