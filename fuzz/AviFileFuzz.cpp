// An AVI movie read through its format row.
#include "dataserver/formats/AviFileFormat.h"
#include "fuzz/MovieFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzMovieFile<CAviFileFormat>(data, size, ".avi");
}
