// A bitmap file: checked, and its headers and every pixel row read as the
// drawing calls read them.
#include <cstddef>
#include <cstdint>

#include "platform/win/gdi/BitmapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yrel::platform::gdi;
  DibLayout layout;
  for (bool packed : {false, true}) {
    if (!(packed ? CheckPackedDib(data, size, layout) : CheckBitmapFile(data, size, layout))) continue;
    const std::vector<uint32_t> info = AlignedBitmapInfo(data, layout);
    const auto* header = reinterpret_cast<const BITMAPINFO*>(info.data());
    uint32_t sum = 0;
    for (size_t c = 0; c < layout.colorCount; ++c) sum += header->bmiColors[c].rgbRed;
    for (size_t row = 0; row < layout.rows; ++row)
      for (size_t b = 0; b < layout.stride; ++b) sum += data[layout.pixelsAt + row * layout.stride + b];
    volatile uint32_t keep = sum;
    (void)keep;
  }
  return 0;
}
