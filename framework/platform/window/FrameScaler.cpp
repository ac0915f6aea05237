#include "FrameScaler.h"

#include <algorithm>
#include <cstring>

namespace platform
{

namespace
{
// The source index under the centre of each of count target pixels spread over size.
std::vector<int> CentresOf(int size, int count)
{
    std::vector<int> map(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        map[size_t(i)] =
            int(std::min<int64_t>((int64_t(2) * i + 1) * size / (int64_t(2) * count), size - 1));
    return map;
}

// The target pixels whose source lies in [first, end): a range of the map.
void RangeOf(const std::vector<int>& map, int first, int end, int& from, int& to)
{
    from = int(std::lower_bound(map.begin(), map.end(), first) - map.begin());
    to = int(std::lower_bound(map.begin(), map.end(), end) - map.begin());
}
} // namespace

void FrameScaler::Fit(int frameWidth, int frameHeight, int clientWidth, int clientHeight)
{
    mFrameWidth = frameWidth;
    if (frameWidth <= 0 || frameHeight <= 0 || clientWidth <= 0 || clientHeight <= 0)
    {
        mPlacement = Rect{};
        mColumns.clear();
        mRows.clear();
        return;
    }
    int width = clientWidth;
    int height = clientHeight;
    // Bars above and below for a frame wider than the client area, else at the sides.
    if (int64_t(frameWidth) * clientHeight > int64_t(frameHeight) * clientWidth)
        height = int(int64_t(frameHeight) * clientWidth / frameWidth);
    else
        width = int(int64_t(frameWidth) * clientHeight / frameHeight);
    width = std::max(width, 1);
    height = std::max(height, 1);
    mPlacement = Rect{(clientWidth - width) / 2, (clientHeight - height) / 2, width, height};
    mColumns = CentresOf(frameWidth, width);
    mRows = CentresOf(frameHeight, height);
}

Rect FrameScaler::ClientArea(const Rect& frameArea) const
{
    int left, right, top, bottom;
    RangeOf(mColumns, frameArea.x, frameArea.Right(), left, right);
    RangeOf(mRows, frameArea.y, frameArea.Bottom(), top, bottom);
    const Rect area{mPlacement.x + left, mPlacement.y + top, right - left, bottom - top};
    return area.IsEmpty() ? Rect{} : area;
}

void FrameScaler::Scale(const uint32_t* frame, const Rect& area, uint8_t* out, int pitch,
                        uint32_t alpha) const
{
    if (!mPlacement.Contains(area) || area.IsEmpty())
        return;
    const int* columns = mColumns.data() + (area.x - mPlacement.x);
    const size_t bytes = size_t(area.width) * 4;
    int lastRow = -1;
    const uint8_t* lastOut = nullptr;
    for (int y = 0; y < area.height; ++y, out += pitch)
    {
        const int row = mRows[size_t(area.y - mPlacement.y + y)];
        // Enlarged frames repeat rows: the row scaled last is copied as it stands.
        if (row == lastRow)
        {
            std::memcpy(out, lastOut, bytes);
            continue;
        }
        const uint32_t* source = frame + size_t(row) * size_t(mFrameWidth);
        auto* pixels = reinterpret_cast<uint32_t*>(out);
        for (int x = 0; x < area.width; ++x)
            pixels[x] = source[columns[x]] | alpha;
        lastRow = row;
        lastOut = out;
    }
}

} // namespace platform
