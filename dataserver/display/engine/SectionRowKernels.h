#pragma once
// Picks the row kernel of one family for a section's fetched rows, by sample
// size, half size, table and pixel size: the colour-lane renderer and the
// grey renderer choose alike from their own families.
#include "dataserver/display/engine/SectionRowReader.h"
#include "dataserver/image/ImageGeometry.h"

struct SectionRowKernels {
  // Each kernel for 3-byte ([0]) and 4-byte ([1]) pixels.
  void (*lut16[2])(BYTE* target, const WORD* samples, const BYTE* table, int n);
  void (*lut16Half[2])(BYTE* target, const WORD* a, const WORD* b, const BYTE* table, int n);
  void (*lut8[2])(BYTE* target, const BYTE* samples, const BYTE* table, int n);
  void (*lut8Half[2])(BYTE* target, const BYTE* a, const BYTE* b, const BYTE* table, int n);
  void (*copy8[2])(BYTE* target, const BYTE* samples, int n);
  void (*copy8Half[2])(BYTE* target, const BYTE* a, const BYTE* b, int n);
};

// Writes n pixels of the reader's rows; 12-bit rows without a table write nothing.
inline void RunSectionRowKernel(const SectionRowKernels& k, BYTE* target, int type, const CSectionRowReader& rows,
                                const BYTE* table, int half, int bpp, int n) {
  const int p = bpp == 3 ? 0 : 1;
  if (type == kImageType12Bit) {
    const auto* a = reinterpret_cast<const WORD*>(rows.Row(0));
    const auto* b = reinterpret_cast<const WORD*>(rows.Row(1));
    if (!table) return;
    half ? k.lut16Half[p](target, a, b, table, n) : k.lut16[p](target, a, table, n);
    return;
  }
  const BYTE* a = rows.Row(0);
  const BYTE* b = rows.Row(1);
  if (half)
    table ? k.lut8Half[p](target, a, b, table, n) : k.copy8Half[p](target, a, b, n);
  else
    table ? k.lut8[p](target, a, table, n) : k.copy8[p](target, a, n);
}
