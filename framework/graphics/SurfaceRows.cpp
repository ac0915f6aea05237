// The row routines in SSE2 and AVX2. The AVX2 forms are compiled for that instruction set
// function by function, so that nothing else in the program uses it, and run only when
// the processor says it has it. The AVX2 add leaves the last pixels of a row to the SSE2
// add, which does its last one to three pixels as four on a copy, so that every pixel goes
// through the same arithmetic.
#include "graphics/SurfaceRows.h"

#include <cstddef>
#include <cstring>
#include <immintrin.h>

namespace Dudi
{
namespace SurfaceRows
{
namespace
{

constexpr uint32_t kColourBytes = 0xFFFFFF;

__m128i Load(const uint32_t* from)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
}
void Store(uint32_t* to, __m128i value)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), value);
}

// The factors of two pixels' bytes in 16-bit lanes.
__m128i FactorLanes(const ByteFactors& f)
{
    return _mm_setr_epi16(short(f[0]), short(f[1]), short(f[2]), short(f[3]), short(f[0]),
                          short(f[1]), short(f[2]), short(f[3]));
}

// ---- SSE2, four pixels at a time.

// A row of four pixels or more ends with a copy of its last four, some of them again.
void CopySse2(uint32_t* d, const uint32_t* v, int count)
{
    if (count < 4)
    {
        for (int i = 0; i < count; ++i)
            d[i] = v[i];
        return;
    }
    int i = 0;
    for (; i + 16 <= count; i += 16)
    {
        __m128i block[4];
        for (int k = 0; k < 4; ++k)
            block[k] = Load(v + i + 4 * k);
        for (int k = 0; k < 4; ++k)
            Store(d + i + 4 * k, block[k]);
    }
    for (; i + 4 <= count; i += 4)
        Store(d + i, Load(v + i));
    if (i < count)
        Store(d + count - 4, Load(v + count - 4));
}

// Each byte of four colours times its factor, shifted down by 8.
__m128i Scale4(__m128i colours, __m128i factors)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i low =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(colours, zero), factors), 8);
    const __m128i high =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(colours, zero), factors), 8);
    return _mm_packus_epi16(low, high);
}

// Four values added to four pixels. Added without its top byte, a black value sums to the
// destination pixel itself, which the mask then keeps whole.
template <bool kScaled>
__m128i Add4(__m128i dest, __m128i values, __m128i factors)
{
    const __m128i colourBytes = _mm_set1_epi32(int(kColourBytes));
    const __m128i colours = _mm_and_si128(values, colourBytes);
    const __m128i black = _mm_cmpeq_epi32(colours, _mm_setzero_si128());
    const __m128i added = kScaled ? Scale4(colours, factors) : colours;
    return _mm_and_si128(_mm_adds_epu8(dest, added), _mm_or_si128(black, colourBytes));
}

template <bool kScaled>
void AddSse2(uint32_t* d, const uint32_t* v, int count, __m128i factors)
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        Store(d + i, Add4<kScaled>(Load(d + i), Load(v + i), factors));
    if (i == count)
        return;
    const size_t bytes = size_t(count - i) * sizeof(uint32_t);
    uint32_t dest[4] = {};
    uint32_t values[4] = {};
    std::memcpy(dest, d + i, bytes);
    std::memcpy(values, v + i, bytes);
    Store(dest, Add4<kScaled>(Load(dest), Load(values), factors));
    std::memcpy(d + i, dest, bytes);
}

// ---- AVX2, eight pixels at a time. The unpacks and the pack work within each 128-bit
// half, so every half computes what the SSE2 form computes.

#define DUDI_AVX2 __attribute__((target("avx2")))

DUDI_AVX2 __m256i Load8(const uint32_t* from)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}
DUDI_AVX2 void Store8(uint32_t* to, __m256i value)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), value);
}

// A row of eight pixels or more, which ends with a copy of its last eight.
DUDI_AVX2 void CopyAvx2(uint32_t* d, const uint32_t* v, int count)
{
    int i = 0;
    for (; i + 32 <= count; i += 32)
    {
        __m256i block[4];
        for (int k = 0; k < 4; ++k)
            block[k] = Load8(v + i + 8 * k);
        for (int k = 0; k < 4; ++k)
            Store8(d + i + 8 * k, block[k]);
    }
    for (; i + 8 <= count; i += 8)
        Store8(d + i, Load8(v + i));
    if (i < count)
        Store8(d + count - 8, Load8(v + count - 8));
}

DUDI_AVX2 __m256i Scale8(__m256i colours, __m256i factors)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low =
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(colours, zero), factors), 8);
    const __m256i high =
        _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(colours, zero), factors), 8);
    return _mm256_packus_epi16(low, high);
}

template <bool kScaled>
DUDI_AVX2 __m256i Add8(__m256i dest, __m256i values, __m256i factors)
{
    const __m256i colourBytes = _mm256_set1_epi32(int(kColourBytes));
    const __m256i colours = _mm256_and_si256(values, colourBytes);
    const __m256i black = _mm256_cmpeq_epi32(colours, _mm256_setzero_si256());
    const __m256i added = kScaled ? Scale8(colours, factors) : colours;
    return _mm256_and_si256(_mm256_adds_epu8(dest, added), _mm256_or_si256(black, colourBytes));
}

template <bool kScaled>
DUDI_AVX2 void AddAvx2(uint32_t* d, const uint32_t* v, int count, __m128i factors)
{
    const __m256i wide = _mm256_broadcastsi128_si256(factors);
    int i = 0;
    for (; i + 8 <= count; i += 8)
        Store8(d + i, Add8<kScaled>(Load8(d + i), Load8(v + i), wide));
    AddSse2<kScaled>(d + i, v + i, count - i, factors);
}

#undef DUDI_AVX2

template <bool kScaled>
void AddRow(Vectors vectors, uint32_t* d, const uint32_t* v, int count, __m128i factors)
{
    if (vectors == Vectors::Avx2 && count >= 8)
        AddAvx2<kScaled>(d, v, count, factors);
    else
        AddSse2<kScaled>(d, v, count, factors);
}

} // namespace

Vectors Widest()
{
    static const Vectors widest = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? Vectors::Avx2 : Vectors::Sse2;
    }();
    return widest;
}

void Copy(Vectors vectors, uint32_t* dest, const uint32_t* values, int count)
{
    if (vectors == Vectors::Avx2 && count >= 8)
        CopyAvx2(dest, values, count);
    else
        CopySse2(dest, values, count);
}

void Add(Vectors vectors, uint32_t* dest, const uint32_t* values, int count)
{
    AddRow<false>(vectors, dest, values, count, _mm_setzero_si128());
}

void AddScaled(Vectors vectors, uint32_t* dest, const uint32_t* values, int count,
               const ByteFactors& factors)
{
    AddRow<true>(vectors, dest, values, count, FactorLanes(factors));
}

} // namespace SurfaceRows
} // namespace Dudi
