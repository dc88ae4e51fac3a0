/*
 * Composites one line of brick samples, resampled with fixed bilinear weights, into one image row
 * in Q14 arithmetic, for gray or colour and for either direction of travel. Run derives the
 * weights once per span, sends groups of four samples through Group where SSE2 exists, and leaves
 * the rest to Lane. Both take the same steps, so a pixel gets the same bits from either one, and a
 * change to one has to be made in the other. Image component 0 holds the transmittance that the
 * front-to-back variants scale by.
 */
#include "dataserver/render3d/software/SpanKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using namespace span_lanes;

// The end member follows the operands directly, so the end address minus the start address is the
// size of the operand record.
struct SpanKernelTemplate {
  SpanKernelOperands operands;
  char end;
};
const SpanKernelTemplate kTemplate = {
    {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, 0};

// The distances count bytes; added to a WORD pointer directly they would move twice as far.
inline const WORD* Offset(const WORD* p, ptrdiff_t bytes) {
  return reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + bytes);
}
inline WORD* Offset(WORD* p, ptrdiff_t bytes) { return reinterpret_cast<WORD*>(reinterpret_cast<BYTE*>(p) + bytes); }

struct Weights {
  WORD w00, w01, w10, w11;
};

// Each product rounds down, so the weights add up to at most 0x4000. A = 0x3000 and B = 0x2000
// give 0x1800, 0x800, 0x1800 and 0x800, exactly 1.0; A = B = 1 gives 0, 0, 0 and 0x3FFC.
Weights WeightsOf(const SpanKernelArgs& a) {
  const WORD A = static_cast<WORD>(a.columnWeight), B = static_cast<WORD>(a.rowWeight);
  const WORD nA = OneMinus(A), nB = OneMinus(B);
  return Weights{Product(A, B), Product(nA, B), Product(A, nB), Product(nA, nB)};
}

// Component at distance c of output sample i, interpolated.
inline WORD Interpolated(const WORD* s, ptrdiff_t c, ptrdiff_t line, int i, const Weights& w) {
  const WORD* p = Offset(s, c) + i;
  const WORD* q = Offset(p, line);
  // The sum is formed at a quarter of its scale: four samples of 0x4000 under weights of 0x1000
  // give 4 x 1024 = 4096, and the shift restores 0x4000.
  return Times4(static_cast<WORD>(Hi(p[0], w.w00) + Hi(p[1], w.w01) + Hi(q[0], w.w10) + Hi(q[1], w.w11)));
}

// Back to front, the old pixel is dimmed by 1 - alpha before alpha v is added. Front to back, the
// old pixel stays whole and alpha v is scaled by T: alpha = 0x2000 with v = T = 0x4000 adds 0x2000
// and lowers T to 0x2000.
template <bool Colour, bool BackToFront>
void Lane(const SpanKernelOperands& op, const SpanKernelArgs& a, const Weights& w, int i) {
  const WORD alpha = Interpolated(a.source, 0, op.line, i, w);
  const WORD v = Interpolated(a.source, op.light, op.line, i, w);
  const WORD n = OneMinus(alpha);
  WORD* t = a.destination + i;
  const WORD T = *t;
  if (!Colour) {
    WORD* d = Offset(a.destination, op.image1) + i;
    if (BackToFront) *d = static_cast<WORD>(Product(*d, n) + Product(alpha, v));
    else *d = static_cast<WORD>(*d + Product(Product(alpha, v), T));
  } else {
    const WORD c = Product(alpha, v);
    const WORD weight = BackToFront ? c : Product(c, T);
    const ptrdiff_t in[3] = {op.blue, op.green, op.red}, out[3] = {op.image1, op.image2, op.image3};
    for (int k = 0; k < 3; ++k) {
      const WORD value = Interpolated(a.source, in[k], op.line, i, w);
      WORD* d = Offset(a.destination, out[k]) + i;
      if (BackToFront) *d = Times4(static_cast<WORD>(Hi(*d, n) + Hi(value, weight)));
      else *d = static_cast<WORD>(*d + Product(value, weight));
    }
  }
  *t = Product(T, n);
}

#if defined(__SSE2__)
inline __m128i Load(const WORD* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void Store(WORD* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Mul4(__m128i a, __m128i b) { return _mm_slli_epi16(_mm_mulhi_epi16(a, b), 2); }

struct SpanWeights {
  __m128i w00, w01, w10, w11;
};

inline __m128i Interpolated4(const WORD* s, ptrdiff_t c, ptrdiff_t line, int i, const SpanWeights& w) {
  const WORD* p = Offset(s, c) + i;
  const WORD* q = Offset(p, line);
  __m128i sum = _mm_add_epi16(_mm_mulhi_epi16(Load(p), w.w00), _mm_mulhi_epi16(Load(p + 1), w.w01));
  sum = _mm_add_epi16(sum, _mm_mulhi_epi16(Load(q), w.w10));
  sum = _mm_add_epi16(sum, _mm_mulhi_epi16(Load(q + 1), w.w11));
  return _mm_slli_epi16(sum, 2);
}

template <bool Colour, bool BackToFront>
void Group(const SpanKernelOperands& op, const SpanKernelArgs& a, const SpanWeights& w, const __m128i one, int i) {
  const __m128i alpha = Interpolated4(a.source, 0, op.line, i, w);
  const __m128i v = Interpolated4(a.source, op.light, op.line, i, w);
  // Unsigned saturation turns an alpha above 0x4000 into 0 here, as OneMinus does.
  const __m128i n = _mm_subs_epu16(one, alpha);
  WORD* t = a.destination + i;
  const __m128i T = Load(t);
  if (!Colour) {
    WORD* d = Offset(a.destination, op.image1) + i;
    const __m128i D = Load(d);
    if (BackToFront) Store(d, _mm_add_epi16(Mul4(D, n), Mul4(alpha, v)));
    else Store(d, _mm_add_epi16(D, Mul4(Mul4(alpha, v), T)));
  } else {
    const __m128i c = Mul4(alpha, v);
    const __m128i weight = BackToFront ? c : Mul4(c, T);
    const ptrdiff_t in[3] = {op.blue, op.green, op.red}, out[3] = {op.image1, op.image2, op.image3};
    for (int k = 0; k < 3; ++k) {
      const __m128i value = Interpolated4(a.source, in[k], op.line, i, w);
      WORD* d = Offset(a.destination, out[k]) + i;
      const __m128i D = Load(d);
      if (BackToFront)
        Store(d, _mm_slli_epi16(_mm_add_epi16(_mm_mulhi_epi16(D, n), _mm_mulhi_epi16(value, weight)), 2));
      else Store(d, _mm_add_epi16(D, Mul4(value, weight)));
    }
  }
  Store(t, Mul4(T, n));
}
#endif

template <bool Colour, bool BackToFront>
void Run(const SpanKernelOperands& op, const SpanKernelArgs& a) {
  if (a.count < 1) return;
  const Weights w = WeightsOf(a);
  int i = 0;
#if defined(__SSE2__)
  const SpanWeights pw{_mm_set1_epi16(static_cast<short>(w.w00)), _mm_set1_epi16(static_cast<short>(w.w01)),
                         _mm_set1_epi16(static_cast<short>(w.w10)), _mm_set1_epi16(static_cast<short>(w.w11))};
  const __m128i one = _mm_set1_epi16(0x4000);
  // A count of 10 runs groups at 0 and 4 and leaves 8 and 9 to Lane. The bound also limits
  // reading: the group at i touches source samples up to i + 4, which is at most count.
  for (; i + 4 <= a.count; i += 4) Group<Colour, BackToFront>(op, a, pw, one, i);
#endif
  for (; i < a.count; ++i) Lane<Colour, BackToFront>(op, a, w, i);
}

}  // namespace

const void* SpanKernelTemplateStart() { return &kTemplate.operands; }
const void* SpanKernelTemplateEnd() { return &kTemplate.end; }

void SpanKernelGrayBackToFront(const SpanKernelOperands& op, const SpanKernelArgs& a) { Run<false, true>(op, a); }
void SpanKernelGrayFrontToBack(const SpanKernelOperands& op, const SpanKernelArgs& a) { Run<false, false>(op, a); }
void SpanKernelColorBackToFront(const SpanKernelOperands& op, const SpanKernelArgs& a) { Run<true, true>(op, a); }
void SpanKernelColorFrontToBack(const SpanKernelOperands& op, const SpanKernelArgs& a) { Run<true, false>(op, a); }

// A kind outside the enumeration matches no case and writes nothing.
void RunSpanKernel(SpanKernelKind kind, const SpanKernelOperands& op, const SpanKernelArgs& a) {
  switch (kind) {
    case kSpanGrayBackToFront: return SpanKernelGrayBackToFront(op, a);
    case kSpanGrayFrontToBack: return SpanKernelGrayFrontToBack(op, a);
    case kSpanColorBackToFront: return SpanKernelColorBackToFront(op, a);
    case kSpanColorFrontToBack: return SpanKernelColorFrontToBack(op, a);
  }
}
