/*
 * Copies runs of samples from one image data-type code to another. CanConvertSamples has to be
 * asked first, because ConvertSamples reports nothing and leaves dst untouched for a pair it does
 * not know.
 */
#include "dataserver/image/SampleConversion.h"

#include <cmath>
#include <cstring>

#include "dataserver/image/ImageGeometry.h"

bool CanConvertSamples(int from, int to, SampleDirection direction) {
  if (from == to) return CImageGeometry::BytesPerSample(from) > 0;
  if (from == kImageType12Bit && to == kImageType8Bit) return true;
  if (from == kImageType8Bit && to == kImageType12Bit) return true;
  return direction == SampleDirection::kRead && from == kImageTypeFloat && to == kImageType8Bit;
}

void ConvertSamples(const BYTE* src, int from, size_t stride, BYTE* dst, int to, size_t count) {
  if (from == to) {
    const size_t bytes = static_cast<size_t>(CImageGeometry::BytesPerSample(from));
    if (stride == 1) {
      std::memcpy(dst, src, count * bytes);
      return;
    }
    // The stride counts samples, not bytes: two-byte samples at stride 3 move the source on by 6
    // bytes while dst stays packed.
    for (size_t i = 0; i < count; ++i) std::memcpy(dst + i * bytes, src + i * stride * bytes, bytes);
    return;
  }
  if (from == kImageType12Bit && to == kImageType8Bit) {
    const auto* s = reinterpret_cast<const WORD*>(src);
    for (size_t i = 0; i < count; ++i) dst[i] = static_cast<BYTE>(s[i * stride] >> 4);
  } else if (from == kImageType8Bit && to == kImageType12Bit) {
    auto* d = reinterpret_cast<WORD*>(dst);
    for (size_t i = 0; i < count; ++i) d[i] = static_cast<WORD>(src[i * stride] * 16);
  } else if (from == kImageTypeFloat && to == kImageType8Bit) {
    const auto* s = reinterpret_cast<const float*>(src);
    for (size_t i = 0; i < count; ++i) {
      const float v = std::trunc(s[i * stride]);
      // The negated comparison sends NaN to 0 as well. Both limits are settled before the cast,
      // which is undefined for values outside a BYTE: 254.9 gives 254, 300 gives 255.
      dst[i] = !(v > 0.0f) ? 0 : v >= 255.0f ? 255 : static_cast<BYTE>(v);
    }
  }
}
