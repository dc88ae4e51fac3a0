/*
 * Turns raw grab-buffer lines into separate lines per channel. Detector lines are averaged when a
 * pixel has several samples and merely split or copied otherwise; camera lines go through their
 * own routine, which takes words apart by component. The mode selects the element type and the
 * shift that brings samples to the output width.
 */
#include "scan/jobs/RawSampleUnpack.h"

#include <cstring>

namespace {

template <class In, class Out>
void Average(Out* out1, Out* out2, const In* source, int pixels, bool interleaved, int n, int shift) {
  // Multiplying by 4096 / n and shifting by 12 replaces a division per pixel: samples 10, 11, 12,
  // 13 sum to 46, and 46 * 1024 >> 12 = 11. As k shrinks with n, the product stays below 2^28. A
  // shift of 16 also drops four bits, so a 16-bit mean of 65535 becomes 4095.
  const uint32_t k = 4096u / static_cast<uint32_t>(n);
  const int step = interleaved ? 2 : 1;
  for (int i = 0; i < pixels; ++i) {
    const In* p = source + static_cast<size_t>(i) * n * step;
    uint32_t a = 0, b = 0;
    for (int s = 0; s < n; ++s) {
      a += p[s * step];
      if (interleaved) b += p[s * step + 1];
    }
    out1[i] = static_cast<Out>((a * k) >> shift);
    if (interleaved) out2[i] = static_cast<Out>((b * k) >> shift);
  }
}

template <class T>
void Split(T* out1, T* out2, const T* source, int pixels, bool interleaved, int shift) {
  if (!interleaved) {
    // The plain copy requires that out1 and source do not overlap.
    if (shift == 0) {
      std::memcpy(out1, source, sizeof(T) * static_cast<size_t>(pixels));
    } else {
      for (int i = 0; i < pixels; ++i) out1[i] = static_cast<T>(source[i] >> shift);
    }
    return;
  }
  for (int i = 0; i < pixels; ++i) {
    out1[i] = static_cast<T>(source[2 * i] >> shift);
    out2[i] = static_cast<T>(source[2 * i + 1] >> shift);
  }
}

}  // namespace

int UnpackDetectorLine(void* out1, void* out2, const void* source, int pixels, BOOL interleaved, int n, int mode) {
  if (mode != 8 && mode != 12 && mode != 16) return 0;
  if (pixels <= 0) return 1;
  const bool pair = interleaved != 0;
  // A sample count of 1 or less means one sample per pixel.
  if (n > 1) {
    if (mode == 8)
      Average(static_cast<BYTE*>(out1), static_cast<BYTE*>(out2), static_cast<const BYTE*>(source), pixels, pair, n,
              12);
    else
      Average(static_cast<WORD*>(out1), static_cast<WORD*>(out2), static_cast<const WORD*>(source), pixels, pair, n,
              mode == 16 ? 16 : 12);
    return 1;
  }
  if (mode == 8)
    Split(static_cast<BYTE*>(out1), static_cast<BYTE*>(out2), static_cast<const BYTE*>(source), pixels, pair, 0);
  else
    Split(static_cast<WORD*>(out1), static_cast<WORD*>(out2), static_cast<const WORD*>(source), pixels, pair,
          mode == 16 ? 4 : 0);
  return 1;
}

int UnpackCameraLine(void* outA, void* outB, void* outC, const WORD* source, int pixels, BOOL three, int mode) {
  if (mode != 8 && mode != 12) return 0;
  // Both modes scale the same 14 bits: a word of 16383 gives 255 in mode 8 and 4095 in mode 12.
  auto put = [mode](void* out, int i, WORD w) {
    if (mode == 8)
      static_cast<BYTE*>(out)[i] = static_cast<BYTE>((w >> 6) & 0xFF);
    else
      static_cast<WORD*>(out)[i] = static_cast<WORD>(w >> 2);
  };
  for (int i = 0; i < pixels; ++i) {
    if (three) {
      put(outC, i, source[3 * i]);
      put(outB, i, source[3 * i + 1]);
      put(outA, i, source[3 * i + 2]);
    } else {
      put(outA, i, source[i]);
    }
  }
  return 1;
}
