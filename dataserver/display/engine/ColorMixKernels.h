#pragma once
// The line kernels of the colour-mixing renderer: each sample's entry of a
// colour table (4-byte entries blue, green, red, 0; 256 for 8-bit samples,
// 4096 for 12-bit words, indexed by the low 12 bits) is stored into a pixel
// (Store) or added to it byte by byte with saturation at 255 (Add). Half
// forms average 2 x 2 samples of two rows; mirrored forms give target pixel
// k source position n - 1 - k. Pixels are 3 or 4 bytes.
//
// Each kernel has a plain loop and an accelerated (SSE2) form with the same
// blue, green and red bytes, chosen per call by the cached processor check;
// on processors with byte permutes (AVX-512 VBMI) the accelerated 8-bit,
// full-size, 32-bit forms do 64 pixels a step before the groups of four.
// In 32-bit pixels the accelerated Store writes the entry's fourth byte (0)
// and Add adds 0 to it; the plain forms leave it untouched.
#include "platform/base/WinTypes.h"

// Arguments: target pixels, samples, second row (half forms; else ignored), table, n.
using ColorLineKernel = void (*)(BYTE* target, const void* a, const void* b, const DWORD* table, int n);

void ColorStore8Line24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore8Line32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore8MirroredLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore8MirroredLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore8HalfLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore8HalfLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore8HalfMirroredLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore8HalfMirroredLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore16Line24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore16Line32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore16MirroredLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore16MirroredLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore16HalfLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore16HalfLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore16HalfMirroredLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorStore16HalfMirroredLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd8Line24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd8Line32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd8MirroredLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd8MirroredLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd8HalfLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd8HalfLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd8HalfMirroredLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd8HalfMirroredLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd16Line24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd16Line32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd16MirroredLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd16MirroredLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd16HalfLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd16HalfLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd16HalfMirroredLine24(BYTE* target, const void* a, const void* b, const DWORD* table, int n);
void ColorAdd16HalfMirroredLine32(BYTE* target, const void* a, const void* b, const DWORD* table, int n);

// The kernel for a data type's sample width (16 = 12-bit words), picked
// accelerated or plain by UseAcceleratedKernels.
ColorLineKernel SelectColorLineKernel(bool add, bool words, bool half, bool mirrored, int bytesPerPixel);
// The plain or accelerated form of one kernel explicitly.
ColorLineKernel SelectColorLineKernelOf(bool accelerated, bool add, bool words, bool half, bool mirrored,
                                        int bytesPerPixel);
// All slots of one row at once, for 8-bit samples at full size into 32-bit
// pixels: the first slot's entries stored, the others added with saturation,
// as the Store and Add kernels do one slot after the other, but in one pass
// over the target with each table split once per paint. Only where the
// processor has byte permutes (AVX-512 VBMI, 64 pixels a step) or AVX2
// (4 pixels a step) and accelerated kernels are not forced off. Stores write
// 0 into the fourth byte.
struct ColorBytePlanes {
  alignas(64) BYTE plane[3][256];  // blue, green and red bytes of the 256 entries
  // The entries with blue, green and red in the low bytes of 16-bit lanes 0, 1, 2.
  alignas(64) unsigned long long spread[256];
};
// Whether MixColor8Rows32 can run here.
bool CanMixColorRows();
// Whether it runs by byte permutes (64 pixels a step) here.
bool MixesColorRowsByPermutes();
void SplitColorTable8(const DWORD* table, ColorBytePlanes* planes);
// Mixes pixels 0 .. k-1 of the row from rows[s] (sample positions as the
// Line32 kernels read them, mirrored or not) and returns k, a multiple of
// 4 at most n; the caller finishes pixels k .. n-1 with the line kernels.
int MixColor8Rows32(BYTE* target, const BYTE* const* rows, const ColorBytePlanes* const* planes, int slots, int n,
                    bool mirrored);
// The same, added with saturation to the pixels already in the row (their
// fourth bytes kept), as the Add kernels do one slot after the other.
int AddColor8Rows32(BYTE* target, const BYTE* const* rows, const ColorBytePlanes* const* planes, int slots, int n,
                    bool mirrored);

// Accelerated kernels are used when the processor has them and they are not forced off.
int UseAcceleratedKernels();
// Forces the plain loops (nonzero) or returns to the processor check; returns the previous setting.
int ForcePlainKernels(int plain);
