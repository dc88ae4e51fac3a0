#pragma once
// The colour mix of channels whose table is a plain ramp of one colour, as
// BuildByteColorTable8 and BuildByteColorTable12 build it without a lookup
// table: each component of a sample's entry is the high word of
// sample x multiplier (the sample's low 12 bits for words), or the sample
// itself for a full 8-bit component. Such channels are mixed with vector
// arithmetic instead of one table load per sample and pixel.
#include "platform/base/WinTypes.h"

struct ColorBytePlanes;

struct ColorRamp {
  // One term per distinct non-zero component value: its multiplier in every
  // 16-bit lane (0: the sample itself) and the components it feeds (bit 0
  // blue, 1 green, 2 red).
  alignas(32) WORD multiplier[3][16];
  BYTE components[3];
  BYTE shape;  // 0 no term; one term: its components, plus 8 with a multiplier; 16 several
  int terms;
  int words;  // 12-bit samples (16-bit words, 4096 entries)
};

// Whether the table (256 entries, or 4096 for words) is such a ramp: every
// entry is checked against the arithmetic form, and the fourth bytes are 0.
bool RecognizeColorRamp(const DWORD* table, bool words, ColorRamp* ramp);

// Whether MixColorRamps32 runs here (AVX2, accelerated kernels not forced off).
bool CanMixColorRamps();
// Mixes pixels 0 .. k-1 of a 32-bit row from rows[s] (bytes or words as
// ramps[s] says; sample positions as the Line32 kernels read them, mirrored
// or not): the entries of all slots summed with saturation at 255 and
// stored, the fourth byte 0. Returns k, a multiple of 64 at most n: the
// pass did pixels 0 .. k-1 from sources 0 .. k-1, mirrored pixels
// n-k .. n-1 from the same sources; the caller finishes the others with
// the line kernels.
int MixColorRamps32(BYTE* target, const void* const* rows, const ColorRamp* const* ramps, int slots, int n,
                    bool mirrored);
// The same mix with 8-bit slots of any table added in that pass: the
// entries of tables[s] (split by SplitColorTable8) for the samples of
// tableRows[s], read at the same positions as the ramps' samples, so that
// each pixel is stored once. At most kMaxTableSlots such slots; returns
// k as MixColorRamps32 does, 0 where it cannot run.
constexpr int kMaxTableSlots = 128;
int MixColorRampsAndTables32(BYTE* target, const void* const* rows, const ColorRamp* const* ramps, int slots,
                             const BYTE* const* tableRows, const ColorBytePlanes* const* tables, int tableSlots, int n,
                             bool mirrored);
