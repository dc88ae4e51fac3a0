#include "dataserver/display/engine/ColorMixKernels.h"

#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dataserver/display/engine/PixelLineKernels.h"
#include "dataserver/foundation/ProcessorFeatures.h"

namespace {

std::atomic<int> g_forcePlain{0};

// The table index of source position i.
template <bool Words, bool Half>
inline unsigned IndexAt(const void* a, const void* b, int i) {
  if constexpr (Words) {
    const WORD* x = static_cast<const WORD*>(a);
    if constexpr (Half) {
      const WORD* y = static_cast<const WORD*>(b);
      return HalfIndex12(x[2 * i], x[2 * i + 1], y[2 * i], y[2 * i + 1]);
    } else {
      return Index12(x[i]);
    }
  } else {
    const BYTE* x = static_cast<const BYTE*>(a);
    if constexpr (Half) {
      const BYTE* y = static_cast<const BYTE*>(b);
      return HalfIndex8(x[2 * i], x[2 * i + 1], y[2 * i], y[2 * i + 1]);
    } else {
      return x[i];
    }
  }
}

inline BYTE AddSat(BYTE p, unsigned e) {
  const unsigned s = p + e;
  return static_cast<BYTE>(s > 255 ? 255 : s);
}

template <bool Add, int P>
inline void PlainPixel(BYTE* px, DWORD e) {
  if constexpr (Add) {
    px[0] = AddSat(px[0], e & 0xFF);
    px[1] = AddSat(px[1], (e >> 8) & 0xFF);
    px[2] = AddSat(px[2], (e >> 16) & 0xFF);
  } else {
    px[0] = static_cast<BYTE>(e);
    px[1] = static_cast<BYTE>(e >> 8);
    px[2] = static_cast<BYTE>(e >> 16);
  }
}

template <bool Add, bool Words, bool Half, bool Mirrored, int P, bool Accelerated>
void ColorLine(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  int k = 0;
#if defined(__SSE2__)
  if constexpr (Accelerated) {
    for (; k + 4 <= n; k += 4) {
      const DWORD e0 = table[IndexAt<Words, Half>(a, b, Mirrored ? n - 1 - k : k)];
      const DWORD e1 = table[IndexAt<Words, Half>(a, b, Mirrored ? n - 2 - k : k + 1)];
      const DWORD e2 = table[IndexAt<Words, Half>(a, b, Mirrored ? n - 3 - k : k + 2)];
      const DWORD e3 = table[IndexAt<Words, Half>(a, b, Mirrored ? n - 4 - k : k + 3)];
      BYTE* px = t + k * P;
      if constexpr (P == 4) {
        const __m128i v = _mm_set_epi32(static_cast<int>(e3), static_cast<int>(e2), static_cast<int>(e1),
                                        static_cast<int>(e0));
        if constexpr (Add)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(px),
                           _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px)), v));
        else
          _mm_storeu_si128(reinterpret_cast<__m128i*>(px), v);
      } else {
        // Four entries packed into 12 bytes; exact because every fourth byte is 0.
        unsigned long long lo = e0 | (static_cast<unsigned long long>(e1) << 24) |
                                (static_cast<unsigned long long>(e2) << 48);
        unsigned hi = (e2 >> 16) | (e3 << 8);
        if constexpr (Add) {
          unsigned long long c0;
          unsigned c1;
          std::memcpy(&c0, px, 8);
          std::memcpy(&c1, px + 8, 4);
          const __m128i s = _mm_adds_epu8(_mm_set_epi64x(static_cast<long long>(c1), static_cast<long long>(c0)),
                                          _mm_set_epi64x(static_cast<long long>(hi), static_cast<long long>(lo)));
          lo = static_cast<unsigned long long>(_mm_cvtsi128_si64(s));
          hi = static_cast<unsigned>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
        }
        std::memcpy(px, &lo, 8);
        std::memcpy(px + 8, &hi, 4);
      }
    }
  }
#endif
  for (; k < n; ++k)
    PlainPixel<Add, P>(t + k * P, table[IndexAt<Words, Half>(a, b, Mirrored ? n - 1 - k : k)]);
}

template <bool Add, bool Words, bool Half, bool Mirrored, int P>
void Dispatch(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  if (UseAcceleratedKernels())
    ColorLine<Add, Words, Half, Mirrored, P, true>(t, a, b, table, n);
  else
    ColorLine<Add, Words, Half, Mirrored, P, false>(t, a, b, table, n);
}

}  // namespace

int UseAcceleratedKernels() {
#if defined(__SSE2__)
  return IsMmxAvailable() && !g_forcePlain.load(std::memory_order_relaxed);
#else
  return 0;
#endif
}

int ForcePlainKernels(int plain) { return g_forcePlain.exchange(plain ? 1 : 0); }

// The named kernels.
void ColorStore8Line24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, false, false, 3>(t, a, b, table, n);
}
void ColorStore8Line32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, false, false, 4>(t, a, b, table, n);
}
void ColorStore8MirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, false, true, 3>(t, a, b, table, n);
}
void ColorStore8MirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, false, true, 4>(t, a, b, table, n);
}
void ColorStore8HalfLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, true, false, 3>(t, a, b, table, n);
}
void ColorStore8HalfLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, true, false, 4>(t, a, b, table, n);
}
void ColorStore8HalfMirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, true, true, 3>(t, a, b, table, n);
}
void ColorStore8HalfMirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, false, true, true, 4>(t, a, b, table, n);
}
void ColorStore16Line24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, false, false, 3>(t, a, b, table, n);
}
void ColorStore16Line32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, false, false, 4>(t, a, b, table, n);
}
void ColorStore16MirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, false, true, 3>(t, a, b, table, n);
}
void ColorStore16MirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, false, true, 4>(t, a, b, table, n);
}
void ColorStore16HalfLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, true, false, 3>(t, a, b, table, n);
}
void ColorStore16HalfLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, true, false, 4>(t, a, b, table, n);
}
void ColorStore16HalfMirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, true, true, 3>(t, a, b, table, n);
}
void ColorStore16HalfMirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<false, true, true, true, 4>(t, a, b, table, n);
}
void ColorAdd8Line24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, false, false, 3>(t, a, b, table, n);
}
void ColorAdd8Line32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, false, false, 4>(t, a, b, table, n);
}
void ColorAdd8MirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, false, true, 3>(t, a, b, table, n);
}
void ColorAdd8MirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, false, true, 4>(t, a, b, table, n);
}
void ColorAdd8HalfLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, true, false, 3>(t, a, b, table, n);
}
void ColorAdd8HalfLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, true, false, 4>(t, a, b, table, n);
}
void ColorAdd8HalfMirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, true, true, 3>(t, a, b, table, n);
}
void ColorAdd8HalfMirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, false, true, true, 4>(t, a, b, table, n);
}
void ColorAdd16Line24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, false, false, 3>(t, a, b, table, n);
}
void ColorAdd16Line32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, false, false, 4>(t, a, b, table, n);
}
void ColorAdd16MirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, false, true, 3>(t, a, b, table, n);
}
void ColorAdd16MirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, false, true, 4>(t, a, b, table, n);
}
void ColorAdd16HalfLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, true, false, 3>(t, a, b, table, n);
}
void ColorAdd16HalfLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, true, false, 4>(t, a, b, table, n);
}
void ColorAdd16HalfMirroredLine24(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, true, true, 3>(t, a, b, table, n);
}
void ColorAdd16HalfMirroredLine32(BYTE* t, const void* a, const void* b, const DWORD* table, int n) {
  Dispatch<true, true, true, true, 4>(t, a, b, table, n);
}

namespace {
template <bool Accelerated>
ColorLineKernel Pick(bool add, bool words, bool half, bool mirrored, int bpp) {
  static const ColorLineKernel table[2][2][2][2][2] = {
      ColorLine<false, false, false, false, 3, Accelerated>,
      ColorLine<false, false, false, false, 4, Accelerated>,
      ColorLine<false, false, false, true, 3, Accelerated>,
      ColorLine<false, false, false, true, 4, Accelerated>,
      ColorLine<false, false, true, false, 3, Accelerated>,
      ColorLine<false, false, true, false, 4, Accelerated>,
      ColorLine<false, false, true, true, 3, Accelerated>,
      ColorLine<false, false, true, true, 4, Accelerated>,
      ColorLine<false, true, false, false, 3, Accelerated>,
      ColorLine<false, true, false, false, 4, Accelerated>,
      ColorLine<false, true, false, true, 3, Accelerated>,
      ColorLine<false, true, false, true, 4, Accelerated>,
      ColorLine<false, true, true, false, 3, Accelerated>,
      ColorLine<false, true, true, false, 4, Accelerated>,
      ColorLine<false, true, true, true, 3, Accelerated>,
      ColorLine<false, true, true, true, 4, Accelerated>,
      ColorLine<true, false, false, false, 3, Accelerated>,
      ColorLine<true, false, false, false, 4, Accelerated>,
      ColorLine<true, false, false, true, 3, Accelerated>,
      ColorLine<true, false, false, true, 4, Accelerated>,
      ColorLine<true, false, true, false, 3, Accelerated>,
      ColorLine<true, false, true, false, 4, Accelerated>,
      ColorLine<true, false, true, true, 3, Accelerated>,
      ColorLine<true, false, true, true, 4, Accelerated>,
      ColorLine<true, true, false, false, 3, Accelerated>,
      ColorLine<true, true, false, false, 4, Accelerated>,
      ColorLine<true, true, false, true, 3, Accelerated>,
      ColorLine<true, true, false, true, 4, Accelerated>,
      ColorLine<true, true, true, false, 3, Accelerated>,
      ColorLine<true, true, true, false, 4, Accelerated>,
      ColorLine<true, true, true, true, 3, Accelerated>,
      ColorLine<true, true, true, true, 4, Accelerated>};
  return table[add][words][half][mirrored][bpp == 4];
}
}  // namespace

ColorLineKernel SelectColorLineKernelOf(bool accelerated, bool add, bool words, bool half, bool mirrored, int bpp) {
  return accelerated ? Pick<true>(add, words, half, mirrored, bpp) : Pick<false>(add, words, half, mirrored, bpp);
}

ColorLineKernel SelectColorLineKernel(bool add, bool words, bool half, bool mirrored, int bpp) {
  return SelectColorLineKernelOf(UseAcceleratedKernels() != 0, add, words, half, mirrored, bpp);
}
