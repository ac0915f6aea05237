#include "PresentPath.h"

#include <algorithm>
#include <cctype>

namespace platform
{

namespace
{
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// What OpenGL drivers that rasterise on the processor call themselves: Mesa's llvmpipe,
// softpipe and the old swrast ("Software Rasterizer", or "Mesa X11" through its X
// driver), and Microsoft's "GDI Generic" where a Windows desktop has no driver.
bool IsSoftwareRasteriser(const std::string& glRenderer)
{
    const std::string name = Lower(glRenderer);
    for (const char* mark :
         {"llvmpipe", "softpipe", "swrast", "software rasterizer", "mesa x11", "gdi generic"})
        if (name.find(mark) != std::string::npos)
            return true;
    return false;
}
} // namespace

PresentPath ChoosePresentPath(const std::string& sdlRenderer, const std::string& glRenderer)
{
    if (sdlRenderer.empty() || Lower(sdlRenderer) == "software")
        return PresentPath::Surface;
    return IsSoftwareRasteriser(glRenderer) ? PresentPath::Surface : PresentPath::Renderer;
}

} // namespace platform
