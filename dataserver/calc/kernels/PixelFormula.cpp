/*
 * Combines two image stores pixel by pixel into a third. PixelFormulaEngine pairs the channels,
 * folds the coefficients once into a Constants set, then walks time points, planes, lines and
 * pairs. Each line takes one of two routes: a single-pass routine picked by SelectFused for its
 * sample types, or double buffers filled by ReadSamples, combined by CombineLine and stored by
 * WriteSamples. Both routes end in the same Value template, so a formula is changed in one place.
 * Averaging several time points of B needs the buffered route.
 */
#include "dataserver/calc/kernels/PixelFormula.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>

#include "dataserver/calc/kernels/KernelConventions.h"
#include "dataserver/calc/ImageCalculation.h"
#include "dataserver/image/ImageDataStore.h"

namespace {

// The formula's constants, prepared once per run.
struct Constants {
  // A letter's role depends on the formula: K is an added offset for add and subtract, the divisor
  // for multiply, and part of the denominator for ratio 0. Prepare and Value must therefore be
  // changed together.
  double I = 0, J = 0, K = 0, L = 0, M = 0, N = 0;
};

Constants Prepare(int formula, const double* c) {
  Constants k;
  switch (formula) {
    case kFormulaAdd:
    case kFormulaSubtract: {
      // c[2] divides both factors. Within 1e-10 of zero the division is skipped and both factors
      // become 1e10 with the sign of c[2], zero counting as positive. Otherwise c = {2, 4, 2, 5}
      // gives I = 1, J = 2, K = 5, so adding a = 10 and b = 20 yields 10 + 40 + 5 = 55.
      const bool tiny = std::fabs(c[2]) <= 1e-10;
      const double sign = c[2] < 0 ? -1.0 : 1.0;
      k.I = tiny ? sign * 1e10 : c[0] / c[2];
      k.J = tiny ? sign * 1e10 : c[1] / c[2];
      k.K = c[3];
      break;
    }
    case kFormulaMultiply:
      k.I = c[0], k.J = c[1], k.L = c[3];
      // Value divides by K, so it is kept at least 1e-5 away from zero with its sign: 0 becomes
      // 1e-5, -1e-7 becomes -1e-5.
      k.K = std::fabs(c[2]) < 1e-5 ? (c[2] < 0 ? -1e-5 : 1e-5) : c[2];
      break;
    default:
      // The ratios take the coefficients unchanged. Ratios 0 and 1 use the first four, ratio 2 all
      // six, so the caller's array must hold six values in any case.
      k.I = c[0], k.J = c[1], k.K = c[2], k.L = c[3], k.M = c[4], k.N = c[5];
      break;
  }
  return k;
}

// offset + scale x numerator / denominator, the quotient held within the
// limit: offset +- scale x 1e10 where it would pass it; 0/0 gives no number.
inline double Quotient(double numerator, double denominator, double offset, double scale, double limitScale) {
  // Testing the numerator against the bound comes before dividing, which settles a zero
  // denominator too: 5 / 0 has bound 0, passes it and returns the upper limit. Only 0 / 0 reaches
  // the division; its NaN is stored as 0 later.
  const double bound = denominator * kQuotientLimit;
  if (denominator >= 0) {
    if (numerator > bound) return offset + limitScale * kQuotientLimit;
    if (numerator < -bound) return offset - limitScale * kQuotientLimit;
  } else {
    // A negative denominator turns both comparisons round: with -1 the bound is -1e10, and a
    // numerator of -2e10, whose quotient is +2e10, belongs to the upper limit.
    if (numerator < bound) return offset + limitScale * kQuotientLimit;
    if (numerator > -bound) return offset - limitScale * kQuotientLimit;
  }
  return offset + scale * (numerator / denominator);
}

// The formula is fixed at compile time, so the pixel loops carry no branch on it. Ratio 0 with I =
// 0.5, J = 10, K = 0, L = 5 turns a = 200, b = 100 into 150 / 100 x 10 + 5 = 20. Ratio 1 passes 1
// as its limit scale, so a held quotient moves the offset by 1e10 whatever K is.
template <int Formula>
inline double Value(const Constants& k, double a, double b) {
  if constexpr (Formula == kFormulaRatio0) return Quotient(a - k.I * b, b + k.K, k.L, k.J, k.J);
  if constexpr (Formula == kFormulaRatio1) return Quotient(a + k.I, b + k.J, k.L, k.K, 1.0);
  if constexpr (Formula == kFormulaRatio2) return Quotient(a - k.I * b + k.J, a + k.K * b + k.L, k.N, k.M, k.M);
  if constexpr (Formula == kFormulaAdd) return k.I * a + k.J * b + k.K;
  if constexpr (Formula == kFormulaMultiply) return (a + k.I) * (b + k.J) / k.K + k.L;
  if constexpr (Formula == kFormulaSubtract) return k.I * a - k.J * b + k.K;
  return 0;
}

template <int Formula>
void Combine(const Constants& k, const double* a, const double* b, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = Value<Formula>(k, a[i], b[i]);
}

// Turns the run-time code into a template argument once per line instead of once per pixel. The
// engine has refused codes outside 0 to 5 by then, so for it the default case is subtract.
void CombineLine(int formula, const Constants& k, const double* a, const double* b, double* out, int n) {
  switch (formula) {
    case kFormulaRatio0: Combine<kFormulaRatio0>(k, a, b, out, n); break;
    case kFormulaRatio1: Combine<kFormulaRatio1>(k, a, b, out, n); break;
    case kFormulaRatio2: Combine<kFormulaRatio2>(k, a, b, out, n); break;
    case kFormulaAdd: Combine<kFormulaAdd>(k, a, b, out, n); break;
    case kFormulaMultiply: Combine<kFormulaMultiply>(k, a, b, out, n); break;
    default: Combine<kFormulaSubtract>(k, a, b, out, n); break;
  }
}

// Must be asked before SelectFused: ForTypes takes any type that is neither float nor 8-bit for a
// 16-bit word.
bool Readable(int type) { return type == kImageType8Bit || type == kImageType12Bit || type == kImageTypeFloat; }

// One line read, combined and written in a single pass: the common case of
// a B line of its own time point.
using FusedLine = void (*)(const Constants& k, const void* a, const void* b, void* out, int n);

// Follows the rule of WriteSamples, so both routes store the same value: 0.4 gives 0, 1.9 gives 1,
// 300 gives 255 in a BYTE. The range tests come before the cast because converting an out-of-range
// double to an integer is undefined. WORD stands for 12-bit samples, hence the maximum of 4095.
template <class Sample>
inline Sample Saturated(double v) {
  if constexpr (std::is_same_v<Sample, float>) {
    return v != v ? 0.0f : static_cast<float>(v);
  } else {
    constexpr double maximum = std::is_same_v<Sample, BYTE> ? 255 : 4095;
    return v != v || v < 0.5 ? 0 : v > maximum + 0.5 ? static_cast<Sample>(maximum) : static_cast<Sample>(v);
  }
}

// The casts rely on ForTypes and ForOutput having matched the template types to the lines' data
// types; each line must hold n samples.
template <int Formula, class SampleA, class SampleB, class SampleOut>
void Fused(const Constants& k, const void* a, const void* b, void* out, int n) {
  const auto* pa = static_cast<const SampleA*>(a);
  const auto* pb = static_cast<const SampleB*>(b);
  auto* po = static_cast<SampleOut*>(out);
  for (int i = 0; i < n; ++i) po[i] = Saturated<SampleOut>(Value<Formula>(k, pa[i], pb[i]));
}

template <int Formula, class SampleA, class SampleB>
FusedLine ForOutput(int typeOut) {
  switch (typeOut) {
    case kImageType8Bit: return Fused<Formula, SampleA, SampleB, BYTE>;
    case kImageType12Bit: return Fused<Formula, SampleA, SampleB, WORD>;
    default: return nullptr;
  }
}

template <int Formula>
FusedLine ForTypes(int typeA, int typeB, int typeOut) {
  if (typeA == kImageTypeFloat)
    return typeB == kImageTypeFloat && typeOut == kImageTypeFloat ? Fused<Formula, float, float, float> : nullptr;
  if (typeA == kImageType8Bit)
    return typeB == kImageType8Bit ? ForOutput<Formula, BYTE, BYTE>(typeOut) : ForOutput<Formula, BYTE, WORD>(typeOut);
  return typeB == kImageType8Bit ? ForOutput<Formula, WORD, BYTE>(typeOut) : ForOutput<Formula, WORD, WORD>(typeOut);
}

// The single-pass routine of a formula and three integer or three float
// types; null for another combination.
FusedLine SelectFused(int formula, int typeA, int typeB, int typeOut) {
  // Float is taken only when all three types are float. Null is no error: the engine then sends
  // the line through the double buffers.
  if ((typeA == kImageTypeFloat) != (typeB == kImageTypeFloat) || (typeA == kImageTypeFloat) != (typeOut == kImageTypeFloat))
    return nullptr;
  switch (formula) {
    case kFormulaRatio0: return ForTypes<kFormulaRatio0>(typeA, typeB, typeOut);
    case kFormulaRatio1: return ForTypes<kFormulaRatio1>(typeA, typeB, typeOut);
    case kFormulaRatio2: return ForTypes<kFormulaRatio2>(typeA, typeB, typeOut);
    case kFormulaAdd: return ForTypes<kFormulaAdd>(typeA, typeB, typeOut);
    case kFormulaMultiply: return ForTypes<kFormulaMultiply>(typeA, typeB, typeOut);
    case kFormulaSubtract: return ForTypes<kFormulaSubtract>(typeA, typeB, typeOut);
    default: return nullptr;
  }
}

}  // namespace

// The order matters, as pair p goes to the p-th result channel. Channel -1 of 3 with channel 1 of
// 2 gives (0,1), (1,1), (2,1); both "all" gives (0,0), (1,1). A store without channels gives an
// empty list.
std::vector<std::pair<int, int>> PairChannels(int channelA, int countA, int channelB, int countB) {
  const bool allA = channelA < 0 || channelA >= countA, allB = channelB < 0 || channelB >= countB;
  std::vector<std::pair<int, int>> pairs;
  if (!allA && !allB) {
    pairs.emplace_back(channelA, channelB);
  } else if (!allA) {
    for (int k = 0; k < countB; ++k) pairs.emplace_back(channelA, k);
  } else if (!allB) {
    for (int k = 0; k < countA; ++k) pairs.emplace_back(k, channelB);
  } else {
    for (int k = 0; k < std::min(countA, countB); ++k) pairs.emplace_back(k, k);
  }
  return pairs;
}

// Runs the engine's own Prepare and CombineLine on a line of one pixel. The result is not yet
// saturated, and 0 / 0 comes back as NaN.
double PixelFormulaValue(int formula, const double coefficients[6], double a, double b) {
  const Constants k = Prepare(formula, coefficients);
  double out = 0;
  CombineLine(formula, k, &a, &b, &out, 1);
  return out;
}

// The destination's sizes drive the loops and its line length is used for the sources as well, so
// the caller must have compared the geometries. A stop or failure midway leaves the lines written
// so far in the destination.
int PixelFormulaEngine(CImageCalculation* job, int formula, const double coefficients[6],
                       const PixelFormulaSources& s) {
  if (!job || !s.destination || !s.a || !s.b || !coefficients) return kKernelInvalid;
  const CImageGeometry d = s.destination->GetGeometry(), ga = s.a->GetGeometry(), gb = s.b->GetGeometry();
  int T = static_cast<int>(d.m_nTimePoints), Z = static_cast<int>(d.m_nPlanes);
  const int Y = static_cast<int>(d.m_nLines), X = static_cast<int>(d.m_nSamples);
  // A preview into an integer destination computes one plane, written at time point 0, plane 0. A
  // destination whose channel 0 is float is walked in full, preview or not.
  const bool fixedSource = s.preview && d.GetChannelDataType(0) != kImageTypeFloat;
  int sourcePlane = 0, sourceTime = 0;
  if (fixedSource) {
    T = Z = 1;
    // The smaller store sets the last index, so the plane exists in both sources: with 10 and 8
    // planes, a preview plane of 9 becomes 7. The inner max keeps the bounds of clamp in order for
    // an empty store.
    const int lastPlane = static_cast<int>(std::min(ga.m_nPlanes, gb.m_nPlanes)) - 1;
    const int lastTime = static_cast<int>(std::min(ga.m_nTimePoints, gb.m_nTimePoints)) - 1;
    sourcePlane = std::clamp(s.previewPlane, 0, std::max(lastPlane, 0));
    sourceTime = std::clamp(s.previewTime, 0, std::max(lastTime, 0));
  }
  std::vector<std::pair<int, int>> pairs = PairChannels(s.channelA, static_cast<int>(ga.m_nChannels), s.channelB,
                                                        static_cast<int>(gb.m_nChannels));
  const int destinationCount = static_cast<int>(d.m_nChannels);
  const int first = s.destinationChannel >= 0 && s.destinationChannel < destinationCount ? s.destinationChannel : 0;
  // Drops the pairs that would run past the last destination channel: with 4 channels and first =
  // 2, three pairs are cut to two.
  if (static_cast<int>(pairs.size()) > destinationCount - first) pairs.resize(static_cast<size_t>(destinationCount - first));
  const int referenceCount = std::clamp(s.referenceCount, 1, std::max(1, static_cast<int>(gb.m_nTimePoints)));
  if (X < 1) return kKernelNoBuffers;
  std::vector<double> bufferA, bufferB, result, sum;
  // Allocated before the first line, so a lack of memory shows while the destination is still
  // untouched.
  try {
    bufferA.assign(static_cast<size_t>(X), 0.0);
    bufferB.assign(static_cast<size_t>(X), 0.0);
    result.assign(static_cast<size_t>(X), 0.0);
  } catch (const std::bad_alloc&) {
    return kKernelNoBuffers;
  }
  if (formula < 0 || formula > kFormulaSubtract) return kKernelInvalid;
  if (pairs.empty()) return kKernelDone;
  const Constants k = Prepare(formula, coefficients);
  // EndOfLine runs once per pair, so each pair adds its share: 512 samples and 4 pairs add 128
  // each, 512 for the whole line.
  const double step = static_cast<double>(X) / static_cast<double>(pairs.size());
  // Their destructors release locks and views, which covers every early return below.
  CKernelLine lineA(s.a), lineB(s.b), lineD(s.destination);

  for (int t = 0; t < T; ++t) {
    for (int z = 0; z < Z; ++z) {
      SetCurrentIndices(job, t, z, 0);
      const int tA = fixedSource ? sourceTime : t, zA = fixedSource ? sourcePlane : z;
      for (int y = 0; y < Y; ++y) {
        for (size_t p = 0; p < pairs.size(); ++p) {
          const int cA = pairs[p].first, cB = pairs[p].second, cD = first + static_cast<int>(p);
          const int typeA = ga.GetChannelDataType(cA), typeB = gb.GetChannelDataType(cB);
          const int typeD = d.GetChannelDataType(cD);
          if (!Readable(typeA) || !Readable(typeB) || !Readable(typeD)) return kKernelInvalid;
          // True whenever B supplies a single line, including a reference over one time point,
          // which is simply B's line at time 0.
          const bool ownTime = !s.reference || referenceCount == 1;
          if (FusedLine fused = ownTime ? SelectFused(formula, typeA, typeB, typeD) : nullptr) {
            // Each line is fetched only if the one before was had, so the single test of out
            // covers all three. They stay out together while the routine runs.
            const void* a = lineA.Get(cA, tA, zA, y, false);
            const void* b = a ? lineB.Get(cB, s.reference ? 0 : tA, zA, y, false) : nullptr;
            void* out = b ? lineD.Get(cD, t, z, y, true) : nullptr;
            if (!out) return kKernelInvalid;
            fused(k, a, b, out, X);
            if (!EndOfLine(job, step, &lineA, &lineB, &lineD)) return kKernelStopped;
            continue;
          }
          const void* a = lineA.Get(cA, tA, zA, y, false);
          if (!a) return kKernelInvalid;
          ReadSamples(a, typeA, X, bufferA.data());
          lineA.Release();
          if (s.reference && referenceCount != 1) {
            // Averages B's first time points for the same plane and line: 10, 20 and 30 give 20.
            // The buffer still holds the previous line's values and must be cleared first; result
            // serves as scratch until CombineLine overwrites it.
            std::fill(bufferB.begin(), bufferB.end(), 0.0);
            for (int r = 0; r < referenceCount; ++r) {
              const void* b = lineB.Get(cB, r, zA, y, false);
              if (!b) return kKernelInvalid;
              ReadSamples(b, typeB, X, result.data());
              for (int i = 0; i < X; ++i) bufferB[static_cast<size_t>(i)] += result[static_cast<size_t>(i)];
            }
            for (double& v : bufferB) v /= referenceCount;
          } else {
            const void* b = lineB.Get(cB, s.reference ? 0 : tA, zA, y, false);
            if (!b) return kKernelInvalid;
            ReadSamples(b, typeB, X, bufferB.data());
          }
          lineB.Release();
          CombineLine(formula, k, bufferA.data(), bufferB.data(), result.data(), X);
          void* out = lineD.Get(cD, t, z, y, true);
          if (!out) return kKernelInvalid;
          WriteSamples(out, typeD, X, result.data());
          // Only the destination line is passed, as A and B were released once their samples were
          // copied.
          if (!EndOfLine(job, step, &lineD)) return kKernelStopped;
        }
      }
    }
  }
  return kKernelDone;
}
