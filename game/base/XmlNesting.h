// How deep TinyXML would nest the elements of a text, found without recursion: TinyXML
// parses each nested element with a deeper call, so a hostile file can exhaust the stack
// before the tree exists.
#pragma once

#include <cstddef>
#include <string>

namespace Dudi
{

// The deepest element nesting TinyXML reaches when it parses text in its legacy
// encoding, never less. Counting stops as soon as it passes limit.
size_t DeepestElementNesting(const std::string& text, size_t limit);

} // namespace Dudi
