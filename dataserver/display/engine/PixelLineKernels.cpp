/*
 * Inner loops that move one line of samples or pixels into 24 or 32-bit pixel lines. Templates
 * over the pixel size P do the work, and the exported functions fix P at 3 or 4. The component
 * loops write every P-th byte from the lane pointer on, so a caller builds a colour pixel with one
 * call per component, while the mirror and palette loops handle whole pixels.
 */
#include "dataserver/display/engine/PixelLineKernels.h"

#include <cstring>

#include "dataserver/foundation/ProcessorFeatures.h"

namespace {

template <int P>
void LutWords(BYTE* lane, const WORD* s, const BYTE* table, int n) {
  for (int i = 0; i < n; ++i) lane[i * P] = table[Index12(s[i])];
}
template <int P>
void LutBytes(BYTE* lane, const BYTE* s, const BYTE* table, int n) {
  for (int i = 0; i < n; ++i) lane[i * P] = table[s[i]];
}
template <int P>
void CopyBytes(BYTE* lane, const BYTE* s, int n) {
  for (int i = 0; i < n; ++i) lane[i * P] = s[i];
}
// Each output pixel combines a 2 x 2 block from two neighbouring lines, so a and b must each hold
// 2 * n samples. A null table leaves the lane as it was, whereas the full-size loops need a table.
template <int P>
void LutWordsHalf(BYTE* lane, const WORD* a, const WORD* b, const BYTE* table, int n) {
  if (!table) return;
  for (int i = 0; i < n; ++i) lane[i * P] = table[HalfIndex12(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1])];
}
template <int P>
void LutBytesHalf(BYTE* lane, const BYTE* a, const BYTE* b, const BYTE* table, int n) {
  if (!table) return;
  for (int i = 0; i < n; ++i) lane[i * P] = table[HalfIndex8(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1])];
}
template <int P>
void CopyBytesHalf(BYTE* lane, const BYTE* a, const BYTE* b, int n) {
  for (int i = 0; i < n; ++i) lane[i * P] = static_cast<BYTE>(HalfIndex8(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1]));
}
// Source and target must not overlap: run in place, the first pixels would be overwritten before
// they are read as the last ones.
template <int P>
BOOL Mirror(BYTE* t, const BYTE* s, int n) {
  if (n <= 0 || !t || !s) return FALSE;
  for (int k = 0; k < n; ++k) std::memcpy(t + k * P, s + (n - 1 - k) * P, P);
  return TRUE;
}
// Each component looks up its own column of the 4-byte palette entries: blue 10, green 20 and red
// 30 read pal[40], pal[81] and pal[122]. The table therefore needs 256 entries.
template <int P, bool Mirrored>
BOOL Palette(BYTE* t, const BYTE* s, const BYTE* pal, int n) {
  if (n == 0 || !t || !s || !pal) return FALSE;
  // Both loops give the same pixels; level 6 processors prefer full-width indexes.
  if (IsSixthGenerationProcessor()) {
    for (int k = 0; k < n; ++k) {
      const BYTE* src = s + (Mirrored ? n - 1 - k : k) * P;
      // The three components are read before the target is written, so the unmirrored form also
      // works with t equal to s, as the oblique cut calls it. The mirrored form needs separate
      // buffers.
      const size_t b = src[0], g = src[1], r = src[2];
      BYTE* dst = t + k * P;
      // The palette has no say over the fourth byte, which is carried over from the source.
      if (P == 4) dst[3] = src[3];
      dst[0] = pal[b * 4];
      dst[1] = pal[g * 4 + 1];
      dst[2] = pal[r * 4 + 2];
    }
  } else {
    for (int k = 0; k < n; ++k) {
      const BYTE* src = s + (Mirrored ? n - 1 - k : k) * P;
      BYTE* dst = t + k * P;
      const BYTE b = src[0], g = src[1], r = src[2];
      if (P == 4) dst[3] = src[3];
      dst[0] = pal[b * 4];
      dst[1] = pal[g * 4 + 1];
      dst[2] = pal[r * 4 + 2];
    }
  }
  return TRUE;
}

}  // namespace

// The number in each name is the target's pixel size in bits; with the wrong one the components
// drift across neighbouring pixels.
void LutLine16ToComponent24(BYTE* l, const WORD* s, const BYTE* t, int n) { LutWords<3>(l, s, t, n); }
void LutLine16ToComponent32(BYTE* l, const WORD* s, const BYTE* t, int n) { LutWords<4>(l, s, t, n); }
void LutLine8ToComponent24(BYTE* l, const BYTE* s, const BYTE* t, int n) { LutBytes<3>(l, s, t, n); }
void LutLine8ToComponent32(BYTE* l, const BYTE* s, const BYTE* t, int n) { LutBytes<4>(l, s, t, n); }
void CopyLine8ToComponent24(BYTE* l, const BYTE* s, int n) { CopyBytes<3>(l, s, n); }
void CopyLine8ToComponent32(BYTE* l, const BYTE* s, int n) { CopyBytes<4>(l, s, n); }
void LutLine16HalfToComponent24(BYTE* l, const WORD* a, const WORD* b, const BYTE* t, int n) { LutWordsHalf<3>(l, a, b, t, n); }
void LutLine16HalfToComponent32(BYTE* l, const WORD* a, const WORD* b, const BYTE* t, int n) { LutWordsHalf<4>(l, a, b, t, n); }
void LutLine8HalfToComponent24(BYTE* l, const BYTE* a, const BYTE* b, const BYTE* t, int n) { LutBytesHalf<3>(l, a, b, t, n); }
void LutLine8HalfToComponent32(BYTE* l, const BYTE* a, const BYTE* b, const BYTE* t, int n) { LutBytesHalf<4>(l, a, b, t, n); }
void CopyLine8HalfToComponent24(BYTE* l, const BYTE* a, const BYTE* b, int n) { CopyBytesHalf<3>(l, a, b, n); }
void CopyLine8HalfToComponent32(BYTE* l, const BYTE* a, const BYTE* b, int n) { CopyBytesHalf<4>(l, a, b, n); }
// FALSE means that nothing was written, because a pointer was null or n was not positive.
BOOL MirrorPixels24(BYTE* t, const BYTE* s, int n) { return Mirror<3>(t, s, n); }
BOOL MirrorPixels32(BYTE* t, const BYTE* s, int n) { return Mirror<4>(t, s, n); }
BOOL ApplyPaletteTable24(BYTE* t, const BYTE* s, const BYTE* p, int n) { return Palette<3, false>(t, s, p, n); }
BOOL ApplyPaletteTable32(BYTE* t, const BYTE* s, const BYTE* p, int n) { return Palette<4, false>(t, s, p, n); }
BOOL ApplyPaletteTableMirrored24(BYTE* t, const BYTE* s, const BYTE* p, int n) { return Palette<3, true>(t, s, p, n); }
BOOL ApplyPaletteTableMirrored32(BYTE* t, const BYTE* s, const BYTE* p, int n) { return Palette<4, true>(t, s, p, n); }
