#pragma once
// Whole-line kernels of the image acquisition job: frame averaging into a
// running fixed-point mean, saturating frame sums with and without a region
// mask row, and masked copies. Integer arithmetic only; nothing allocates.
// Mask rows: bit i in byte i / 8, least significant bit first.
#include "platform/base/WinTypes.h"

// k = 1 starts the sums with `in`; k > 1 adds `in` and writes the mean
// ((65536 / k) * sums) >> 16. Sample kind 1 (bytes) with 2- or 4-byte sums,
// kind 2 (16-bit words) with 4-byte sums; 0 for other combinations.
int AccumulateLine(void* out, const void* in, void* sums, int n, int k, int sampleKind, int sumBytes);
// out = a + b clamped to 255 (width 8) or 4095 (width 12); 0 for other widths.
int AddLineSaturated(void* out, const void* a, const void* b, int n, int width);
// The same where the mask bit is set; the other samples of out stay.
int AddLineMaskedSaturated(void* out, const void* a, const void* b, const BYTE* mask, int n, int width);
// Copies where the mask bit is set: bytes for width 8, words for 12 and 16.
int CopyLineMasked(void* out, const void* in, const BYTE* mask, int n, int width);
// Copies 12-bit samples in words, any above 4095 (bits the unit should
// never set) lowered to 4095; out may be in.
int ClampLineTo12Bits(WORD* out, const WORD* in, int n);
