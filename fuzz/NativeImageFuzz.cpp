// A native image file, read whole: directory, information, attributes, planes.
#include <cstddef>
#include <cstdint>

#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMessages.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SetImageMessageSink({[](DWORD) {}, {}, {}}), true);
  (void)quiet;
  const std::string path = fuzz::InputFile(".kqv");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  for (int image = 0; image < 3; ++image) {
    CNativeImageReader reader;
    CImageGeometry geometry;
    if (!reader.ReadImageInfo(&geometry, nullptr, path.c_str(), image, TRUE)) continue;
    CImageDataStore* store = new CImageDataStore;
    reader.ReadAttributes(store, path.c_str(), image, TRUE);
    reader.ReadImageData(path.c_str(), store, nullptr, image, TRUE);
    store->Release();
  }
  return 0;
}
