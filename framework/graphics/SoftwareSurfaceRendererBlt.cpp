// Software surface drawing: straight and mirrored blits from memory images, normal and
// additive. A volatile source is blended straight from its ARGB pixels; every other source
// is read through its premultiplied native values and walked run by run along its
// run-length maps, so that opaque runs are copied, transparent (or, when adding, black)
// runs skipped, and only the rest blended pixel by pixel. The hot blends work on four or
// eight pixels at once with SSE2, with results identical to the one-pixel formulas; the
// 32-bit copies and additive rows take AVX2 where the processor has it.
#include "graphics/SoftwareSurfaceRenderer.h"

#include "graphics/DDImage.h"
#include "graphics/NativeDisplay.h"
#include "graphics/SurfaceBlend.h"
#include "graphics/SurfaceRows.h"

#include <algorithm>
#include <emmintrin.h>
#include <type_traits>
#include <vector>

namespace Dudi
{
namespace
{

using SurfaceBlend::AddScales;
using SurfaceBlend::Fold;
using SurfaceBlend::ScalePacked;
using SurfaceBlend::Spread;

// x / 255 for any 16-bit x, as the vector code divides: a multiply-high and a shift.
constexpr uint32_t DivideBy255(uint32_t x)
{
    return (x * 0x8081u) >> 23;
}
constexpr bool DividesEvery16BitValue()
{
    for (uint32_t x = 0; x < 0x10000; ++x)
        if (DivideBy255(x) != x / 255)
            return false;
    return true;
}
static_assert(DividesEvery16BitValue(), "the multiply-high division by 255 is exact");

// The rows of a source as contiguous values: a table read straight, or through the index
// bytes of a palettised image, gathered into a row of its own.
class SourceRows
{
public:
    SourceRows(const uint32_t* values, const uint8_t* indices) : mValues(values), mIndices(indices)
    {
    }

    const uint32_t* Row(size_t first, int count)
    {
        if (!mIndices)
            return mValues + first;
        mRow.resize(size_t(count));
        for (int i = 0; i < count; ++i)
            mRow[size_t(i)] = mValues[mIndices[first + size_t(i)]];
        return mRow.data();
    }

private:
    const uint32_t* mValues;
    const uint8_t* mIndices;
    std::vector<uint32_t> mRow;
};

// Where one blit reads and writes.
struct BlitArea
{
    const SurfaceTarget& target;
    int x;
    int y;
    const Rect& src;
    size_t srcWidth;

    // Calls draw(destination row, source row values, index of the source row's first pixel).
    template <typename Pixel, typename Draw>
    void EachRow(SourceRows& source, Draw draw) const
    {
        for (int row = 0; row < src.mHeight; ++row)
        {
            const size_t first = size_t(src.mY + row) * srcWidth + size_t(src.mX);
            draw(target.Row<Pixel>(y + row) + x, source.Row(first, src.mWidth), first);
        }
    }
};

// The scales of a 32-bit layout's channel bytes 0, 1, 2 (and 0 for the top byte).
SurfaceRows::ByteFactors ByteFactorsOf(const SurfaceLayout& layout, const AddScales& scales)
{
    SurfaceRows::ByteFactors factors{};
    factors[layout.red.shift / 8] = uint16_t(scales.red);
    factors[layout.green.shift / 8] = uint16_t(scales.green);
    factors[layout.blue.shift / 8] = uint16_t(scales.blue);
    return factors;
}

// The same as 16-bit lanes, for two pixels.
__m128i ByteScales(const SurfaceLayout& layout, const AddScales& scales)
{
    const SurfaceRows::ByteFactors f = ByteFactorsOf(layout, scales);
    return _mm_setr_epi16(short(f[0]), short(f[1]), short(f[2]), short(f[3]), short(f[0]),
                          short(f[1]), short(f[2]), short(f[3]));
}

// ---- Per-pixel kernels: new pixel from the destination pixel d and the source value v.

// The native value written as it is: its low half on 16 bits, all of it on 32.
struct CopyNative
{
    uint32_t operator()(uint32_t, uint32_t v) const { return v; }
};

// A premultiplied value of partial alpha laid over the destination.
template <uint32_t kPackedMask>
struct OverPacked16
{
    uint32_t operator()(uint32_t d, uint32_t v) const
    {
        return ScalePacked(d, (256 - (v >> 24)) >> 3, kPackedMask) + v;
    }
};

struct OverGeneric16
{
    const SurfaceLayout& layout;
    uint32_t operator()(uint32_t d, uint32_t v) const
    {
        return v + SurfaceBlend::ScaleDest(layout, d, 256 - (v >> 24));
    }
};

// The result's top byte is the source's alpha.
struct Over32
{
    uint32_t operator()(uint32_t d, uint32_t v) const
    {
        const uint32_t keep = 256 - (v >> 24);
        return ((((d & 0xFF00FF) * keep) >> 8) & 0xFF00FF) +
               ((((d & 0xFF00) * keep) >> 8) & 0xFF00) + v;
    }
};

// What a tinted blit keeps of the destination: nothing under an opaque pixel of an opaque
// colour, else 256 less the pixel's alpha scaled by the colour's.
struct TintKeep
{
    uint32_t alpha;
    uint32_t operator()(uint32_t v) const
    {
        const uint32_t a = v >> 24;
        return a == 255 && alpha == 255 ? 0 : 256 - a * alpha / 255;
    }
};

// A grey colour scales all three channels of the source alike.
struct TintGreyPacked16
{
    uint32_t packedMask;
    uint32_t grey; // the scaled component >> 3
    TintKeep keep;
    uint32_t operator()(uint32_t d, uint32_t v) const
    {
        return Fold(
            ((Spread(v & 0xFFFF, packedMask) * grey + Spread(d, packedMask) * (keep(v) >> 3)) >>
             5) &
            packedMask);
    }
};

struct TintGrey32
{
    uint32_t grey;
    TintKeep keep;
    uint32_t operator()(uint32_t d, uint32_t v) const
    {
        const uint32_t k = keep(v);
        return ((((d & 0xFF00FF) * k + (v & 0xFF00FF) * grey) >> 8) & 0xFF00FF) |
               ((((d & 0xFF00) * k + (v & 0xFF00) * grey) >> 8) & 0xFF00);
    }
};

struct TintGeneric
{
    const SurfaceLayout& layout;
    AddScales tint;
    TintKeep keep;
    uint32_t operator()(uint32_t d, uint32_t v) const
    {
        return SurfaceBlend::TintOver(layout, d, v, keep(v), tint);
    }
};

struct AddWhite
{
    const SurfaceLayout& layout;
    uint32_t operator()(uint32_t d, uint32_t v) const
    {
        return SurfaceBlend::AddNative(layout, d, v);
    }
};

struct AddTinted
{
    const SurfaceLayout& layout;
    AddScales scale;
    uint32_t operator()(uint32_t d, uint32_t v) const
    {
        return SurfaceBlend::AddNativeScaled(layout, d, v, scale);
    }
};

// Straight from an ARGB source pixel s of alpha a = s >> 24. On the 565 and 555 layouts in
// red-green-blue order the source is packed like a destination pixel and the difference
// scaled by the top five bits of its alpha.
template <uint32_t kPackedMask>
struct DirectPacked16
{
    uint32_t operator()(uint32_t d, uint32_t s) const
    {
        const uint32_t packed =
            kPackedMask == kPacked565
                ? ((s & 0xFC00) << 11) + ((s >> 3) & 0x1F) + ((s >> 8) & 0xF800)
                : ((s >> 3) & 0x1F) + ((s >> 9) & 0x7C00) + ((s & 0xF800) << 10);
        const uint32_t dest = Spread(d, kPackedMask);
        return Fold(((((packed - dest) * (s >> 27)) >> 5) + dest) & kPackedMask);
    }
};

struct DirectGeneric16
{
    const SurfaceLayout& layout;
    uint32_t operator()(uint32_t d, uint32_t s) const
    {
        const uint32_t a = s >> 24;
        const auto channel = [&](const SurfaceChannel& c, uint32_t sc) {
            return ((((sc * a * c.mask) >> 8) + (c.mask >> 1) + (d & c.mask) * (256 - a)) >> 8) &
                   c.mask;
        };
        return channel(layout.red, (s >> 16) & 0xFF) + channel(layout.green, (s >> 8) & 0xFF) +
               channel(layout.blue, s & 0xFF);
    }
};

struct Direct32
{
    uint32_t operator()(uint32_t d, uint32_t s) const
    {
        const uint32_t a = s >> 24;
        const uint32_t redBlue =
            (((((s & 0xFF00FF) - (d & 0xFF00FF)) * a) >> 8) + (d & 0xFF00FF)) & 0xFF00FF;
        const uint32_t green = (((((s & 0xFF00) - (d & 0xFF00)) * a) >> 8) + (d & 0xFF00)) & 0xFF00;
        return redBlue | green;
    }
};

struct DirectGeneric32
{
    const SurfaceLayout& layout;
    uint32_t operator()(uint32_t d, uint32_t s) const
    {
        const uint32_t a = s >> 24;
        const auto channel = [&](const SurfaceChannel& c, uint32_t sc) {
            return (((((sc * a) >> 8) * c.mask) + (c.mask >> 1) + (d & c.mask) * (256 - a)) >> 8) &
                   c.mask;
        };
        return channel(layout.red, (s >> 16) & 0xFF) + channel(layout.green, (s >> 8) & 0xFF) +
               channel(layout.blue, s & 0xFF);
    }
};

// ---- Spans: a kernel over count pixels in a row. The plain form works pixel by pixel;
// the overloads below do four or eight pixels at once and finish with the plain form.

template <typename Kernel, typename Pixel>
void Span(const Kernel& kernel, Pixel* d, const uint32_t* v, int count)
{
    for (int i = 0; i < count; ++i)
        d[i] = Pixel(kernel(d[i], v[i]));
}

__m128i Load(const void* from)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(from));
}
void Store(void* to, __m128i value)
{
    _mm_storeu_si128(static_cast<__m128i*>(to), value);
}
// The low halves of eight 32-bit values as eight 16-bit lanes.
__m128i LowHalves(__m128i first, __m128i second)
{
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(first, 16), 16),
                           _mm_srai_epi32(_mm_slli_epi32(second, 16), 16));
}
// The top bytes (alphas) of eight 32-bit values as eight 16-bit lanes.
__m128i TopBytes(__m128i first, __m128i second)
{
    return _mm_packs_epi32(_mm_srli_epi32(first, 24), _mm_srli_epi32(second, 24));
}
// Four per-pixel factors (32-bit lanes below 0x8000) spread over the four 16-bit channel
// lanes of their pixel: pixels 0 and 1 in low, 2 and 3 in high.
void PerChannel(__m128i factors, __m128i& low, __m128i& high)
{
    const __m128i narrow = _mm_packs_epi32(factors, factors);
    const __m128i pairs = _mm_unpacklo_epi16(narrow, narrow);
    low = _mm_unpacklo_epi32(pairs, pairs);
    high = _mm_unpackhi_epi32(pairs, pairs);
}
// The 16-bit lanes divided by 255 (truncating); they must hold at most 65535.
__m128i Div255(__m128i lanes)
{
    return _mm_srli_epi16(_mm_mulhi_epu16(lanes, _mm_set1_epi16(short(0x8081))), 7);
}
// The three fields of eight 16-bit pixels whose green lies in the middle: top, green, low.
template <uint32_t kPackedMask>
struct Fields16
{
    static constexpr int kTopShift = kPackedMask == kPacked565 ? 11 : 10;
    static constexpr short kGreenMax = kPackedMask == kPacked565 ? 63 : 31;

    explicit Fields16(__m128i pixels)
        : top(_mm_and_si128(_mm_srli_epi16(pixels, kTopShift), _mm_set1_epi16(31))),
          green(_mm_and_si128(_mm_srli_epi16(pixels, 5), _mm_set1_epi16(kGreenMax))),
          low(_mm_and_si128(pixels, _mm_set1_epi16(31)))
    {
    }
    __m128i Pack() const
    {
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(top, kTopShift), _mm_slli_epi16(green, 5)),
                            low);
    }
    // Each field capped at its largest value.
    void Saturate()
    {
        top = _mm_min_epi16(top, _mm_set1_epi16(31));
        green = _mm_min_epi16(green, _mm_set1_epi16(kGreenMax));
        low = _mm_min_epi16(low, _mm_set1_epi16(31));
    }

    __m128i top;
    __m128i green;
    __m128i low;
};

// Not memcpy: on rows as wide as the screen, plain vector loads and stores were measured a
// tenth quicker than the C library's copy, and on sprite rows no slower.
void Span(const CopyNative&, uint32_t* d, const uint32_t* v, int count)
{
    SurfaceRows::Copy(SurfaceRows::Widest(), d, v, count);
}

void Span(const CopyNative& kernel, uint16_t* d, const uint32_t* v, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
        Store(d + i, LowHalves(Load(v + i), Load(v + i + 4)));
    Span<CopyNative, uint16_t>(kernel, d + i, v + i, count - i);
}

// Scaling each field by its own 5-bit factor is the packed product field by field: the
// fields of the packed form lie far enough apart that no product reaches the next.
template <uint32_t kPackedMask>
void Span(const OverPacked16<kPackedMask>& kernel, uint16_t* d, const uint32_t* v, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m128i first = Load(v + i);
        const __m128i second = Load(v + i + 4);
        const __m128i keep =
            _mm_srli_epi16(_mm_sub_epi16(_mm_set1_epi16(256), TopBytes(first, second)), 3);
        Fields16<kPackedMask> dest(Load(d + i));
        dest.top = _mm_srli_epi16(_mm_mullo_epi16(dest.top, keep), 5);
        dest.green = _mm_srli_epi16(_mm_mullo_epi16(dest.green, keep), 5);
        dest.low = _mm_srli_epi16(_mm_mullo_epi16(dest.low, keep), 5);
        Store(d + i, _mm_add_epi16(dest.Pack(), LowHalves(first, second)));
    }
    Span<OverPacked16<kPackedMask>, uint16_t>(kernel, d + i, v + i, count - i);
}

void Span(const Over32& kernel, uint32_t* d, const uint32_t* v, int count)
{
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i source = Load(v + i);
        __m128i keepLow;
        __m128i keepHigh;
        PerChannel(_mm_sub_epi32(_mm_set1_epi32(256), _mm_srli_epi32(source, 24)), keepLow,
                   keepHigh);
        const __m128i dest = _mm_and_si128(Load(d + i), _mm_set1_epi32(0xFFFFFF));
        const __m128i low =
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dest, zero), keepLow), 8);
        const __m128i high =
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dest, zero), keepHigh), 8);
        Store(d + i, _mm_add_epi32(_mm_packus_epi16(low, high), source));
    }
    Span<Over32, uint32_t>(kernel, d + i, v + i, count - i);
}

// What a tinted blit keeps of the destination for eight alphas in 16-bit lanes.
__m128i KeepLanes(__m128i alphas, const TintKeep& keep)
{
    const __m128i scaled = Div255(_mm_mullo_epi16(alphas, _mm_set1_epi16(short(keep.alpha))));
    __m128i result = _mm_sub_epi16(_mm_set1_epi16(256), scaled);
    if (keep.alpha == 255)
        result = _mm_add_epi16(result, _mm_cmpeq_epi16(alphas, _mm_set1_epi16(255)));
    return result;
}

// Channel by channel the formula keeps bits 8 to 15 of d x keep + v x scale, which
// 16-bit lanes compute exactly.
void Span(const TintGeneric& kernel, uint32_t* d, const uint32_t* v, int count)
{
    int i = 0;
    if (kernel.layout.byteChannels)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i scales = ByteScales(kernel.layout, kernel.tint);
        for (; i + 4 <= count; i += 4)
        {
            const __m128i source = Load(v + i);
            const __m128i alphas = _mm_srli_epi32(source, 24);
            // Alphas below 256 sit in the low half of each 32-bit lane; the upper halves
            // stay 0 through the 16-bit arithmetic.
            const __m128i keep =
                _mm_and_si128(KeepLanes(alphas, kernel.keep), _mm_set1_epi32(0xFFFF));
            __m128i keepLow;
            __m128i keepHigh;
            PerChannel(keep, keepLow, keepHigh);
            const __m128i dest = _mm_and_si128(Load(d + i), _mm_set1_epi32(0xFFFFFF));
            const __m128i low = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dest, zero), keepLow),
                              _mm_mullo_epi16(_mm_unpacklo_epi8(source, zero), scales)),
                8);
            const __m128i high = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dest, zero), keepHigh),
                              _mm_mullo_epi16(_mm_unpackhi_epi8(source, zero), scales)),
                8);
            Store(d + i, _mm_packus_epi16(low, high));
        }
    }
    Span<TintGeneric, uint32_t>(kernel, d + i, v + i, count - i);
}

template <uint32_t kPackedMask>
void TintFields(const TintGeneric& kernel, uint16_t* d, const uint32_t* v, int count)
{
    using Fields = Fields16<kPackedMask>;
    // The scale of the channel in each field.
    const SurfaceLayout& layout = kernel.layout;
    const auto scaleAt = [&](uint32_t shift)
    {
        return short(shift == layout.red.shift     ? kernel.tint.red
                     : shift == layout.green.shift ? kernel.tint.green
                                                   : kernel.tint.blue);
    };
    const __m128i topScale = _mm_set1_epi16(scaleAt(Fields::kTopShift));
    const __m128i greenScale = _mm_set1_epi16(short(kernel.tint.green));
    const __m128i lowScale = _mm_set1_epi16(scaleAt(0));
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m128i first = Load(v + i);
        const __m128i second = Load(v + i + 4);
        const __m128i keep = KeepLanes(TopBytes(first, second), kernel.keep);
        const Fields source(LowHalves(first, second));
        Fields dest(Load(d + i));
        const auto mix = [&](__m128i to, __m128i from, __m128i scale, short max)
        {
            return _mm_and_si128(
                _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(to, keep), _mm_mullo_epi16(from, scale)), 8),
                _mm_set1_epi16(max));
        };
        dest.top = mix(dest.top, source.top, topScale, 31);
        dest.green = mix(dest.green, source.green, greenScale, Fields::kGreenMax);
        dest.low = mix(dest.low, source.low, lowScale, 31);
        Store(d + i, dest.Pack());
    }
    Span<TintGeneric, uint16_t>(kernel, d + i, v + i, count - i);
}

// Runs fields(mask) with the packed mask of a 565 or 555 layout as a constant; the plain
// span serves the other layouts.
template <typename Kernel, typename Fields>
void ByFields(const Kernel& kernel, uint16_t* d, const uint32_t* v, int count, Fields fields)
{
    if (kernel.layout.packedMask == kPacked565)
        fields(std::integral_constant<uint32_t, kPacked565>{});
    else if (kernel.layout.packedMask == kPacked555)
        fields(std::integral_constant<uint32_t, kPacked555>{});
    else
        Span<Kernel, uint16_t>(kernel, d, v, count);
}

void Span(const TintGeneric& kernel, uint16_t* d, const uint32_t* v, int count)
{
    ByFields(kernel, d, v, count,
             [&](auto mask) { TintFields<decltype(mask)::value>(kernel, d, v, count); });
}

template <uint32_t kPackedMask>
void AddFields(const AddWhite& kernel, uint16_t* d, const uint32_t* v, int count)
{
    using Fields = Fields16<kPackedMask>;
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const Fields source(LowHalves(Load(v + i), Load(v + i + 4)));
        Fields dest(Load(d + i));
        dest.top = _mm_add_epi16(dest.top, source.top);
        dest.green = _mm_add_epi16(dest.green, source.green);
        dest.low = _mm_add_epi16(dest.low, source.low);
        dest.Saturate();
        Store(d + i, dest.Pack());
    }
    Span<AddWhite, uint16_t>(kernel, d + i, v + i, count - i);
}

void Span(const AddWhite& kernel, uint16_t* d, const uint32_t* v, int count)
{
    ByFields(kernel, d, v, count,
             [&](auto mask) { AddFields<decltype(mask)::value>(kernel, d, v, count); });
}

// ---- Walking the source rows.

// count pixels from source column begin of a row of the given width, written left to right
// or, mirrored, from the row's right end leftward.
template <bool kMirror, typename Kernel, typename Pixel>
void Write(const Kernel& kernel, Pixel* row, int width, int begin, const uint32_t* v, int count)
{
    if constexpr (kMirror)
    {
        Pixel* d = row + (width - 1 - begin);
        for (int k = 0; k < count; ++k)
            d[-k] = Pixel(kernel(d[-k], v[k]));
    }
    else
    {
        Span(kernel, row + begin, v, count);
    }
}

// Walks each source row run by run along the run-length map: draw(destination row,
// first column, values, count) for every run. A run ends at the row's end.
template <typename Pixel, typename DrawRun>
void EachRun(const BlitArea& area, SourceRows& native, const uint8_t* runs, DrawRun draw)
{
    const int width = area.src.mWidth;
    area.EachRow<Pixel>(native,
                        [&](Pixel* dest, const uint32_t* v, size_t first)
                        {
                            // Each run's length decides where the next one starts: the
                            // next row's lengths are fetched ahead so that the walk does
                            // not wait for memory run after run.
                            const uint8_t* run = runs + first;
                            for (int i = 0; i < width; i += 64)
                                _mm_prefetch(
                                    reinterpret_cast<const char*>(run + area.srcWidth + size_t(i)),
                                    _MM_HINT_T0);
                            for (int i = 0; i < width;)
                            {
                                const int count = std::min<int>(run[i], width - i);
                                draw(dest, i, v + i, count);
                                i += count;
                            }
                        });
}

// Runs of the alpha map: transparent ones are skipped, opaque ones written by `opaque`,
// the others by `partial`. The first pixel of a run decides its class.
template <bool kMirror, typename Pixel, typename Opaque, typename Partial>
void AlphaRuns(const BlitArea& area, SourceRows& native, const uint8_t* runs, const Opaque& opaque,
               const Partial& partial)
{
    const int width = area.src.mWidth;
    EachRun<Pixel>(area, native, runs,
                   [&](Pixel* dest, int begin, const uint32_t* v, int count)
                   {
                       const uint32_t alpha = v[0] >> 24;
                       if (alpha == 255)
                           Write<kMirror>(opaque, dest, width, begin, v, count);
                       else if (alpha != 0)
                           Write<kMirror>(partial, dest, width, begin, v, count);
                   });
}

// Runs of the additive map: runs of black are skipped.
template <bool kMirror, typename Pixel, typename Kernel>
void ColourRuns(const BlitArea& area, SourceRows& native, const uint8_t* runs, const Kernel& kernel)
{
    const int width = area.src.mWidth;
    EachRun<Pixel>(area, native, runs,
                   [&](Pixel* dest, int begin, const uint32_t* v, int count)
                   {
                       if ((v[0] & 0xFFFFFF) != 0)
                           Write<kMirror>(kernel, dest, width, begin, v, count);
                   });
}

// Picks the mirrored or straight walk once per blit.
template <typename Draw>
void Walk(bool mirror, Draw walk)
{
    if (mirror)
        walk(std::true_type{});
    else
        walk(std::false_type{});
}

// Whole rows of native values copied.
template <typename Pixel>
void CopyRows(const BlitArea& area, SourceRows& native)
{
    area.EachRow<Pixel>(native, [&](Pixel* dest, const uint32_t* v, size_t)
                        { Span(CopyNative{}, dest, v, area.src.mWidth); });
}

// Every pixel straight from the source's ARGB pixels.
template <typename Pixel, typename Kernel>
void DirectBlit(const BlitArea& area, SourceRows& argb, const Kernel& kernel)
{
    area.EachRow<Pixel>(argb, [&](Pixel* dest, const uint32_t* s, size_t)
                        { Span<Kernel, Pixel>(kernel, dest, s, area.src.mWidth); });
}

} // namespace

void SoftwareSurfaceRenderer::NormalBlt(const SurfaceTarget& target, const NativeDisplay& display,
                                        MemoryImage& source, int x, int y, const Rect& srcRect,
                                        const Color& color, bool mirror)
{
    const SurfaceLayout& layout = target.layout;
    const BlitArea area{target, x, y, srcRect, size_t(source.mWidth)};
    const bool white = color.IsWhite();
    const auto* surfaceSource = dynamic_cast<const DDImage*>(&source);
    const bool onSurface = surfaceSource && surfaceSource->mSurface;

    // A volatile source changes every frame: it is read as it is, building no caches.
    if (source.mIsVolatile && !onSurface && white && !mirror)
    {
        const uint32_t* words = source.mColorTable ? source.mColorTable.get() : source.GetBits();
        if (!words)
            return;
        SourceRows argb(words, source.mColorTable ? source.mColorIndices.get() : nullptr);
        const bool order = layout.channelOrder;
        WithPixelType(layout,
                      [&](auto zero)
                      {
                          using Pixel = decltype(zero);
                          if constexpr (sizeof(Pixel) == 2)
                          {
                              if (order && layout.packedMask == kPacked565)
                                  DirectBlit<Pixel>(area, argb, DirectPacked16<kPacked565>{});
                              else if (order && layout.packedMask == kPacked555)
                                  DirectBlit<Pixel>(area, argb, DirectPacked16<kPacked555>{});
                              else
                                  DirectBlit<Pixel>(area, argb, DirectGeneric16{layout});
                          }
                          else if (order)
                          {
                              DirectBlit<Pixel>(area, argb, Direct32{});
                          }
                          else
                          {
                              DirectBlit<Pixel>(area, argb, DirectGeneric32{layout});
                          }
                      });
        return;
    }

    const uint8_t* runs = source.GetRLAlphaData();
    const uint32_t* nativeValues = source.GetNativeAlphaData(&display);
    if (!runs || !nativeValues)
        return;
    SourceRows native(nativeValues, source.mColorTable ? source.mColorIndices.get() : nullptr);
    if (white && !mirror && !source.mForcedMode && !source.mHasTrans && !source.mHasAlpha)
    {
        // Every pixel is opaque (the flags were counted when the native values were made):
        // whole rows are copied without reading the runs.
        WithPixelType(layout,
                      [&](auto zero)
                      {
                          using Pixel = decltype(zero);
                          CopyRows<Pixel>(area, native);
                      });
        return;
    }
    if (white)
    {
        // Opaque runs are copied and the rest blended; a source without partial alpha is
        // thus a copy that leaves out its transparent pixels.
        Walk(mirror,
             [&](auto mirrored)
             {
                 constexpr bool kMirror = decltype(mirrored)::value;
                 if (!layout.Is16())
                     AlphaRuns<kMirror, uint32_t>(area, native, runs, CopyNative{}, Over32{});
                 else if (layout.packedMask == kPacked565)
                     AlphaRuns<kMirror, uint16_t>(area, native, runs, CopyNative{},
                                                  OverPacked16<kPacked565>{});
                 else if (layout.packedMask == kPacked555)
                     AlphaRuns<kMirror, uint16_t>(area, native, runs, CopyNative{},
                                                  OverPacked16<kPacked555>{});
                 else
                     AlphaRuns<kMirror, uint16_t>(area, native, runs, CopyNative{},
                                                  OverGeneric16{layout});
             });
        return;
    }

    const AddScales tint = SurfaceBlend::ScalesOf(color);
    const TintKeep keep{uint32_t(color.mAlpha)};
    const bool grey = tint.red == tint.green && tint.green == tint.blue;
    Walk(mirror,
         [&](auto mirrored)
         {
             constexpr bool kMirror = decltype(mirrored)::value;
             const auto walk = [&](auto pixel, const auto& kernel)
             { AlphaRuns<kMirror, decltype(pixel)>(area, native, runs, kernel, kernel); };
             if (grey && layout.Is16() && layout.packedMask)
                 walk(uint16_t{}, TintGreyPacked16{layout.packedMask, tint.red >> 3, keep});
             else if (grey && !layout.Is16())
                 walk(uint32_t{}, TintGrey32{tint.red, keep});
             else if (layout.Is16())
                 walk(uint16_t{}, TintGeneric{layout, tint, keep});
             else
                 walk(uint32_t{}, TintGeneric{layout, tint, keep});
         });
}

void SoftwareSurfaceRenderer::AdditiveBlt(const SurfaceTarget& target, const NativeDisplay& display,
                                          MemoryImage& source, int x, int y, const Rect& srcRect,
                                          const Color& color, bool mirror)
{
    const SurfaceLayout& layout = target.layout;
    const uint32_t* nativeValues = source.GetNativeAlphaData(&display);
    if (!nativeValues)
        return;
    SourceRows native(nativeValues, source.mColorTable ? source.mColorIndices.get() : nullptr);
    const BlitArea area{target, x, y, srcRect, size_t(source.mWidth)};
    const bool white = color.IsWhite();
    if (!mirror && layout.byteChannels && !layout.Is16())
    {
        // Whole rows, black pixels included: adding black with the top byte kept is what
        // the walk along the additive runs leaves, without reading them.
        const SurfaceRows::Vectors vectors = SurfaceRows::Widest();
        const SurfaceRows::ByteFactors factors =
            ByteFactorsOf(layout, SurfaceBlend::ScalesOf(color));
        area.EachRow<uint32_t>(native,
                               [&](uint32_t* dest, const uint32_t* v, size_t)
                               {
                                   if (white)
                                       SurfaceRows::Add(vectors, dest, v, srcRect.mWidth);
                                   else
                                       SurfaceRows::AddScaled(vectors, dest, v, srcRect.mWidth,
                                                              factors);
                               });
        return;
    }
    const uint8_t* runs = source.GetRLAdditiveData(&display);
    if (!runs)
        return;
    Walk(mirror,
         [&](auto mirrored)
         {
             constexpr bool kMirror = decltype(mirrored)::value;
             WithPixelType(layout,
                           [&](auto zero)
                           {
                               using Pixel = decltype(zero);
                               if (white)
                                   ColourRuns<kMirror, Pixel>(area, native, runs, AddWhite{layout});
                               else
                                   ColourRuns<kMirror, Pixel>(
                                       area, native, runs,
                                       AddTinted{layout, SurfaceBlend::ScalesOf(color)});
                           });
         });
}

} // namespace Dudi
