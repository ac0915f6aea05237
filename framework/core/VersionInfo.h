// The product version that a Windows executable or library carries in its version
// resource: the "ProductVersion" string of the US English string table, in the Unicode
// (040904B0) or the Western (040904E4) code page, the first found. Files without one, an
// ELF executable among them, have none.
#pragma once

#include <string>

namespace Dudi
{

// The version in Latin-1; empty when the bytes hold none or are damaged.
std::string ProductVersionOfImage(const std::string& bytes);

} // namespace Dudi
