/*
 * Works on the image's words directly through GetBits; the whole-image writers end with
 * BitsChanged, and SetImagePixel calls it only on commit. ChannelSums totals the non-transparent
 * pixels per channel, and BlurImage keeps one per source column and turns them into running totals
 * along each row.
 */
#include "PixelHelpers.h"

#include "graphics/MemoryImage.h"

#include <algorithm>
#include <vector>

namespace Dudi
{

namespace
{
// Channel sums of the pixels with non-zero alpha, and how many there are.
struct ChannelSums
{
    uint64_t alpha = 0;
    uint64_t red = 0;
    uint64_t green = 0;
    uint64_t blue = 0;
    uint64_t count = 0;

    void Add(uint32_t pixel, int sign)
    {
        // Fully transparent pixels add nothing, to the colour sums or to the count, so they never
        // dilute an average.
        if ((pixel >> 24) == 0)
            return;
        // A sign of -1 subtracts through unsigned wrap-around; as only pixels added
        // before are taken away, every sum stays exact.
        const uint64_t factor = uint64_t(int64_t(sign));
        alpha += factor * (pixel >> 24);
        red += factor * ((pixel >> 16) & 0xFF);
        green += factor * ((pixel >> 8) & 0xFF);
        blue += factor * (pixel & 0xFF);
        count += factor;
    }
};

// Null outside the image.
uint32_t* PixelAt(MemoryImage* image, int x, int y)
{
    if (!image || x < 0 || y < 0 || x >= image->GetWidth() || y >= image->GetHeight())
        return nullptr;
    return image->GetBits() + size_t(y) * size_t(image->GetWidth()) + size_t(x);
}

// Subtracting running totals at two columns leaves the sums of the columns between them: the
// totals at last + 1 minus those at first cover columns first..last.
ChannelSums Difference(const ChannelSums& high, const ChannelSums& low)
{
    return {high.alpha - low.alpha, high.red - low.red, high.green - low.green,
            high.blue - low.blue, high.count - low.count};
}
} // namespace

void SetImageAlpha(MemoryImage* image, uint8_t alpha, bool keepFaint)
{
    if (!image || (keepFaint && alpha < 10))
        return;
    uint32_t* bits = image->GetBits();
    const size_t count = size_t(image->GetWidth()) * size_t(image->GetHeight());
    for (size_t i = 0; i < count; ++i)
    {
        if (keepFaint && (bits[i] >> 24) <= 10)
            continue;
        // Only the top byte is replaced: 0x80FF0000 with alpha 0x40 becomes 0x40FF0000.
        bits[i] = (bits[i] & 0x00FFFFFF) | uint32_t(alpha) << 24;
    }
    image->BitsChanged();
}

void FillImage(MemoryImage* image, uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
{
    if (!image)
        return;
    uint32_t* bits = image->GetBits();
    const size_t count = size_t(image->GetWidth()) * size_t(image->GetHeight());
    std::fill(bits, bits + count,
              uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue));
    image->BitsChanged();
}

void SetImagePixel(MemoryImage* image, int x, int y, uint32_t argb, bool commit)
{
    uint32_t* pixel = PixelAt(image, x, y);
    if (!pixel)
        return;
    *pixel = argb;
    if (commit)
        image->BitsChanged();
}

bool GetImagePixel(MemoryImage* image, int x, int y, uint32_t* argb)
{
    const uint32_t* pixel = PixelAt(image, x, y);
    if (!pixel)
        return false;
    *argb = *pixel;
    // A transparent pixel inside the image still fills argb, yet returns false.
    return (*argb >> 24) != 0;
}

// The window sums are kept per source column over the rows of the window, sliding down
// one row per destination row, and summed across the window's columns from running
// totals along the row: each source pixel is added and removed once.
void BlurImage(MemoryImage* destination, MemoryImage* source, int radius)
{
    if (!destination || !source)
        return;
    const int64_t sourceWidth = source->GetWidth();
    const int64_t sourceHeight = source->GetHeight();
    const int64_t width = destination->GetWidth();
    const int64_t height = destination->GetHeight();
    std::vector<uint32_t> sourceCopy;
    const uint32_t* sourceBits = source->GetBits();
    // Blurring in place reads from a copy, since destination rows are overwritten while rows of
    // the source are still entering the window.
    if (source == destination)
    {
        sourceCopy.assign(sourceBits, sourceBits + sourceWidth * sourceHeight);
        sourceBits = sourceCopy.data();
    }
    uint32_t* bits = destination->GetBits();
    // A square wider than both images covers all of the source from every pixel.
    const int64_t reach = std::min<int64_t>(radius, std::max(sourceWidth, sourceHeight) + 1);
    // A negative radius or an empty source writes no pixel, though the destination is still told
    // it changed.
    if (reach >= 0 && sourceWidth > 0 && sourceHeight > 0)
    {
        const size_t columnCount = size_t(sourceWidth);
        // columns[x] holds column x summed over those rows of the window that lie in the source.
        std::vector<ChannelSums> columns(columnCount);
        // runningTotals[x + 1] holds columns 0..x and runningTotals[0] stays zero, so any span of
        // columns is one Difference.
        std::vector<ChannelSums> runningTotals(columnCount + 1);
        const auto addRow = [&](int64_t row, int sign)
        {
            if (row < 0 || row >= sourceHeight)
                return;
            const uint32_t* pixels = sourceBits + row * sourceWidth;
            for (int64_t x = 0; x < sourceWidth; ++x)
                columns[size_t(x)].Add(pixels[x], sign);
        };
        for (int64_t row = 0; row <= reach; ++row)
            addRow(row, 1);
        for (int64_t y = 0; y < height - 1; ++y)
        {
            if (y > 0)
            {
                // The window slides down one row, and addRow ignores rows outside the source. With
                // reach 2 at y 3, row 5 enters and row 0 leaves, giving rows 1..5.
                addRow(y + reach, 1);
                addRow(y - reach - 1, -1);
            }
            for (int64_t x = 0; x < sourceWidth; ++x)
            {
                const ChannelSums& column = columns[size_t(x)];
                const ChannelSums& before = runningTotals[size_t(x)];
                runningTotals[size_t(x) + 1] = {
                    before.alpha + column.alpha, before.red + column.red,
                    before.green + column.green, before.blue + column.blue,
                    before.count + column.count};
            }
            uint32_t* row = bits + y * width;
            for (int64_t x = 0; x < width - 1; ++x)
            {
                // first > last only when x lies more than reach past the source's right edge, as
                // when the destination is wider.
                const int64_t first = std::max<int64_t>(0, x - reach);
                const int64_t last = std::min(sourceWidth - 1, x + reach);
                if (first > last)
                    continue;
                const ChannelSums sums =
                    Difference(runningTotals[size_t(last) + 1], runningTotals[size_t(first)]);
                // A window of only transparent pixels leaves the destination pixel as it was.
                if (sums.count == 0)
                    continue;
                // Each channel average is truncated: red sums of 500 over 3 pixels give 166.
                row[x] = uint32_t(sums.alpha / sums.count) << 24 |
                         uint32_t(sums.red / sums.count) << 16 |
                         uint32_t(sums.green / sums.count) << 8 | uint32_t(sums.blue / sums.count);
            }
        }
    }
    destination->BitsChanged();
}

void AddImageSaturated(MemoryImage* destination, MemoryImage* source, int x, int y)
{
    if (!destination || !source)
        return;
    const int64_t width = destination->GetWidth();
    const int64_t height = destination->GetHeight();
    const int64_t sourceWidth = source->GetWidth();
    const int64_t sourceHeight = source->GetHeight();
    const uint32_t* sourceBits = source->GetBits();
    uint32_t* bits = destination->GetBits();
    // Clip to the overlap so both indices stay in range: with y = -3, source rows start at 3, and
    // columns stop where sx + x reaches the destination's width.
    const int64_t firstRow = std::max<int64_t>(0, -int64_t(y));
    const int64_t lastRow = std::min(sourceHeight, height - y);
    const int64_t firstColumn = std::max<int64_t>(0, -int64_t(x));
    const int64_t lastColumn = std::min(sourceWidth, width - x);
    for (int64_t sy = firstRow; sy < lastRow; ++sy)
    {
        for (int64_t sx = firstColumn; sx < lastColumn; ++sx)
        {
            const uint32_t over = sourceBits[sy * sourceWidth + sx];
            uint32_t& under = bits[(sy + y) * width + sx + x];
            // A pixel below alpha 125 on either side leaves the destination pixel unchanged.
            if ((over >> 24) < 125 || (under >> 24) < 125)
                continue;
            uint32_t sum = under & 0xFF000000;
            // Shifts 0, 8 and 16 are blue, green and red. Red 200 + 100 gives 255 and blue 20 + 30
            // gives 50, and the alpha kept above is the destination's.
            for (int shift = 0; shift <= 16; shift += 8)
            {
                const uint32_t channel = ((under >> shift) & 0xFF) + ((over >> shift) & 0xFF);
                sum |= std::min<uint32_t>(channel, 0xFF) << shift;
            }
            under = sum;
        }
    }
    destination->BitsChanged();
}

} // namespace Dudi
