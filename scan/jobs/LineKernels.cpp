#include "scan/jobs/LineKernels.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

inline bool Bit(const BYTE* mask, int i) { return (mask[i >> 3] >> (i & 7)) & 1; }

template <class In, class Sum>
void Accumulate(In* out, const In* in, Sum* sums, int n, int k) {
  if (k == 1) {
    for (int i = 0; i < n; ++i) {
      sums[i] = in[i];
      out[i] = in[i];
    }
    return;
  }
  // 16-bit sums keep the product within 32 bits, which vectorises far better.
  using Product = std::conditional_t<sizeof(Sum) <= 2, uint32_t, uint64_t>;
  const Product factor = 65536u / static_cast<unsigned>(k);
  int i = 0;
  // Fixed blocks through local arrays, so that no overlap has to be ruled out.
  for (; i + 16 <= n; i += 16) {
    Sum total[16];
    In mean[16];
    for (int b = 0; b < 16; ++b) total[b] = static_cast<Sum>(sums[i + b] + in[i + b]);
    for (int b = 0; b < 16; ++b) mean[b] = static_cast<In>((factor * Product(total[b])) >> 16);
    for (int b = 0; b < 16; ++b) sums[i + b] = total[b];
    for (int b = 0; b < 16; ++b) out[i + b] = mean[b];
  }
  for (; i < n; ++i) {
    sums[i] = static_cast<Sum>(sums[i] + in[i]);
    out[i] = static_cast<In>((factor * Product(sums[i])) >> 16);
  }
}

template <class T>
void AddSaturated(T* out, const T* a, const T* b, const BYTE* mask, int n, unsigned top) {
  for (int i = 0; i < n; ++i) {
    if (mask && !Bit(mask, i)) continue;
    const unsigned v = static_cast<unsigned>(a[i]) + b[i];
    out[i] = static_cast<T>(v > top ? top : v);
  }
}

}  // namespace

int AccumulateLine(void* out, const void* in, void* sums, int n, int k, int kind, int sumBytes) {
  if (!out || !in || !sums || n < 0 || k < 1) return 0;
  if (kind == 1 && sumBytes == 2)
    Accumulate(static_cast<BYTE*>(out), static_cast<const BYTE*>(in), static_cast<uint16_t*>(sums), n, k);
  else if (kind == 1 && sumBytes == 4)
    Accumulate(static_cast<BYTE*>(out), static_cast<const BYTE*>(in), static_cast<uint32_t*>(sums), n, k);
  else if (kind == 2 && sumBytes == 4)
    Accumulate(static_cast<WORD*>(out), static_cast<const WORD*>(in), static_cast<uint32_t*>(sums), n, k);
  else
    return 0;
  return 1;
}

int AddLineSaturated(void* out, const void* a, const void* b, int n, int width) {
  return AddLineMaskedSaturated(out, a, b, nullptr, n, width);
}

int AddLineMaskedSaturated(void* out, const void* a, const void* b, const BYTE* mask, int n, int width) {
  if (!out || !a || !b || n < 0) return 0;
  if (width == 8)
    AddSaturated(static_cast<BYTE*>(out), static_cast<const BYTE*>(a), static_cast<const BYTE*>(b), mask, n, 255u);
  else if (width == 12)
    AddSaturated(static_cast<WORD*>(out), static_cast<const WORD*>(a), static_cast<const WORD*>(b), mask, n, 4095u);
  else
    return 0;
  return 1;
}

int CopyLineMasked(void* out, const void* in, const BYTE* mask, int n, int width) {
  if (!out || !in || !mask || n < 0) return 0;
  if (width == 8) {
    for (int i = 0; i < n; ++i)
      if (Bit(mask, i)) static_cast<BYTE*>(out)[i] = static_cast<const BYTE*>(in)[i];
  } else if (width == 12 || width == 16) {
    for (int i = 0; i < n; ++i)
      if (Bit(mask, i)) static_cast<WORD*>(out)[i] = static_cast<const WORD*>(in)[i];
  } else {
    return 0;
  }
  return 1;
}

namespace {
inline WORD Clamp12(WORD v) { return v > 4095 ? WORD(4095) : v; }
// Blocks of a fixed 16 words, which the compiler turns into vector code at
// any optimisation level that vectorises; the tail word by word. Reading a
// whole block before writing it keeps out == in correct. Words move through
// memcpy: a read-back block can be handed on at an odd byte offset.
void Clamp(WORD* out, const WORD* in, int n) {
  BYTE* to = reinterpret_cast<BYTE*>(out);
  const BYTE* from = reinterpret_cast<const BYTE*>(in);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    WORD block[16];
    std::memcpy(block, from + 2 * i, sizeof block);
    for (int k = 0; k < 16; ++k) block[k] = Clamp12(block[k]);
    std::memcpy(to + 2 * i, block, sizeof block);
  }
  for (; i < n; ++i) {
    WORD v;
    std::memcpy(&v, from + 2 * i, 2);
    v = Clamp12(v);
    std::memcpy(to + 2 * i, &v, 2);
  }
}
}  // namespace

int ClampLineTo12Bits(WORD* out, const WORD* in, int n) {
  if (!out || !in || n < 0) return 0;
  Clamp(out, in, n);
  return 1;
}
