#pragma once
// A raster file read whole through its format: the header questions, the
// picture, and the picture normalised as the import takes it (run lengths
// decoded, rows turned bottom-up, depths widened).
#include <cstddef>
#include <cstdint>

#include "dataserver/formats/PackedDib.h"
#include "dataserver/foundation/DarvoException.h"
#include "fuzz/FuzzInput.h"

namespace fuzz {

template <class Format, class... Args>
int ReadRasterFile(const uint8_t* data, size_t size, const char* extension, Args... formatArgs) {
  const std::string path = InputFile(extension);
  if (!WriteInput(path, data, size)) return 0;
  Format format(formatArgs...);
  LONG width = 0, height = 0;
  int bits = 0;
  format.GetBitmapInfo(path.c_str(), &width, &height, &bits);
  DibPtr dib;
  if (format.ReadBitmap(dib, path.c_str(), nullptr, nullptr) == 1 && dib) {
    // Every pixel byte the picture claims must be readable.
    const BYTE* bits8 = GetDibBits(dib.get());
    uint32_t sum = 0;
    for (uint64_t i = 0; i < GetDibImageBytes(dib.get()); ++i) sum += bits8[i];
    volatile uint32_t keep = sum;
    (void)keep;
    try {
      DibPtr plain = format.Normalize(std::move(dib), path.c_str());
      const BYTE* rows = GetDibBits(plain.get());
      for (uint64_t i = 0; i < GetDibImageBytes(plain.get()); ++i) sum += rows[i];
      keep = sum;
    } catch (CException* refused) {
      refused->Delete();
    }
  }
  return 0;
}

}  // namespace fuzz
