// A JPEG file read through the JPEG interchange row: the library's header
// and scans, grey and colour pictures.
#include "dataserver/formats/JpegFileFormat.h"
#include "fuzz/RasterFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadRasterFile<CJpegFileFormat>(data, size, ".jpg", CJpegFileFormat::eInterchange);
}
