// Any bytes as a font descriptor. Descriptors are read by name, so each input is written
// to a file of its own first and loaded by an image font; every image it names is the
// same small image, so that the glyph commands run to the end. The font then measures and
// draws a line, plain and scaled.
#include "InputFile.h"
#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/FontHost.h"
#include "resources/ImageFont.h"

namespace
{
class AnyImageHost : public Dudi::FontHost
{
public:
    Dudi::MemoryImage* LoadImageFile(const std::string& /*fileName*/, bool /*commitBits*/) override
    {
        auto* image = new Dudi::MemoryImage(nullptr);
        image->Create(64, 32);
        return image;
    }
    void ShowFatalError(const std::string& /*text*/) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzzing::InputFile descriptor("dudi-fuzz-font-", ".txt", data, size);
    AnyImageHost host;
    Dudi::ImageFont font(&host, descriptor.Path());
    Dudi::MemoryImage canvas(nullptr);
    canvas.Create(96, 48);
    Dudi::Graphics g(&canvas);
    std::wstring line = L"AB ab'\"\\";
    for (wchar_t c : {0x00, 0xFF, 0x100, 0x4E2D, 0xFFFF, 0x1F600})
        line += c;
    for (double scale : {1.0, 0.5})
    {
        font.SetScale(scale);
        font.StringWidth(line);
        font.DrawString(&g, 4, 24, line, Dudi::Color::White, g.mClipRect);
    }
    return 0;
}
