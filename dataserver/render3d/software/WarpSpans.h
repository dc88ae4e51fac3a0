#pragma once
// The fill and sample operations of the image warp (CImageWarper): a fill
// writes count destination pixels, a sampler walks count destination pixels
// through the source in 16.16 fixed point (u, v the source column and row of
// the first pixel, du, dv their steps), reading the four pixels around each
// position. The warp guarantees that every sampled position's integer part
// lies in [0, width - 2] x [0, height - 2] of the source.
//
// The parameters are the warp's pass-through words: parameter is the fill
// value (or a colour), parameter2 and parameter3 the low and high words of a
// double where a sampler takes a brightness.
#include <cstdint>

#include "platform/base/WinTypes.h"
#include "platform/com/HResult.h"

struct WarpSpanArgs {
  void* destination;
  const void* source;
  int count;
  int sourceStride;  // pixels per source row
  int sourceRows;
  LONG u, v, du, dv;
  DWORD parameter, parameter2, parameter3, parameter4;
};

using WarpFillFunction = void (*)(void* destination, int count, DWORD fillValue);
using WarpSampleFunction = void (*)(const WarpSpanArgs& args);

// Fills.
void FillWords(void* destination, int count, DWORD fillValue);
void FillBytes(void* destination, int count, DWORD fillValue);
void KeepDestination(void* destination, int count, DWORD fillValue);

// Portable samplers.
void SampleColor(const WarpSpanArgs& args);          // 4-byte colour, fourth byte 0
void SampleColorAlpha(const WarpSpanArgs& args);     // 4-byte colour, all four bytes
void SampleShadowCanvas(const WarpSpanArgs& args);   // 1-byte intensity times the colour parameter
void SampleColorOver(const WarpSpanArgs& args);      // premultiplied colour blended onto the destination
void SampleByte(const WarpSpanArgs& args);           // 1-byte to 1-byte
void SampleByteToInt(const WarpSpanArgs& args);      // 1-byte to 32-bit integer
void SampleFloat(const WarpSpanArgs& args);          // float to float

// Packed 16-bit samplers (the SIMD render objects' presentation).
void SampleColorMmx(const WarpSpanArgs& args);
void SampleShadowCanvasMmx(const WarpSpanArgs& args);
void SampleColorOverMmx(const WarpSpanArgs& args);

// The double carried by parameter2 (low word) and parameter3 (high word).
double WarpParameterDouble(DWORD low, DWORD high);
void SplitWarpParameterDouble(double value, DWORD* low, DWORD* high);
