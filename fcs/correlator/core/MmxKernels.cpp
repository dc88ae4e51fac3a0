#include "fcs/correlator/core/MmxKernels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CORRELIX_HAS_LANES16 1
#endif

#include "fcs/correlator/core/VectorVariants.h"

namespace correlix {
namespace {

constexpr size_t kChunk = 1024;  // reference bins handled at once on the listed and 16-bit paths

#define CORRELIX_LOAD8(v, p) std::memcpy(&(v), (p), sizeof(v))

// 64-bit products: bins too large for the lanes.
void WideLags(const uint32_t* a, const uint32_t* b, size_t count, uint64_t* g) {
  for (size_t r = 0; r < count; ++r) {
    const uint64_t x = a[r];
    if (!x) continue;
    const uint32_t* y = b + r + 9;
    for (int i = 0; i < 8; ++i) g[i] += x * y[i];
  }
}

void AddLanes(const Lanes32x8* acc, uint64_t* g) {
  for (int i = 0; i < 8; ++i) {
    uint32_t s = 0;
    for (int j = 0; j < 8; ++j) s += acc[i][j];
    g[i] += s;
  }
}

// Lane j of acc[i] sums the reference bins r = j (mod 8), parts of the same
// exact sum; `groups` lists the first bins of the groups to take.
CORRELIX_VECTOR_VARIANTS
void LaneLags(const uint32_t* a, const uint32_t* b, const uint32_t* groups, size_t n, uint64_t* g) {
  Lanes32x8 acc0 = {}, acc1 = {}, acc2 = {}, acc3 = {}, acc4 = {}, acc5 = {}, acc6 = {}, acc7 = {};
  for (size_t k = 0; k < n; ++k) {
    const uint32_t* y = b + groups[k] + 9;
    Lanes32x8 x, y0, y1, y2, y3, y4, y5, y6, y7;
    CORRELIX_LOAD8(x, a + groups[k]);
    CORRELIX_LOAD8(y0, y);
    CORRELIX_LOAD8(y1, y + 1);
    CORRELIX_LOAD8(y2, y + 2);
    CORRELIX_LOAD8(y3, y + 3);
    CORRELIX_LOAD8(y4, y + 4);
    CORRELIX_LOAD8(y5, y + 5);
    CORRELIX_LOAD8(y6, y + 6);
    CORRELIX_LOAD8(y7, y + 7);
    acc0 += x * y0;
    acc1 += x * y1;
    acc2 += x * y2;
    acc3 += x * y3;
    acc4 += x * y4;
    acc5 += x * y5;
    acc6 += x * y6;
    acc7 += x * y7;
  }
  const Lanes32x8 acc[8] = {acc0, acc1, acc2, acc3, acc4, acc5, acc6, acc7};
  AddLanes(acc, g);
}

// Every group, or only those with a photon in their reference bins.
void GroupLags(const uint32_t* a, const uint32_t* b, size_t count, uint64_t* g, bool listed) {
  uint32_t groups[kChunk / 8];
  for (size_t c0 = 0; c0 < count; c0 += kChunk) {
    const size_t c1 = std::min(count, c0 + kChunk);
    size_t n = 0;
    for (size_t r0 = c0; r0 < c1; r0 += 8) {
      uint64_t w[4];
      std::memcpy(w, a + r0, sizeof w);
      groups[n] = static_cast<uint32_t>(r0);
      n += !listed || (w[0] | w[1] | w[2] | w[3]) != 0;
    }
    LaneLags(a, b, groups, n, g);
  }
}

#ifdef CORRELIX_HAS_LANES16
bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

// Bins below 2^15 as 16-bit lanes: each madd forms the products of two
// neighbouring reference bins with one lag and adds them in a 32-bit lane.
// The lanes wrap like the 32-bit ones and end at the same exact sum.
// Narrows n bins (n a multiple of 8) to 16 bits, saturating, and finds their
// maximum; returns their sum, which is exact while the maximum is below 2^15
// (the 32-bit lanes then hold at most kChunk / 8 + 2 bins each).
__attribute__((target("avx2"))) uint64_t Narrow(const uint32_t* from, size_t n, int16_t* to, uint32_t* max) {
  __m256i top = _mm256_setzero_si256();
  __m256i sum = _mm256_setzero_si256();
  size_t r = 0;
  for (; r + 16 <= n; r += 16) {
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + r));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + r + 8));
    top = _mm256_max_epu32(top, _mm256_max_epu32(lo, hi));
    sum = _mm256_add_epi32(sum, _mm256_add_epi32(lo, hi));
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi32(lo, hi), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + r), packed);
  }
  if (r < n) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + r));
    top = _mm256_max_epu32(top, x);
    sum = _mm256_add_epi32(sum, x);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + r),
                     _mm_packs_epi32(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1)));
  }
  alignas(32) uint32_t tops[8], sums[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(tops), top);
  _mm256_store_si256(reinterpret_cast<__m256i*>(sums), sum);
  uint32_t m = 0;
  uint64_t total = 0;
  for (int j = 0; j < 8; ++j) {
    m = std::max(m, tops[j]);
    total += sums[j];
  }
  *max = m;
  return total;
}

// 16-bit products over n reference bins (n a multiple of 8) of narrowed
// bins: each madd forms the products of two neighbouring reference bins
// with one lag and adds them in a 32-bit lane. With every bin below 2^15 and
// maxA * maxB * n below 2^32 the lanes end at the exact sums.
__attribute__((target("avx2"))) void MaddLags(const int16_t* x16, const int16_t* b16, size_t n, uint64_t* g) {
  __m256i acc[8];
  for (auto& v : acc) v = _mm256_setzero_si256();
  size_t r = 0;
  for (; r + 16 <= n; r += 16) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x16 + r));
    const int16_t* y = b16 + r + 9;
    for (int i = 0; i < 8; ++i)
      acc[i] =
          _mm256_add_epi32(acc[i], _mm256_madd_epi16(x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + i))));
  }
  if (r < n) {
    // The last 8 reference bins: the upper half of the lanes gets zeros.
    const __m256i x = _mm256_zextsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x16 + r)));
    const int16_t* y = b16 + r + 9;
    for (int i = 0; i < 8; ++i)
      acc[i] =
          _mm256_add_epi32(acc[i], _mm256_madd_epi16(x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + i))));
  }
  for (int i = 0; i < 8; ++i) {
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), acc[i]);
    uint32_t s = 0;
    for (uint32_t v : lanes) s += v;
    g[i] += s;
  }
}

uint64_t Sum(const uint32_t* v, size_t n) {
  uint64_t s = 0;
  for (size_t r = 0; r < n; ++r) s += v[r];
  return s;
}

// Chunk by chunk: the bins are narrowed, measured and summed in one pass;
// a chunk whose bins pass the 16-bit bounds falls back to the 64-bit
// products, and with `listing` a chunk with fewer photons than groups takes
// the listed groups instead.
__attribute__((target("avx2"))) void Lanes16Lags(const uint32_t* a, const uint32_t* b, size_t count, uint64_t* g,
                                                 uint64_t* sumA, uint64_t* sumB, bool listing) {
  alignas(32) int16_t a16[kChunk];
  alignas(32) int16_t b16[kChunk + 32];
  uint64_t totalA = 0, totalB = 0;
  for (size_t c0 = 0; c0 < count; c0 += kChunk) {
    const size_t n = std::min(count - c0, kChunk);
    const uint32_t* ac = a + c0;
    const uint32_t* bc = b + c0;
    // n + 16 bins of B are read, with zeros after them; in auto correlation
    // the reference bins are the first n of them.
    uint32_t maxB = 0, maxTail = 0, maxA = 0;
    uint64_t sb = Narrow(bc, n, b16, &maxB);
    Narrow(bc + n, 16, b16 + n, &maxTail);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(b16 + n + 16), _mm256_setzero_si256());
    const int16_t* x16 = b16;
    uint64_t sa = sb;
    maxA = maxB;
    if (a != b) {
      sa = Narrow(ac, n, a16, &maxA);
      x16 = a16;
    }
    maxB = std::max(maxB, maxTail);
    if (maxA >= 32768) sa = Sum(ac, n);
    if (maxB >= 32768) sb = a == b ? sa : Sum(bc, n);
    totalA += sa;
    totalB += sb;
    if (maxA == 0 || maxB == 0) continue;
    if (static_cast<uint64_t>(maxA) * maxB * n >= (1ull << 32)) {
      WideLags(ac, bc, n, g);
    } else if (maxA >= 32768 || maxB >= 32768) {
      GroupLags(ac, bc, n, g, listing);
    } else if (listing && 8 * sa < n) {
      GroupLags(ac, bc, n, g, true);
    } else {
      MaddLags(x16, b16, n, g);
    }
  }
  *sumA = totalA;
  *sumB = totalB;
}
#endif

struct Extent {
  uint32_t maxA, maxB;
  uint64_t sumA, sumB;
};

// The maxima and sums in locals: a loop writing to the result would not be vectorised.
CORRELIX_VECTOR_VARIANTS
Extent Measure(const uint32_t* a, const uint32_t* b, size_t count) {
  uint32_t maxA = 0, maxB = 0;
  uint64_t sumA = 0, sumB = 0;
  for (size_t r = 0; r < count; ++r) {
    maxA = std::max(maxA, a[r]);
    sumA += a[r];
  }
  if (b == a) {
    maxB = maxA;
    sumB = sumA;
  } else {
    for (size_t r = 0; r < count; ++r) {
      maxB = std::max(maxB, b[r]);
      sumB += b[r];
    }
  }
  for (size_t r = count; r < count + 16; ++r) maxB = std::max(maxB, b[r]);
  return Extent{maxA, maxB, sumA, sumB};
}

}  // namespace

void AccumulateLagsPlain(const uint32_t* a, const uint32_t* b, size_t count, uint64_t* g, uint64_t* sumA,
                         uint64_t* sumB) {
  uint64_t sa = 0, sb = 0;
  for (size_t r = 0; r < count; ++r) {
    sa += a[r];
    sb += b[r];
    for (int i = 0; i < 8; ++i) g[i] += static_cast<uint64_t>(a[r]) * b[r + 9 + i];
  }
  *sumA = sa;
  *sumB = sb;
}

void AccumulateLags(const uint32_t* a, const uint32_t* b, size_t count, uint64_t* g, uint64_t* sumA, uint64_t* sumB,
                    LagPath path) {
#ifdef CORRELIX_HAS_LANES16
  if ((path == LagPath::Automatic || path == LagPath::Lanes16) && HasAvx2()) {
    Lanes16Lags(a, b, count, g, sumA, sumB, path == LagPath::Automatic);
    return;
  }
#endif
  const Extent e = Measure(a, b, count);
  *sumA = e.sumA;
  *sumB = e.sumB;
  if (e.maxA == 0 || e.maxB == 0) return;
  const bool lanes = static_cast<uint64_t>(e.maxA) * e.maxB * count < (1ull << 32);
  if (path == LagPath::Automatic) {
    // Fewer photons than groups: most groups are empty and are passed over.
    path = !lanes ? LagPath::Wide : 8 * e.sumA < count ? LagPath::Listed : LagPath::Lanes32;
  }
  if (!lanes || path == LagPath::Lanes16) path = LagPath::Wide;
  if (path == LagPath::Lanes32 || path == LagPath::Listed) {
    GroupLags(a, b, count, g, path == LagPath::Listed);
  } else {
    WideLags(a, b, count, g);
  }
}

void PairSumsPlain(const uint32_t* in, size_t n, uint32_t* out) {
  for (size_t k = 0; k < n; ++k) out[k] = in[2 * k] + in[2 * k + 1];
}

#ifdef CORRELIX_HAS_LANES16
// Even and odd bins gathered by two in-lane shuffles, added, and the 64-bit
// quarters put back in order.
__attribute__((target("avx2"))) size_t PairSums8(const uint32_t* in, size_t n, uint32_t* out) {
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m256 lo = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * k)));
    const __m256 hi = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * k + 8)));
    const __m256i even = _mm256_castps_si256(_mm256_shuffle_ps(lo, hi, 0x88));
    const __m256i odd = _mm256_castps_si256(_mm256_shuffle_ps(lo, hi, 0xDD));
    const __m256i sum = _mm256_permute4x64_epi64(_mm256_add_epi32(even, odd), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), sum);
  }
  return k;
}
#endif

void PairSumsPlain(const uint16_t* in, size_t n, uint32_t* out) {
  for (size_t k = 0; k < n; ++k) out[k] = uint32_t{in[2 * k]} + in[2 * k + 1];
}

namespace {

// A pair of 16-bit bins read as one 32-bit word: its halves are the two
// bins in either byte order, and their sum does not depend on which is which.
CORRELIX_VECTOR_VARIANTS
void PairSumsOfHalves(const uint16_t* in, size_t n, uint32_t* out) {
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    Lanes32x8 w;
    std::memcpy(&w, in + 2 * k, sizeof w);
    const Lanes32x8 sum = (w & 0xFFFFu) + (w >> 16);
    std::memcpy(out + k, &sum, sizeof sum);
  }
  for (; k < n; ++k) out[k] = uint32_t{in[2 * k]} + in[2 * k + 1];
}

}  // namespace

void PairSums(const uint16_t* in, size_t n, uint32_t* out) { PairSumsOfHalves(in, n, out); }

void PairSums(const uint32_t* in, size_t n, uint32_t* out) {
  size_t k = 0;
#ifdef CORRELIX_HAS_LANES16
  if (HasAvx2()) k = PairSums8(in, n, out);
#endif
  for (; k < n; ++k) out[k] = in[2 * k] + in[2 * k + 1];
}

}  // namespace correlix
