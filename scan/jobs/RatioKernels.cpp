/*
 * Evaluates the online ratio formulas on whole lines of 8-bit or 12-bit samples and on single
 * float values. Each formula exists once, as a function that prepares its constants and returns a
 * closure over them. The line path picks the closure by kernel index, runs it over the pixels and
 * stores each result rounded and limited to full scale; the value path calls the same closure and
 * hands back the raw result. There is no shared state.
 */
#include "scan/jobs/RatioKernels.h"

#include <cmath>

namespace {

// Rounds to the nearest integer in the current rounding mode (half to even
// by default) for 0 <= value < 2^22: adding and taking away 1.5 x 2^mantissa
// leaves the rounded value, without a library call per pixel (the sum is
// not folded away, since the build keeps strict floating point).
inline float RoundInMode(float value) {
  // 12582912 is 1.5 x 2^23, where neighbouring floats lie exactly 1 apart, so the addition itself
  // drops the fraction: 2.5 becomes 12582914 (the tie goes to even) and then 2.
  const float shifted = value + 12582912.0f;
  return shifted - 12582912.0f;
}
inline double RoundInMode(double value) {
  const double shifted = value + 6755399441055744.0;
  return shifted - 6755399441055744.0;
}

// The order of the tests matters. The upper limit comes first, so the rounding and the cast only
// see values in range; the negated second test also catches NaN, which fails every comparison.
// With a maximum of 255, 300 gives 255, 0.9 gives 0 and 3.5 gives 4.
template <class T, class F>
inline T Store(F value, F maximum) {
  if (value > maximum) return static_cast<T>(maximum);
  if (!(value >= 1)) return 0;
  return static_cast<T>(RoundInMode(value));
}

// Divide, Ratio, Hill and Ref compute in single precision.
template <class T, class Formula>
int Loop(T* out, const T* s1, const T* s2, int pixels, float maximum, Formula formula) {
  // Both sources are read at i before out is written at i, so out may be the very same line as s1
  // or s2.
  for (int i = 0; i < pixels; ++i) {
    bool ok = true;
    const float v = formula(static_cast<float>(s1[i]), static_cast<float>(s2[i]), ok);
    out[i] = ok ? Store<T>(v, maximum) : T(0);
  }
  return 1;
}

// The formula of each kernel with its constants prepared: Subtract in
// double precision, the others in single precision; `ok` is false (value
// 0) where the divisor lies within +-0.0001.
auto SubtractFormula(const double* c) {
  // A c1 near zero drops both source terms, which leaves c3 for every pixel. Otherwise c0 = 2, c1
  // = 4, c2 = 1, c3 = 10 turn 100 and 40 into 10 + 50 - 10 = 50.
  const double q0 = std::fabs(c[1]) < 0.001 ? 0.0 : c[0] / c[1];
  const double q2 = std::fabs(c[1]) < 0.001 ? 0.0 : c[2] / c[1];
  const double c3 = c[3];
  return [=](double s1, double s2, bool& ok) {
    ok = true;
    return c3 + q0 * s1 - q2 * s2;
  };
}
auto DivideFormula(const double* c) {
  const float c0 = float(c[0]), c1 = float(c[1]), c2 = float(c[2]), c3 = float(c[3]);
  return [=](float s1, float s2, bool& ok) {
    const float d = s2 + c1;
    // Written as >= so that a NaN divisor also counts as unusable and gives 0.
    ok = std::fabs(d) >= 0.0001f;
    return ok ? c3 + c2 * (s1 + c0) / d : 0.0f;
  };
}
// With c0 = c1 = 1 and c2 = c3 = 100, the values 150 and 50 give 100 + 100 * 100 / 200 = 150. Two
// zero pixels make the divisor 0 and so give 0, not c3.
auto RatioFormula(const double* c) {
  const float c0 = float(c[0]), c1 = float(c[1]), c2 = float(c[2]), c3 = float(c[3]);
  return [=](float s1, float s2, bool& ok) {
    const float d = s1 + c1 * s2;
    ok = std::fabs(d) >= 0.0001f;
    return ok ? c3 + c2 * (s1 - c0 * s2) / d : 0.0f;
  };
}
auto HillFormula(const double* c) {
  // A c4 near zero sets the slope to 0, so the result is c5 wherever the divisor is usable.
  const float k = std::fabs(c[4]) < 0.001 ? 0.0f : float(c[2] * c[3] / c[4]);
  const float c0 = float(c[0]), c1 = float(c[1]), c5 = float(c[5]);
  return [=](float s1, float s2, bool& ok) {
    const float d = c1 - s2;
    ok = std::fabs(d) >= 0.0001f;
    return ok ? c5 + k * (s1 - c0) / d : 0.0f;
  };
}
auto RefFormula(const double* c) {
  const float c0 = float(c[0]), c1 = float(c[1]), c2 = float(c[2]), c3 = float(c[3]);
  return [=](float s1, float s2, bool& ok) {
    const float d = s2 + c1;
    ok = std::fabs(d) >= 0.0001f;
    return ok ? c3 + c2 * (s1 - s2 - c0) / d : 0.0f;
  };
}

template <class T>
int Kernel(T* out, const T* a, const T* b, int pixels, const double* c, int kernel, float maximum) {
  if (pixels < 0) return 0;
  if (pixels == 0) return 1;
  switch (kernel) {
    case kRatioKernelSubtract: {
      const auto formula = SubtractFormula(c);
      bool ok = true;
      // The maximum is widened because Store takes value and limit in one type; this keeps
      // Subtract in double precision through the rounding.
      for (int i = 0; i < pixels; ++i) out[i] = Store<T>(formula(a[i], b[i], ok), double(maximum));
      return 1;
    }
    case kRatioKernelDivide: return Loop(out, a, b, pixels, maximum, DivideFormula(c));
    case kRatioKernelRatio: return Loop(out, a, b, pixels, maximum, RatioFormula(c));
    case kRatioKernelHill: return Loop(out, a, b, pixels, maximum, HillFormula(c));
    case kRatioKernelRef: return Loop(out, a, b, pixels, maximum, RefFormula(c));
    default:
      return 0;
  }
}

}  // namespace

int ComputeRatioLine(void* out, const void* s1, const void* s2, int pixels, double c0, double c1, double c2,
                     double c3, double c4, double c5, int kernel, int bits) {
  // Checked before the pixel count, so a bad kernel index fails even for an empty line.
  if (kernel < 0 || kernel > 4) return 0;
  const double c[6] = {c0, c1, c2, c3, c4, c5};
  if (bits == 8)
    return Kernel(static_cast<BYTE*>(out), static_cast<const BYTE*>(s1), static_cast<const BYTE*>(s2), pixels, c,
                  kernel, 255.0f);
  if (bits == 12)
    return Kernel(static_cast<WORD*>(out), static_cast<const WORD*>(s1), static_cast<const WORD*>(s2), pixels, c,
                  kernel, 4095.0f);
  return 0;
}

// The types are numbered from 1 and the kernels from 0: type 1 gives 0, type 5 gives 4. The -1 is
// refused by both compute functions.
int RatioKernelForType(int ratioType) { return ratioType >= 1 && ratioType <= 5 ? ratioType - 1 : -1; }

int ComputeRatioValue(float* out, float s1, float s2, double c0, double c1, double c2, double c3, double c4,
                      double c5, int kernel) {
  if (!out) return 0;
  const double c[6] = {c0, c1, c2, c3, c4, c5};
  bool ok = true;
  // The flag needs no test here, since the formulas already return 0 for an unusable divisor.
  switch (kernel) {
    case kRatioKernelSubtract: *out = float(SubtractFormula(c)(s1, s2, ok)); return 1;
    case kRatioKernelDivide: *out = DivideFormula(c)(s1, s2, ok); return 1;
    case kRatioKernelRatio: *out = RatioFormula(c)(s1, s2, ok); return 1;
    case kRatioKernelHill: *out = HillFormula(c)(s1, s2, ok); return 1;
    case kRatioKernelRef: *out = RefFormula(c)(s1, s2, ok); return 1;
    default: return 0;
  }
}
