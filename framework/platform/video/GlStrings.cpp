/*
 * Reads the current OpenGL context's vendor, renderer and version strings through glGetString,
 * which is looked up via SDL.
 */
#include "GlStrings.h"

#include <SDL.h>

namespace platform
{

GlStrings ReadGlStrings()
{
    GlStrings strings;
    // With no current context, all three strings stay empty.
    if (!SDL_GL_GetCurrentContext())
        return strings;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString)
        return strings;
    const auto text = [getString](unsigned name)
    {
        const unsigned char* value = getString(name);
        // A null answer from the driver becomes an empty string.
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    // The glGetString names for vendor, renderer and version.
    constexpr unsigned kVendor = 0x1F00;
    constexpr unsigned kRenderer = 0x1F01;
    constexpr unsigned kVersion = 0x1F02;
    strings.vendor = text(kVendor);
    strings.renderer = text(kRenderer);
    strings.version = text(kVersion);
    return strings;
}

} // namespace platform
