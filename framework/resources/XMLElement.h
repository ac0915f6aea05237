// One piece of an XML file as XMLParser hands it out: a start or end tag, a run of text
// or a processing instruction, with where it stands in the file's tree of tags.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Dudi
{

enum XMLElementType : int32_t
{
    XML_NONE = 0, // nothing read
    XML_START = 1,
    XML_END = 2,
    XML_TEXT = 3,
    XML_INSTRUCTION = 4, // "<?target ...?>"
    XML_COMMENT = 5,     // only while one is read; never handed out
};

struct XMLElement
{
    XMLElementType mType = XML_NONE;
    // The enclosing start tags joined by '/': for a start tag its parent's path, for an
    // end tag the path that still includes the element it closes.
    std::wstring mSection;
    // Tag name, text or instruction target.
    std::wstring mValue;
    // An instruction's body after its target, leading whitespace included.
    std::wstring mInstruction;
    // A start tag's attributes; a name given twice keeps its last value.
    std::map<std::wstring, std::wstring> mAttributes;
};

} // namespace Dudi
