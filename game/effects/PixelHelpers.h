// Pixel operations on the 32-bit ARGB words (0xAARRGGBB, row after row) of memory
// images: set alpha, fill, one pixel read or written, box blur and saturated addition.
// Each asks the image for its words (making them when needed) and tells it when it
// changed them. A null image is left alone.
#pragma once

#include <cstdint>

namespace Dudi
{

class MemoryImage;

// Sets the alpha of every pixel, keeping its colour. With keepFaint, pixels of alpha 10
// or less keep theirs, and an alpha below 10 changes nothing at all.
void SetImageAlpha(MemoryImage* image, uint8_t alpha, bool keepFaint);

void FillImage(MemoryImage* image, uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue);

// Only inside the image; with commit, the image is told that its pixels changed.
void SetImagePixel(MemoryImage* image, int x, int y, uint32_t argb, bool commit);

// False outside the image; otherwise the pixel goes to argb and the result says whether
// its alpha is non-zero.
bool GetImagePixel(MemoryImage* image, int x, int y, uint32_t* argb);

// Every destination pixel but those of the last column and the last row becomes the
// per-channel average (truncated) of the source pixels with non-zero alpha in the square
// of the given radius around it; a pixel whose square holds none keeps its value. The
// time is linear in the pixels, whatever the radius.
void BlurImage(MemoryImage* destination, MemoryImage* source, int radius);

// Lays source over destination with its corner at (x, y): where both pixels have alpha
// of 125 or more, the destination's red, green and blue become the sums capped at 255
// and its alpha stays.
void AddImageSaturated(MemoryImage* destination, MemoryImage* source, int x, int y);

} // namespace Dudi
