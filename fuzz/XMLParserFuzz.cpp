// Any bytes through the XML reader, from memory through the pak layer, to the end or
// the first error.
#include "core/PakInterface.h"
#include "resources/XMLParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Dudi::PakFile* file = Dudi::PakOpenMemory(data, size);
    if (!file)
        return 0;
    Dudi::XMLParser parser;
    parser.OpenFile(file, "fuzz.xml");
    Dudi::XMLElement element;
    while (parser.NextElement(&element))
    {
    }
    return 0;
}
