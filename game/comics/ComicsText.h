// Small readers shared by the comic strips and the comic pages.
#pragma once

#include <string>

namespace Dudi
{

class ComicsHost;
class Font;

// Decimal numbers of attribute values; text that is not a number reads 0.
int ReadInt(const std::wstring& text);
float ReadFloat(const std::wstring& text);
// The font of the id with the screen's scale, null when the resources lack it.
Font* ScaledFont(ComicsHost& host, const std::string& id);

} // namespace Dudi
