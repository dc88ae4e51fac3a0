#pragma once
// Row kernels that put channel values into one colour lane of a pixel row
// (lane pointer = row + 2 red, + 1 green, + 0 blue), reverse a pixel row and
// pass a row through the palette table. Pixels are 3 bytes (suffix 24) or 4
// bytes (suffix 32); lane kernels never touch the other bytes. 12-bit
// tables have 4096 entries and are indexed by the low 12 bits of a word.
// No clipping, no allocation: the caller guarantees the counts.
#include "platform/base/WinTypes.h"

void LutLine16ToComponent24(BYTE* lane, const WORD* samples, const BYTE* table, int n);
void LutLine16ToComponent32(BYTE* lane, const WORD* samples, const BYTE* table, int n);
void LutLine8ToComponent24(BYTE* lane, const BYTE* samples, const BYTE* table, int n);
void LutLine8ToComponent32(BYTE* lane, const BYTE* samples, const BYTE* table, int n);
void CopyLine8ToComponent24(BYTE* lane, const BYTE* samples, int n);
void CopyLine8ToComponent32(BYTE* lane, const BYTE* samples, int n);
// Half size: lane of pixel i from (a[2i] + a[2i+1] + b[2i] + b[2i+1]) >> 2
// (12-bit sums in 16 bits); the table forms write nothing without a table.
void LutLine16HalfToComponent24(BYTE* lane, const WORD* a, const WORD* b, const BYTE* table, int n);
void LutLine16HalfToComponent32(BYTE* lane, const WORD* a, const WORD* b, const BYTE* table, int n);
void LutLine8HalfToComponent24(BYTE* lane, const BYTE* a, const BYTE* b, const BYTE* table, int n);
void LutLine8HalfToComponent32(BYTE* lane, const BYTE* a, const BYTE* b, const BYTE* table, int n);
void CopyLine8HalfToComponent24(BYTE* lane, const BYTE* a, const BYTE* b, int n);
void CopyLine8HalfToComponent32(BYTE* lane, const BYTE* a, const BYTE* b, int n);

// Target pixel k = source pixel n - 1 - k; FALSE for n <= 0 or a null row.
BOOL MirrorPixels24(BYTE* target, const BYTE* source, int n);
BOOL MirrorPixels32(BYTE* target, const BYTE* source, int n);
// Lane k of each pixel through column k of the palette (256 x {b, g, r, 0});
// the 32-bit forms copy the fourth byte. May run in place; the mirrored forms
// need distinct rows. FALSE for n == 0 or a null pointer.
BOOL ApplyPaletteTable24(BYTE* target, const BYTE* source, const BYTE* palette, int n);
BOOL ApplyPaletteTable32(BYTE* target, const BYTE* source, const BYTE* palette, int n);
BOOL ApplyPaletteTableMirrored24(BYTE* target, const BYTE* source, const BYTE* palette, int n);
BOOL ApplyPaletteTableMirrored32(BYTE* target, const BYTE* source, const BYTE* palette, int n);

// The 12-bit index of a sample word and of four words summed in 16 bits.
inline unsigned Index12(WORD s) { return s & 0x0FFFu; }
inline unsigned HalfIndex12(WORD a0, WORD a1, WORD b0, WORD b1) {
  return (static_cast<WORD>(a0 + a1 + b0 + b1) >> 2) & 0x0FFFu;
}
inline unsigned HalfIndex8(BYTE a0, BYTE a1, BYTE b0, BYTE b1) { return (a0 + a1 + b0 + b1) >> 2; }

// Pixel-size dispatch of the kernels above.
inline BOOL MirrorPixels(BYTE* t, const BYTE* s, int n, int bpp) {
  return bpp == 3 ? MirrorPixels24(t, s, n) : MirrorPixels32(t, s, n);
}
inline BOOL ApplyPaletteTable(BYTE* t, const BYTE* s, const BYTE* p, int n, int bpp) {
  return bpp == 3 ? ApplyPaletteTable24(t, s, p, n) : ApplyPaletteTable32(t, s, p, n);
}
inline BOOL ApplyPaletteTableMirrored(BYTE* t, const BYTE* s, const BYTE* p, int n, int bpp) {
  return bpp == 3 ? ApplyPaletteTableMirrored24(t, s, p, n) : ApplyPaletteTableMirrored32(t, s, p, n);
}
