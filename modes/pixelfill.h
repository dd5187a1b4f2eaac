#pragma once
// The row fill both painters share; inline, so that a painter's loops keep it in place.
#include <QtGlobal>
#include <cstddef>
#include <cwchar>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Sets `n` pixels from `dst` on to `pixel`.
inline void fillPixels(quint32* dst, qsizetype n, quint32 pixel)
{
    // The C library's wide-character fill is a tuned 32-bit fill: several times faster than a
    // plain loop on long rows. A short row (a narrow strip's) is cheaper in place.
    static_assert(sizeof(wchar_t) == sizeof(quint32));
    if (n >= 32) {
        std::wmemset(reinterpret_cast<wchar_t*>(dst), wchar_t(pixel), std::size_t(n));
        return;
    }
#ifdef __SSE2__
    // Four pixels a store; the last store may overlap the one before.
    if (n >= 4) {
        const __m128i four = _mm_set1_epi32(int(pixel));
        for (qsizetype i = 0; i + 4 < n; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 4), four);
        return;
    }
#endif
    for (qsizetype i = 0; i < n; ++i)
        dst[i] = pixel;
}
