// A native image file, read whole: directory, information, attributes
// (with the region and bleach-region overlays of the store's recording),
// the scan information, planes, and the thumbnail preview.
#include <cstddef>
#include <cstdint>

#include "dataserver/formats/NativeImageReader.h"
#include "dataserver/formats/NativeThumbnailPreview.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMessages.h"
#include "dataserver/parameters/OleRecording.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression exists for its side effect: the sink is set during the first call and the
  // true only gives the static a value.
  static const bool quiet = (SetImageMessageSink({[](DWORD) {}, {}, {}}), true);
  (void)quiet;
  const std::string path = fuzz::InputFile(".kqv");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  // Indexes 0 to 2 are tried whatever the file holds. One whose information cannot be read is
  // skipped without ending the loop, and each index starts with a fresh reader, geometry and
  // store.
  for (int image = 0; image < 3; ++image) {
    CNativeImageReader reader;
    CImageGeometry geometry;
    if (!reader.ReadImageInfo(&geometry, nullptr, path.c_str(), image, TRUE)) continue;
    CImageDataStore* store = new CImageDataStore;
    reader.ReadAttributes(store, path.c_str(), image, TRUE);
    COleRecording* recording = nullptr;
    // The recording is asked for after the attributes have been read into the store; the reference
    // obtained here is released apart from the store's own.
    if (store->GetRecording(&recording) && recording) {
      reader.ReadRecording(recording, path.c_str(), image, TRUE);
      recording->Release();
    }
    reader.ReadImageData(path.c_str(), store, nullptr, image, TRUE);
    store->Release();
  }
  CNativeThumbnailPreview preview;
  // Runs even if no index could be read.
  for (int plane : {-1, 0, 3}) preview.ReadPreview(path.c_str(), plane, plane, RECT{0, 0, 64, 64}, nullptr, true);
  return 0;
}
