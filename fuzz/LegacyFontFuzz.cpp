// Any bytes as the widths file of a legacy font: the font is made over a small strip
// of glyphs, measured and drawn with every character the file can name, so that
// whatever widths it declares stay within the strip.
#include "InputFile.h"

#include "graphics/Graphics.h"
#include "graphics/MemoryImage.h"
#include "resources/ImageFont.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Dudi::MemoryImage* const strip = []
    {
        auto* image = new Dudi::MemoryImage(nullptr);
        image->Create(40, 14);
        std::fill_n(image->GetBits(), 40 * 14, 0xFFFFFFFFu);
        return image;
    }();
    static Dudi::MemoryImage* const screen = []
    {
        auto* image = new Dudi::MemoryImage(nullptr);
        image->Create(64, 48);
        return image;
    }();
    static const std::wstring text = []
    {
        std::wstring all;
        for (wchar_t c = 1; c < 256; ++c)
            all += c;
        return all;
    }();
    const fuzzing::InputFile input("fuzz-widths-", ".txt", data, size);
    Dudi::ImageFont font(strip, input.Path());
    font.StringWidth(text);
    Dudi::Graphics g(screen);
    font.DrawString(&g, 2, 20, text, Dudi::Color(255, 255, 255, 255), Dudi::Rect(0, 0, 64, 48));
    return 0;
}
