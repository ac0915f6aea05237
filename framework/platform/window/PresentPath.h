// Which way a window's frames reach the desktop. A renderer drawing on a graphics card
// scales and shows a whole frame for next to nothing; the same renderer on a software
// rasteriser (Mesa's llvmpipe and its kin, or SDL's own software renderer) redraws the
// whole window on the processor for every frame, where the window's own surface only
// needs the part that changed.
#pragma once

#include <string>

namespace platform
{

enum class PresentPath
{
    // SDL's renderer: a streaming texture scaled into the window.
    Renderer,
    // The window's own surface, sent to the desktop one changed rectangle at a time.
    Surface,
};

// The path for a renderer of SDL's name (SDL_RendererInfo::name: "opengl", "software"...)
// whose OpenGL driver calls itself glRenderer (GL_RENDERER; empty when it is not OpenGL or
// did not say).
PresentPath ChoosePresentPath(const std::string& sdlRenderer, const std::string& glRenderer);

} // namespace platform
