#include "platform/window/PresentPath.h"

#include <gtest/gtest.h>
#include <ostream>

namespace
{

using platform::PresentPath;

struct PathCase
{
    const char* sdlRenderer;
    const char* glRenderer;
    PresentPath expected;
};

void PrintTo(const PathCase& c, std::ostream* out)
{
    *out << '"' << c.sdlRenderer << "\" on \"" << c.glRenderer << '"';
}

class PresentPathTest : public testing::TestWithParam<PathCase>
{
};

// A graphics card keeps the renderer; a rasteriser on the processor, SDL's own software
// renderer, or no renderer at all give the window's surface.
TEST_P(PresentPathTest, ChoosesTheSurfaceWhereTheRendererDrawsInSoftware)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(platform::ChoosePresentPath(c.sdlRenderer, c.glRenderer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, PresentPathTest,
    testing::Values(
        PathCase{"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", PresentPath::Surface},
        PathCase{"opengles2", "llvmpipe (LLVM 11.0.1, 128 bits)", PresentPath::Surface},
        PathCase{"opengl", "softpipe", PresentPath::Surface},
        PathCase{"opengl", "Software Rasterizer", PresentPath::Surface},
        PathCase{"opengl", "Mesa X11", PresentPath::Surface},
        PathCase{"opengl", "GDI Generic", PresentPath::Surface},
        PathCase{"opengl", "swrast", PresentPath::Surface},
        PathCase{"software", "", PresentPath::Surface},
        PathCase{"", "", PresentPath::Surface},
        PathCase{"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", PresentPath::Renderer},
        PathCase{"opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", PresentPath::Renderer},
        PathCase{"opengl", "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)",
                 PresentPath::Renderer},
        PathCase{"opengles2", "Mali-G52", PresentPath::Renderer},
        PathCase{"opengl", "virgl (Intel(R) Iris(R) Xe Graphics)", PresentPath::Renderer},
        // An OpenGL renderer whose driver did not name itself is taken at its word.
        PathCase{"opengl", "", PresentPath::Renderer},
        PathCase{"direct3d11", "", PresentPath::Renderer},
        PathCase{"metal", "", PresentPath::Renderer}));

} // namespace
