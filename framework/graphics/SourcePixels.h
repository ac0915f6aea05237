// The readers through which drawing takes a memory image's pixels by index: its ARGB words,
// or the palette entries of its indices, so that a palettised source is never expanded just
// to be drawn.
#pragma once

#include "graphics/MemoryImage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Dudi
{

struct WordSource
{
    const uint32_t* words;
    uint32_t operator()(size_t i) const { return words[i]; }
    void Copy(uint32_t* dest, size_t i, int count) const
    {
        std::memmove(dest, words + i, size_t(count) * sizeof(uint32_t));
    }
};

struct PaletteSource
{
    const uint8_t* indices;
    const uint32_t* palette;
    uint32_t operator()(size_t i) const { return palette[indices[i]]; }
    void Copy(uint32_t* dest, size_t i, int count) const
    {
        for (int k = 0; k < count; ++k)
            dest[k] = palette[indices[i + size_t(k)]];
    }
};

// Whether the image has pixels to be read: a source whose only pixels are on a surface
// that cannot be locked or was lost has none, and drawing it draws nothing.
inline bool HasSourcePixels(MemoryImage& image)
{
    return image.mColorTable || image.GetBits();
}

// Runs draw(reader) with the image's own reader: its palette when it is palettised,
// otherwise its words.
template <typename Draw>
void WithSource(MemoryImage& image, Draw draw)
{
    if (image.mColorTable)
        draw(PaletteSource{image.mColorIndices.get(), image.mColorTable.get()});
    else
        draw(WordSource{image.GetBits()});
}

} // namespace Dudi
