#pragma once
// The volume texture builder's row kernels: one row of samples (one or two
// bytes, every step-th) into texels of 1, 2 or 4 bytes through a channel's
// lookup table, or into the accumulators of a channel mix, and a row of
// accumulators into mixed 4-byte texels. Each kernel comes twice: the
// row-wise one the builder uses and the plain per-texel loop it was written
// from, which the tests hold it to.
//
// Rules shared by both: two-byte samples are clamped to 4095; a lookup
// reads entry min(sample, entries - 1) of a one-byte sample and, of a
// two-byte one, the clamped sample in a table of 4096 or more entries, else
// min(sample >> 4, entries - 1); without a table a texel holds the sample's
// byte (two-byte samples >> 4), a second byte of 255, or the byte four
// times. The mix weighs each channel by its sample (its byte without a
// table, whose colour is then the byte squared) and divides by the summed
// weight through a table of 65536 / sum.
//
// Stateless; any thread.
#include <cstddef>
#include <cstdint>

#include "platform/base/WinTypes.h"

// Whether the row-wise kernels may take their AVX2 paths where the
// processor has AVX2 (the default); off, they run their portable loops.
// Process-wide; for comparisons, not while kernels run.
void UseWideTexelKernels(bool wide);

// A table of 4-byte texels as four lines: byte k of entry i is
// trunc(min(max(fma(i, scale[k], offset[k]), 0), top[k])) in single
// precision, exactly, for every entry below `entries` (FitTexelLines).
struct TexelLines {
  int entries = 0;
  float scale[4] = {}, offset[4] = {}, top[4] = {};
  // Byte k of the first 256 entries as min(max(min(i x whole[k] + add[k],
  // 65535) - sub[k], 0), top[k]) (16-bit lanes, saturating), where that is
  // exactly the line (a whole scale up to 256; add below 256, sub an
  // unsigned 16-bit value); whole[k] -1: not.
  int16_t whole[4] = {-1, -1, -1, -1}, add[4] = {}, sub[4] = {};
  // Byte k of the first 4096 entries as min(max(min(h + wordAdd[k], 65535)
  // - wordSub[k], 0) >> wordShift[k], top[k]), h = (16 i x wordScale[k]) >>
  // 16 (16-bit lanes, saturating), where that is exactly the line;
  // wordShift[k] -1: not.
  uint16_t wordScale[4] = {}, wordAdd[4] = {}, wordSub[4] = {};
  int8_t wordShift[4] = {-1, -1, -1, -1};
};

// Whether the first `entries` entries of a table of 4-byte texels are
// lines (the channel ramps of a colour and an opacity ramp are); if so
// they are in `lines`.
bool FitTexelLines(TexelLines* lines, const BYTE* table, int entries);
// Entry i of a fitted table, byte by byte from its lines.
void TexelOfLines(BYTE* texel, const TexelLines& lines, int i);

// One row of samples and the channel's table.
struct TexelRowSource {
  const void* samples = nullptr;  // the first sample
  int bytes = 1;                  // 1 or 2 per sample
  int step = 1;                   // samples between two used ones
  const BYTE* table = nullptr;    // null: none
  int entries = 0;                // entries of the table
  // The table is the palette ramp, entry i = i x 255 / entries, of 256
  // entries (one-byte samples) or 4096 (two-byte ones): one-byte texels
  // are then computed, not looked up. The plain loop reads the table.
  bool ramp = false;
  // For mixes: the table's entries with each byte times the entry's own
  // index (WeighTable), or null.
  const int32_t* weighted = nullptr;
  // The table as lines (FitTexelLines), or null: mixes, and rows of 4-byte
  // texels of every sample, are then worked out from them.
  const TexelLines* lines = nullptr;
};

// `count` texels of `size` (1, 2 or 4) bytes.
void WriteTexelRow(BYTE* out, int size, const TexelRowSource& source, int count);
void WriteTexelRowPlain(BYTE* out, int size, const TexelRowSource& source, int count);

// Sets (add false) or adds to the weight sums and colour sums (four a
// texel, side by side) of `count` texels; tables hold 4-byte texels.
void AccumulateTexelRow(int32_t* weights, int32_t* colours, bool add, const TexelRowSource& source, int count);
void AccumulateTexelRowPlain(int32_t* weights, int32_t* colours, bool add, const TexelRowSource& source,
                             int count);

// `count` mixed 4-byte texels; `reciprocals` holds 65536 / i for i below
// `limit` (65536 for 0), sums at or above it read its last entry.
void MixTexelRow(BYTE* out, const int32_t* weights, const int32_t* colours, int count, const int32_t* reciprocals,
                 size_t limit);
void MixTexelRowPlain(BYTE* out, const int32_t* weights, const int32_t* colours, int count,
                      const int32_t* reciprocals, size_t limit);

// The texels of AccumulateTexelRow over each of `channels` sources, then
// MixTexelRow, in one pass without the sums in memory; false (nothing
// written) where it does not serve: no AVX2, sources of different sample
// sizes, a step, a missing or short table, a limit below the sums, or
// other than 2 to 4 channels. Sources that all have their lines (for 256
// entries of one-byte samples, 4096 of two-byte ones) are mixed from
// them, eight texels at a time; else sources that all have their
// weighted tables are summed from them.
// Entry i of `weighted` (4 x `entries` integers) = the four bytes of
// entry i of a table of 4-byte texels, each times i: the colour sums a
// sample of i adds to a mix, read at once instead of multiplied out.
void WeighTable(int32_t* weighted, const BYTE* table, int entries);

bool MixTexelRowsAtOnce(BYTE* out, const TexelRowSource* sources, int channels, int count,
                        const int32_t* reciprocals, size_t limit);
