#pragma once
// The span kernels of the SIMD shadow render object (mode 2): one line of a
// brick slice, resampled with bilinear weights constant along the span,
// composited into one row of the layer image. All values are Q14 (0x4000 =
// 1.0) 16-bit words; every lane follows the packed arithmetic exactly:
// hi(a b) = (a b) >> 16 on signed words, x4 v = v << 2 in 16 bits, sums
// modulo 65536, 1 - v saturating at 0 (v taken unsigned).
//
// Each kernel is a template in the sense of the render objects' templates:
// its operands (byte distances of the brick components 3..6 and of the
// neighbouring line from component 0, and of the image components 1..3) are
// a record the calling routine copies into its own block and patches before
// every call. Four samples at a time (SSE2 on x86-64); a span whose count is
// not a multiple of 4 ends with the same arithmetic one lane at a time, and a
// count below 1 writes nothing. A span reads source samples 0..count of
// both lines and writes destination columns 0..count-1 only.
#include <cstddef>

#include "platform/base/WinTypes.h"

struct SpanKernelArgs {
  const WORD* source;   // first sample of component 0 of the line
  WORD* destination;    // first column of image component 0 of the row
  int count;            // output samples
  int columnWeight;     // A: weight of a sample against the next (0..16384)
  int rowWeight;        // B: weight of the line against the next line
};

struct SpanKernelOperands {
  ptrdiff_t light, blue, green, red;  // brick components 3, 4, 5, 6
  ptrdiff_t line;                     // the neighbouring line
  ptrdiff_t image1, image2, image3;   // image components 1, 2, 3
};

enum SpanKernelKind {
  kSpanGrayBackToFront,
  kSpanGrayFrontToBack,
  kSpanColorBackToFront,
  kSpanColorFrontToBack,
};

// The shipped template: every operand a placeholder.
const void* SpanKernelTemplateStart();
const void* SpanKernelTemplateEnd();

void SpanKernelGrayBackToFront(const SpanKernelOperands& operands, const SpanKernelArgs& args);
void SpanKernelGrayFrontToBack(const SpanKernelOperands& operands, const SpanKernelArgs& args);
void SpanKernelColorBackToFront(const SpanKernelOperands& operands, const SpanKernelArgs& args);
void SpanKernelColorFrontToBack(const SpanKernelOperands& operands, const SpanKernelArgs& args);
void RunSpanKernel(SpanKernelKind kind, const SpanKernelOperands& operands, const SpanKernelArgs& args);

// The packed lane operations, one lane.
namespace span_lanes {
inline WORD Hi(WORD a, WORD b) {
  return static_cast<WORD>((static_cast<int>(static_cast<short>(a)) * static_cast<short>(b)) >> 16);
}
inline WORD Times4(WORD v) { return static_cast<WORD>(v << 2); }
inline WORD OneMinus(WORD v) { return v > 0x4000 ? 0 : static_cast<WORD>(0x4000 - v); }
// Q14 product of the packed steps: x4 hi(a b).
inline WORD Product(WORD a, WORD b) { return Times4(Hi(a, b)); }
}  // namespace span_lanes
