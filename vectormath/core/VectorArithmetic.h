#pragma once
// Element-wise arithmetic, mask logic and statistics on flat arrays of
// floats and mask bytes (a byte other than 0 is set). Results are computed
// in double and saturated at the largest finite float; a destination may
// be one of the sources. Callers check counts and pointers; these run on
// any thread and touch only their arguments.
#include <cstdint>

namespace vectormath {

constexpr double kLargestFloat = 3.4028234663852886e38;

enum class Operation { Add, Subtract, Multiply, Divide };

// mask null: every element; else only where it is set.
void Combine(Operation operation, int32_t count, const float* a, const float* b, const uint8_t* mask,
             float* destination);
// Const + source or Const x source.
void CombineConst(Operation operation, int32_t count, const float* source, float value, const uint8_t* mask,
                  float* destination);
void MaskedCopy(int32_t count, const float* source, const uint8_t* mask, float* destination);

void MaskOr(int32_t count, const uint8_t* a, const uint8_t* b, uint8_t* destination);
void MaskAnd(int32_t count, const uint8_t* a, const uint8_t* b, uint8_t* destination);
void MaskNegate(int32_t count, const uint8_t* source, uint8_t* destination);

// Over the set elements; 0 when none is set.
float Average(int32_t count, const float* source, const uint8_t* mask);
float Minimum(int32_t count, const float* source, const uint8_t* mask);
float Maximum(int32_t count, const float* source, const uint8_t* mask);
// Equal bins from minimum (maximum > minimum, elements >= 1): below the
// range (and not-a-number) in bin 0, at or above it in the last bin.
void Histogram(int32_t count, const float* source, const uint8_t* mask, float minimum, float maximum,
               int32_t elements, int32_t* histogram);

}  // namespace vectormath
