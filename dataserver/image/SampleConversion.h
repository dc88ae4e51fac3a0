#pragma once
// Sample conversions between image data-type codes: the same code copies,
// 12-bit to 8-bit shifts right by 4, 8-bit to 12-bit multiplies by 16, and
// float to 8-bit (reading only) truncates and saturates to 0..255.
#include <cstddef>

#include "platform/base/WinTypes.h"

enum class SampleDirection { kRead, kWrite };

// Whether a conversion from code `from` to code `to` exists.
bool CanConvertSamples(int from, int to, SampleDirection direction);
// Converts `count` samples, taking every `stride`-th source sample.
void ConvertSamples(const BYTE* src, int from, size_t stride, BYTE* dst, int to, size_t count);
