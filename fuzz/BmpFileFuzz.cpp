// A BMP file read through the BMP format.
#include "dataserver/formats/BmpFileFormat.h"
#include "fuzz/RasterFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadRasterFile<CBmpFileFormat>(data, size, ".bmp");
}
