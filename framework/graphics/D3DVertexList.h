// The vertices of one polygon on their way to the 3-D device: room for 100 in the list
// itself, more on the heap, and the interpolation that clipping cuts edges with.
#pragma once

#include "platform/video/Device3D.h"

#include <cstdint>
#include <vector>

namespace Dudi
{

using D3DVertex = platform::Vertex3D;

class D3DVertexList
{
public:
    static constexpr int kInlineCapacity = 100;

    int Size() const { return mSize; }
    bool Empty() const { return mSize == 0; }
    void Clear() { mSize = 0; }
    int Capacity() const { return mHeap.empty() ? kInlineCapacity : int(mHeap.size()); }
    // Doubles the capacity when full; the first growth moves the vertices to the heap.
    void Add(const D3DVertex& vertex)
    {
        if (mSize == Capacity())
        {
            std::vector<D3DVertex> grown(size_t(Capacity()) * 2);
            std::copy(Data(), Data() + mSize, grown.begin());
            mHeap.swap(grown);
        }
        Data()[mSize++] = vertex;
    }
    D3DVertex* Data() { return mHeap.empty() ? mInline : mHeap.data(); }
    const D3DVertex* Data() const { return mHeap.empty() ? mInline : mHeap.data(); }
    D3DVertex& operator[](int index) { return Data()[index]; }
    const D3DVertex& operator[](int index) const { return Data()[index]; }

    // By coordinate number: 0 x, 1 y, 2 depth (always 0), 3 u, 4 v; anything else 0.
    static float GetCoord(const D3DVertex& vertex, int coord)
    {
        switch (coord)
        {
        case 0:
            return vertex.x;
        case 1:
            return vertex.y;
        case 3:
            return vertex.u;
        case 4:
            return vertex.v;
        default:
            return 0;
        }
    }

    // a moved towards b by t: positions and texture coordinates, and the colour channel
    // by channel (truncated towards zero) when the two colours differ.
    static D3DVertex Interpolate(const D3DVertex& a, const D3DVertex& b, float t)
    {
        D3DVertex out = a;
        out.x = a.x + (b.x - a.x) * t;
        out.y = a.y + (b.y - a.y) * t;
        out.u = a.u + (b.u - a.u) * t;
        out.v = a.v + (b.v - a.v) * t;
        if (a.color != b.color)
        {
            uint32_t color = 0;
            for (int shift = 24; shift >= 0; shift -= 8)
            {
                const int from = int((a.color >> shift) & 0xFF);
                const int to = int((b.color >> shift) & 0xFF);
                const int channel = int(float(from) + float(to - from) * t);
                color |= uint32_t(channel & 0xFF) << shift;
            }
            out.color = color;
        }
        return out;
    }

private:
    D3DVertex mInline[kInlineCapacity];
    int mSize = 0;
    std::vector<D3DVertex> mHeap;
};

} // namespace Dudi
