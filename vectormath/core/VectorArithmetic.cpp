#include "vectormath/core/VectorArithmetic.h"

#include "vectormath/core/HistogramBins.h"

#include <cstddef>
#include <new>
#include <vector>

namespace vectormath {
namespace {

// Not-a-number passes through both comparisons unchanged.
inline float Saturate(double value) {
  value = value < -kLargestFloat ? -kLargestFloat : value;
  value = value > kLargestFloat ? kLargestFloat : value;
  return static_cast<float>(value);
}

// Sums, differences and products of two floats are exact in double, so the
// float operation rounds them alike; an overflow to infinity is saturated
// as the double result would be.
inline float Saturate(float value) {
  constexpr float top = static_cast<float>(kLargestFloat);
  value = value < -top ? -top : value;
  value = value > top ? top : value;
  return value;
}

// A float quotient rounds as the double one does (double carries more than
// twice the float's precision, so rounding twice changes nothing). Written
// without branches so the loops vectorise; a / 0 is computed and not taken.
inline float Quotient(float a, float b) {
  constexpr float top = static_cast<float>(kLargestFloat);
  const float byZero = a == 0.0f ? 0.0f : (a > 0.0f ? top : -top);
  return b != 0.0f ? a / b : byZero;
}

template <class F>
void Apply(int32_t count, const uint8_t* mask, float* destination, F compute) {
  if (mask) {
    // Unmasked elements are written back unchanged, so the loop has no branch.
    for (int32_t i = 0; i < count; ++i) {
      const float computed = Saturate(compute(i));
      destination[i] = mask[i] ? computed : destination[i];
    }
  } else {
    for (int32_t i = 0; i < count; ++i) destination[i] = Saturate(compute(i));
  }
}

}  // namespace

void Combine(Operation operation, int32_t count, const float* a, const float* b, const uint8_t* mask,
             float* destination) {
  switch (operation) {
    case Operation::Add:
      Apply(count, mask, destination, [&](int32_t i) { return a[i] + b[i]; });
      break;
    case Operation::Subtract:
      Apply(count, mask, destination, [&](int32_t i) { return a[i] - b[i]; });
      break;
    case Operation::Multiply:
      Apply(count, mask, destination, [&](int32_t i) { return a[i] * b[i]; });
      break;
    case Operation::Divide:
      Apply(count, mask, destination, [&](int32_t i) { return Quotient(a[i], b[i]); });
      break;
  }
}

void CombineConst(Operation operation, int32_t count, const float* source, float value, const uint8_t* mask,
                  float* destination) {
  if (operation == Operation::Multiply)
    Apply(count, mask, destination, [&](int32_t i) { return value * source[i]; });
  else
    Apply(count, mask, destination, [&](int32_t i) { return value + source[i]; });
}

void MaskedCopy(int32_t count, const float* source, const uint8_t* mask, float* destination) {
  for (int32_t i = 0; i < count; ++i) destination[i] = mask[i] ? source[i] : destination[i];
}

void MaskOr(int32_t count, const uint8_t* a, const uint8_t* b, uint8_t* destination) {
  for (int32_t i = 0; i < count; ++i) destination[i] = (a[i] | b[i]) != 0;
}

void MaskAnd(int32_t count, const uint8_t* a, const uint8_t* b, uint8_t* destination) {
  for (int32_t i = 0; i < count; ++i) destination[i] = (a[i] != 0) & (b[i] != 0);
}

void MaskNegate(int32_t count, const uint8_t* source, uint8_t* destination) {
  for (int32_t i = 0; i < count; ++i) destination[i] = source[i] == 0;
}

float Average(int32_t count, const float* source, const uint8_t* mask) {
  // Eight double partial sums, so the additions need not wait on each other.
  constexpr int kLanes = 8;
  double sums[kLanes] = {};
  int64_t taken = 0;
  int32_t i = 0;
  for (; i + kLanes <= count; i += kLanes)
    for (int k = 0; k < kLanes; ++k) {
      sums[k] += mask[i + k] ? static_cast<double>(source[i + k]) : 0.0;
      taken += mask[i + k] != 0;
    }
  for (; i < count; ++i) {
    sums[0] += mask[i] ? static_cast<double>(source[i]) : 0.0;
    taken += mask[i] != 0;
  }
  double sum = 0.0;
  for (double part : sums) sum += part;
  return taken ? Saturate(sum / static_cast<double>(taken)) : 0.0f;
}

float Minimum(int32_t count, const float* source, const uint8_t* mask) {
  bool any = false;
  float least = 0.0f;
  for (int32_t i = 0; i < count; ++i)
    if (mask[i] && (!any || source[i] < least)) least = source[i], any = true;
  return least;
}

float Maximum(int32_t count, const float* source, const uint8_t* mask) {
  bool any = false;
  float most = 0.0f;
  for (int32_t i = 0; i < count; ++i)
    if (mask[i] && (!any || source[i] > most)) most = source[i], any = true;
  return most;
}

void Histogram(int32_t count, const float* source, const uint8_t* mask, float minimum, float maximum,
               int32_t elements, int32_t* histogram) {
  const double low = minimum;
  const double scale = static_cast<double>(elements) / (static_cast<double>(maximum) - low);
  const double last = static_cast<double>(elements);
  // Bins are found a block at a time in a loop without branches, then
  // counted; an element outside the mask counts in the spare slot
  // `elements`, which is dropped.
  constexpr int32_t kBlock = 256;
  int32_t bins[kBlock];
  // Counting tables of elements + 1 slots for moderate bin counts; without
  // them (many bins, or no memory) the counters are incremented directly.
  constexpr std::size_t kTables = 8;
  const std::size_t stride = static_cast<size_t>(elements) + 1;
  std::vector<int32_t> tables;
  if (elements <= 65536 && count >= 4 * static_cast<int64_t>(elements)) {
    try {
      tables.assign(kTables * stride, 0);
    } catch (const std::bad_alloc&) {
      tables.clear();
    }
  }
  const BinRange range{low, scale, last, elements};
  if (tables.empty() || !HistogramCountWide(range, count, source, mask, tables.data(), stride)) {
    for (int32_t first = 0; first < count; first += kBlock) {
      const int32_t n = count - first < kBlock ? count - first : kBlock;
      HistogramBins(range, n, source + first, mask + first, bins);
      if (!tables.empty()) {
        // Four tables in turn, so repeated bins do not wait on each other.
        int32_t k = 0;
        for (; k + 4 <= n; k += 4) {
          ++tables[bins[k]];
          ++tables[stride + bins[k + 1]];
          ++tables[2 * stride + bins[k + 2]];
          ++tables[3 * stride + bins[k + 3]];
        }
        for (; k < n; ++k) ++tables[bins[k]];
      } else {
        for (int32_t k = 0; k < n; ++k)
          if (bins[k] != elements) ++histogram[bins[k]];
      }
    }
  }
  for (std::size_t table = 0; table < kTables && !tables.empty(); ++table)
    for (int32_t e = 0; e < elements; ++e) histogram[e] += tables[table * stride + e];
}

}  // namespace vectormath
