/*
 * Turns lines of samples into grey or palette pixels, one output pixel per step. For several
 * channels the Add functions pile table values or raw samples onto 32-bit sums, which the caller
 * must have initialised, and a SumTo function then clamps and writes them. A single channel skips
 * the sums and goes straight through the Grey functions. The half-size forms merge a 2 x 2 block
 * from rows a and b into each pixel.
 */
#include "dataserver/display/engine/SumKernels.h"

#include "dataserver/display/engine/PixelLineKernels.h"

namespace {
template <int P>
void ToGrey(BYTE* px, const DWORD* acc, int n) {
  // The order must be ascending when px and acc share memory: at P = 3 pixel 5 covers bytes 15 to
  // 17, part of sums 3 and 4, which are already read by then.
  for (int i = 0; i < n; ++i) {
    const DWORD v = acc[i];
    // Channels may add up past a byte, so the sum saturates: 200 + 100 gives 255 rather than
    // wrapping to 44.
    const BYTE g = static_cast<BYTE>(v > 255 ? 255 : v);
    BYTE* p = px + i * P;
    p[0] = p[1] = p[2] = g;
    if (P == 4) p[3] = 0;
  }
}
template <int P>
void ToPalette(BYTE* px, const DWORD* acc, const BYTE* pal, int n) {
  for (int i = 0; i < n; ++i) {
    const DWORD v = acc[i];
    // Palette entries are 4 bytes apart whatever P is; a sum of 300 takes entry 255, at offset
    // 1020.
    const BYTE* e = pal + (v > 255 ? 255 : v) * 4;
    BYTE* p = px + i * P;
    const BYTE b = e[0], g = e[1], r = e[2];  // read before the in-place write
    p[0] = b;
    p[1] = g;
    p[2] = r;
    if (P == 4) p[3] = 0;
  }
}
// Sets three bytes only, so the 32-bit Grey lines leave each pixel's fourth byte as it was,
// whereas the SumTo functions clear it.
inline void Grey(BYTE* p, unsigned g) { p[0] = p[1] = p[2] = static_cast<BYTE>(g); }
}  // namespace

void AddLut16Line(DWORD* acc, const WORD* s, const BYTE* t, int n) {
  // A null table means the channel adds nothing and the sums stay as they are.
  if (t) for (int i = 0; i < n; ++i) acc[i] += t[Index12(s[i])];
}
void AddLut16HalfLine(DWORD* acc, const WORD* a, const WORD* b, const BYTE* t, int n) {
  // The four samples are merged before the single table lookup, so the table acts on the merged
  // value. Pixel 3 reads samples 6 and 7 of both rows; each row must hold 2n samples.
  if (t) for (int i = 0; i < n; ++i) acc[i] += t[HalfIndex12(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1])];
}
void AddLut8Line(DWORD* acc, const BYTE* s, const BYTE* t, int n) {
  if (t) for (int i = 0; i < n; ++i) acc[i] += t[s[i]];
}
void AddLut8HalfLine(DWORD* acc, const BYTE* a, const BYTE* b, const BYTE* t, int n) {
  if (t) for (int i = 0; i < n; ++i) acc[i] += t[HalfIndex8(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1])];
}
void AddRaw8Line(DWORD* acc, const BYTE* s, int n) {
  // With no table the sample itself is the contribution, at most 255 a call.
  for (int i = 0; i < n; ++i) acc[i] += s[i];
}
void AddRaw8HalfLine(DWORD* acc, const BYTE* a, const BYTE* b, int n) {
  for (int i = 0; i < n; ++i) acc[i] += HalfIndex8(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1]);
}

// In place: pixel i (at most 4 bytes) never overtakes sum i (4 bytes), and each sum is read first.
void SumToGrey24(BYTE* px, const DWORD* acc, int n) { ToGrey<3>(px, acc, n); }
void SumToGrey32(BYTE* px, const DWORD* acc, int n) { ToGrey<4>(px, acc, n); }
void SumToPalette24(BYTE* px, const DWORD* acc, const BYTE* pal, int n) { ToPalette<3>(px, acc, pal, n); }
void SumToPalette32(BYTE* px, const DWORD* acc, const BYTE* pal, int n) { ToPalette<4>(px, acc, pal, n); }

void GreyCopy8Line24(BYTE* t, const BYTE* s, int n) { for (int i = 0; i < n; ++i) Grey(t + 3 * i, s[i]); }
void GreyCopy8Line32(BYTE* t, const BYTE* s, int n) { for (int i = 0; i < n; ++i) Grey(t + 4 * i, s[i]); }
// Unlike in the Add functions the table is not tested here, so l must be non-null whenever n is
// above 0.
void GreyLut8Line24(BYTE* t, const BYTE* s, const BYTE* l, int n) { for (int i = 0; i < n; ++i) Grey(t + 3 * i, l[s[i]]); }
void GreyLut8Line32(BYTE* t, const BYTE* s, const BYTE* l, int n) { for (int i = 0; i < n; ++i) Grey(t + 4 * i, l[s[i]]); }
void GreyLut16Line24(BYTE* t, const WORD* s, const BYTE* l, int n) {
  for (int i = 0; i < n; ++i) Grey(t + 3 * i, l[Index12(s[i])]);
}
void GreyLut16Line32(BYTE* t, const WORD* s, const BYTE* l, int n) {
  for (int i = 0; i < n; ++i) Grey(t + 4 * i, l[Index12(s[i])]);
}
void GreyCopy8HalfLine24(BYTE* t, const BYTE* a, const BYTE* b, int n) {
  for (int i = 0; i < n; ++i) Grey(t + 3 * i, HalfIndex8(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1]));
}
void GreyCopy8HalfLine32(BYTE* t, const BYTE* a, const BYTE* b, int n) {
  for (int i = 0; i < n; ++i) Grey(t + 4 * i, HalfIndex8(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1]));
}
void GreyLut8HalfLine24(BYTE* t, const BYTE* a, const BYTE* b, const BYTE* l, int n) {
  for (int i = 0; i < n; ++i) Grey(t + 3 * i, l[HalfIndex8(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1])]);
}
void GreyLut8HalfLine32(BYTE* t, const BYTE* a, const BYTE* b, const BYTE* l, int n) {
  for (int i = 0; i < n; ++i) Grey(t + 4 * i, l[HalfIndex8(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1])]);
}
void GreyLut16HalfLine24(BYTE* t, const WORD* a, const WORD* b, const BYTE* l, int n) {
  for (int i = 0; i < n; ++i) Grey(t + 3 * i, l[HalfIndex12(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1])]);
}
void GreyLut16HalfLine32(BYTE* t, const WORD* a, const WORD* b, const BYTE* l, int n) {
  for (int i = 0; i < n; ++i) Grey(t + 4 * i, l[HalfIndex12(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1])]);
}
