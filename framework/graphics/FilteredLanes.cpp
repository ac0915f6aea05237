// The filtered stretch's row routines in SSE2 and AVX2. The AVX2 forms are compiled for
// that instruction set function by function and run only when the processor has it; their
// unpacks, shuffles and packs work within each 128-bit half, so every half computes what
// the SSE2 form computes, and the pixels left over at the end of a row go through the SSE2
// form.
#include "graphics/FilteredLanes.h"

#include <immintrin.h>

namespace Dudi
{
namespace FilteredLanes
{
namespace
{

constexpr size_t kChannels = 4;

// ---- SSE2: the mix two pixels, the lay four pixels at a time.

__m128i Load(const void* from)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(from));
}
void Store(void* to, __m128i value)
{
    _mm_storeu_si128(static_cast<__m128i*>(to), value);
}

// The top halves of top x topWeight + bottom x bottomWeight, lane by lane, for sums
// below 2^32: the high halves of the products plus the carry out of their low halves.
__m128i MixTwo(__m128i top, __m128i topWeight, __m128i bottom, __m128i bottomWeight)
{
    const __m128i low = _mm_mullo_epi16(top, topWeight);
    const __m128i lowSum = _mm_add_epi16(low, _mm_mullo_epi16(bottom, bottomWeight));
    // The low sum wrapped when it came out below the first low half, unsigned.
    const __m128i sign = _mm_set1_epi16(short(0x8000));
    const __m128i carry = _mm_cmpgt_epi16(_mm_xor_si128(low, sign), _mm_xor_si128(lowSum, sign));
    return _mm_sub_epi16(
        _mm_add_epi16(_mm_mulhi_epu16(top, topWeight), _mm_mulhi_epu16(bottom, bottomWeight)),
        carry);
}

void MixSse2(uint32_t* out, const uint16_t* top, uint16_t topWeight, const uint16_t* bottom,
             uint16_t bottomWeight, size_t pixels)
{
    const __m128i tw = _mm_set1_epi16(short(topWeight));
    const __m128i bw = _mm_set1_epi16(short(bottomWeight));
    const auto mix = [&](size_t k) { return MixTwo(Load(top + k), tw, Load(bottom + k), bw); };
    for (size_t k = 0; k < pixels * kChannels; k += 16)
        Store(out + k / kChannels, _mm_packus_epi16(mix(k), mix(k + 8)));
}

// Red and blue of each word trade places.
__m128i SwapRedBlue(__m128i w)
{
    const __m128i redBlue = _mm_set1_epi32(0xFF00FF);
    const __m128i moved = _mm_and_si128(w, redBlue);
    return _mm_or_si128(_mm_andnot_si128(redBlue, w),
                        _mm_or_si128(_mm_srli_epi32(moved, 16), _mm_slli_epi32(moved, 16)));
}

__m128i Alphas(__m128i lanes)
{
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF);
}

// The alpha lanes of two pixels' channels.
__m128i AlphaLanes()
{
    return _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
}

// Two pixels' channels as the stretched image holds them: times alpha / 256.
__m128i Held(__m128i lanes, __m128i alphas)
{
    return _mm_srli_epi16(_mm_mullo_epi16(lanes, alphas), 8);
}

// Two opaque pixels' native values: times 256 / 256, the held channels themselves.
__m128i Opaque(__m128i lanes)
{
    const __m128i alphas = Alphas(lanes);
    return _mm_or_si128(_mm_andnot_si128(AlphaLanes(), Held(lanes, alphas)),
                        _mm_and_si128(AlphaLanes(), alphas));
}

// Two pixels laid over the colour lanes of two destination pixels.
__m128i Lay(__m128i lanes, __m128i dest)
{
    const __m128i alphas = Alphas(lanes);
    const __m128i native = _mm_or_si128(
        _mm_andnot_si128(
            AlphaLanes(),
            _mm_srli_epi16(
                _mm_mullo_epi16(Held(lanes, alphas), _mm_add_epi16(alphas, _mm_set1_epi16(1))), 8)),
        _mm_and_si128(AlphaLanes(), alphas));
    return _mm_add_epi16(
        _mm_srli_epi16(_mm_mullo_epi16(dest, _mm_sub_epi16(_mm_set1_epi16(256), alphas)), 8),
        native);
}

void LaySse2(uint32_t* d, const uint32_t* filtered, int count, bool swapped)
{
    const __m128i zero = _mm_setzero_si128();
    const auto swap = [&](__m128i w) { return swapped ? SwapRedBlue(w) : w; };
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i w = swap(Load(filtered + i));
        const __m128i alphas = _mm_srli_epi32(w, 24);
        const __m128i clear = _mm_cmpeq_epi32(alphas, zero);
        const __m128i low = _mm_unpacklo_epi8(w, zero);
        const __m128i high = _mm_unpackhi_epi8(w, zero);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_set1_epi32(255))) == 0xFFFF)
        {
            // Opaque pixels keep nothing of the ones under them.
            Store(d + i, _mm_packus_epi16(Opaque(low), Opaque(high)));
            continue;
        }
        if (_mm_movemask_epi8(clear) == 0xFFFF)
            continue;
        const __m128i dest = Load(d + i);
        const __m128i kept = _mm_and_si128(dest, _mm_set1_epi32(0xFFFFFF));
        const __m128i laid = _mm_packus_epi16(Lay(low, _mm_unpacklo_epi8(kept, zero)),
                                              Lay(high, _mm_unpackhi_epi8(kept, zero)));
        Store(d + i, _mm_or_si128(_mm_and_si128(clear, dest), _mm_andnot_si128(clear, laid)));
    }
    for (; i < count; ++i)
    {
        const __m128i w = swap(_mm_cvtsi32_si128(int(filtered[i])));
        if (uint32_t(_mm_cvtsi128_si32(w)) >> 24 == 0)
            continue;
        const __m128i kept = _mm_cvtsi32_si128(int(d[i] & 0xFFFFFF));
        const __m128i laid = Lay(_mm_unpacklo_epi8(w, zero), _mm_unpacklo_epi8(kept, zero));
        d[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(laid, laid)));
    }
}

// ---- AVX2: the mix four pixels, the lay eight pixels at a time.

#define DUDI_AVX2 __attribute__((target("avx2")))

DUDI_AVX2 __m256i Load8(const void* from)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(from));
}
DUDI_AVX2 void Store8(void* to, __m256i value)
{
    _mm256_storeu_si256(static_cast<__m256i*>(to), value);
}

DUDI_AVX2 __m256i MixTwo8(__m256i top, __m256i topWeight, __m256i bottom, __m256i bottomWeight)
{
    const __m256i low = _mm256_mullo_epi16(top, topWeight);
    const __m256i lowSum = _mm256_add_epi16(low, _mm256_mullo_epi16(bottom, bottomWeight));
    const __m256i sign = _mm256_set1_epi16(short(0x8000));
    const __m256i carry =
        _mm256_cmpgt_epi16(_mm256_xor_si256(low, sign), _mm256_xor_si256(lowSum, sign));
    return _mm256_sub_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(top, topWeight),
                                             _mm256_mulhi_epu16(bottom, bottomWeight)),
                            carry);
}

DUDI_AVX2 void MixAvx2(uint32_t* out, const uint16_t* top, uint16_t topWeight,
                       const uint16_t* bottom, uint16_t bottomWeight, size_t pixels)
{
    const __m256i tw = _mm256_set1_epi16(short(topWeight));
    const __m256i bw = _mm256_set1_epi16(short(bottomWeight));
    size_t x = 0;
    for (; x + 8 <= pixels; x += 8)
    {
        // The pack leaves pixels 0, 1, 4, 5 in the low half and 2, 3, 6, 7 in the high one.
        const size_t k = x * kChannels;
        const __m256i first = MixTwo8(Load8(top + k), tw, Load8(bottom + k), bw);
        const __m256i second = MixTwo8(Load8(top + k + 16), tw, Load8(bottom + k + 16), bw);
        Store8(out + x, _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8));
    }
    // The SSE2 form runs slowly on some processors while the upper halves hold anything,
    // and the compiler does not clear them before every call it makes of it.
    _mm256_zeroupper();
    MixSse2(out + x, top + x * kChannels, topWeight, bottom + x * kChannels, bottomWeight,
            pixels - x);
}

DUDI_AVX2 __m256i SwapRedBlue8(__m256i w)
{
    const __m256i redBlue = _mm256_set1_epi32(0xFF00FF);
    const __m256i moved = _mm256_and_si256(w, redBlue);
    return _mm256_or_si256(
        _mm256_andnot_si256(redBlue, w),
        _mm256_or_si256(_mm256_srli_epi32(moved, 16), _mm256_slli_epi32(moved, 16)));
}

DUDI_AVX2 __m256i Alphas8(__m256i lanes)
{
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(lanes, 0xFF), 0xFF);
}

DUDI_AVX2 __m256i AlphaLanes8()
{
    return _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
}

DUDI_AVX2 __m256i Held8(__m256i lanes, __m256i alphas)
{
    return _mm256_srli_epi16(_mm256_mullo_epi16(lanes, alphas), 8);
}

DUDI_AVX2 __m256i Opaque8(__m256i lanes)
{
    const __m256i alphas = Alphas8(lanes);
    return _mm256_or_si256(_mm256_andnot_si256(AlphaLanes8(), Held8(lanes, alphas)),
                           _mm256_and_si256(AlphaLanes8(), alphas));
}

DUDI_AVX2 __m256i Lay8(__m256i lanes, __m256i dest)
{
    const __m256i alphas = Alphas8(lanes);
    const __m256i scaled = _mm256_srli_epi16(
        _mm256_mullo_epi16(Held8(lanes, alphas), _mm256_add_epi16(alphas, _mm256_set1_epi16(1))),
        8);
    const __m256i native = _mm256_or_si256(_mm256_andnot_si256(AlphaLanes8(), scaled),
                                           _mm256_and_si256(AlphaLanes8(), alphas));
    return _mm256_add_epi16(
        _mm256_srli_epi16(
            _mm256_mullo_epi16(dest, _mm256_sub_epi16(_mm256_set1_epi16(256), alphas)), 8),
        native);
}

DUDI_AVX2 void LayAvx2(uint32_t* d, const uint32_t* filtered, int count, bool swapped)
{
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        __m256i w = Load8(filtered + i);
        if (swapped)
            w = SwapRedBlue8(w);
        const __m256i alphas = _mm256_srli_epi32(w, 24);
        const __m256i clear = _mm256_cmpeq_epi32(alphas, zero);
        const __m256i low = _mm256_unpacklo_epi8(w, zero);
        const __m256i high = _mm256_unpackhi_epi8(w, zero);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alphas, _mm256_set1_epi32(255))) == -1)
        {
            Store8(d + i, _mm256_packus_epi16(Opaque8(low), Opaque8(high)));
            continue;
        }
        if (_mm256_movemask_epi8(clear) == -1)
            continue;
        const __m256i dest = Load8(d + i);
        const __m256i kept = _mm256_and_si256(dest, _mm256_set1_epi32(0xFFFFFF));
        const __m256i laid = _mm256_packus_epi16(Lay8(low, _mm256_unpacklo_epi8(kept, zero)),
                                                 Lay8(high, _mm256_unpackhi_epi8(kept, zero)));
        Store8(d + i,
               _mm256_or_si256(_mm256_and_si256(clear, dest), _mm256_andnot_si256(clear, laid)));
    }
    _mm256_zeroupper();
    LaySse2(d + i, filtered + i, count - i, swapped);
}

#undef DUDI_AVX2

} // namespace

void MixRows(SurfaceRows::Vectors vectors, uint32_t* out, const uint16_t* top, uint16_t topWeight,
             const uint16_t* bottom, uint16_t bottomWeight, size_t pixels)
{
    if (vectors == SurfaceRows::Vectors::Avx2)
        MixAvx2(out, top, topWeight, bottom, bottomWeight, pixels);
    else
        MixSse2(out, top, topWeight, bottom, bottomWeight, pixels);
}

void LayOver(SurfaceRows::Vectors vectors, uint32_t* dest, const uint32_t* filtered, int count,
             bool swapped)
{
    if (vectors == SurfaceRows::Vectors::Avx2)
        LayAvx2(dest, filtered, count, swapped);
    else
        LaySse2(dest, filtered, count, swapped);
}

} // namespace FilteredLanes
} // namespace Dudi
