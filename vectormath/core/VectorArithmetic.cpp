#include "vectormath/core/VectorArithmetic.h"

namespace vectormath {
namespace {

// Not-a-number passes through both comparisons unchanged.
inline float Saturate(double value) {
  value = value < -kLargestFloat ? -kLargestFloat : value;
  value = value > kLargestFloat ? kLargestFloat : value;
  return static_cast<float>(value);
}

inline double Quotient(double a, double b) {
  if (b != 0.0) return a / b;
  if (a == 0.0) return 0.0;
  return a > 0.0 ? kLargestFloat : -kLargestFloat;
}

template <class F>
void Apply(int32_t count, const uint8_t* mask, float* destination, F compute) {
  if (mask) {
    for (int32_t i = 0; i < count; ++i)
      if (mask[i]) destination[i] = Saturate(compute(i));
  } else {
    for (int32_t i = 0; i < count; ++i) destination[i] = Saturate(compute(i));
  }
}

}  // namespace

void Combine(Operation operation, int32_t count, const float* a, const float* b, const uint8_t* mask,
             float* destination) {
  switch (operation) {
    case Operation::Add:
      Apply(count, mask, destination, [&](int32_t i) { return static_cast<double>(a[i]) + b[i]; });
      break;
    case Operation::Subtract:
      Apply(count, mask, destination, [&](int32_t i) { return static_cast<double>(a[i]) - b[i]; });
      break;
    case Operation::Multiply:
      Apply(count, mask, destination, [&](int32_t i) { return static_cast<double>(a[i]) * b[i]; });
      break;
    case Operation::Divide:
      Apply(count, mask, destination, [&](int32_t i) { return Quotient(a[i], b[i]); });
      break;
  }
}

void CombineConst(Operation operation, int32_t count, const float* source, float value, const uint8_t* mask,
                  float* destination) {
  const double constant = value;
  if (operation == Operation::Multiply)
    Apply(count, mask, destination, [&](int32_t i) { return constant * source[i]; });
  else
    Apply(count, mask, destination, [&](int32_t i) { return constant + source[i]; });
}

void MaskedCopy(int32_t count, const float* source, const uint8_t* mask, float* destination) {
  for (int32_t i = 0; i < count; ++i)
    if (mask[i]) destination[i] = source[i];
}

void MaskOr(int32_t count, const uint8_t* a, const uint8_t* b, uint8_t* destination) {
  for (int32_t i = 0; i < count; ++i) destination[i] = (a[i] || b[i]) ? 1 : 0;
}

void MaskAnd(int32_t count, const uint8_t* a, const uint8_t* b, uint8_t* destination) {
  for (int32_t i = 0; i < count; ++i) destination[i] = (a[i] && b[i]) ? 1 : 0;
}

void MaskNegate(int32_t count, const uint8_t* source, uint8_t* destination) {
  for (int32_t i = 0; i < count; ++i) destination[i] = source[i] ? 0 : 1;
}

float Average(int32_t count, const float* source, const uint8_t* mask) {
  double sum = 0.0;
  int64_t taken = 0;
  for (int32_t i = 0; i < count; ++i) {
    const bool set = mask[i] != 0;
    sum += set ? static_cast<double>(source[i]) : 0.0;
    taken += set;
  }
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
  for (int32_t i = 0; i < count; ++i) {
    if (!mask[i]) continue;
    // The bin is compared in double, so a huge value cannot overflow it.
    const double bin = (static_cast<double>(source[i]) - low) * scale;
    int32_t index = 0;
    if (bin >= last) index = elements - 1;
    else if (bin >= 0.0) index = static_cast<int32_t>(bin);
    ++histogram[index];
  }
}

}  // namespace vectormath
