// One attribute of a game XML tree node, as TinyXML delivers it (entities decoded, bytes
// kept as they are).
#pragma once

#include <string>

namespace Dudi
{

class CXmlAttribute
{
public:
    std::string mName;
    std::string mValue;
};

} // namespace Dudi
