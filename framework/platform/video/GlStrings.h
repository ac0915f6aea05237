// The names an OpenGL driver gives itself: who made it, what it draws with and its
// version, as glGetString tells them for the context that SDL made current.
#pragma once

#include <string>

namespace platform
{

struct GlStrings
{
    std::string vendor;
    std::string renderer;
    std::string version;
};

// Those of the current OpenGL context; all empty when none is current.
GlStrings ReadGlStrings();

} // namespace platform
