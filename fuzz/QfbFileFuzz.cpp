// Structured-storage image files (".qfb"): recognised, measured, imported
// and previewed.
#include <cstddef>
#include <cstdint>

#include "dataserver/formats/QfbImageFormat.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "fuzz/FuzzInput.h"
#include "platform/win/gdi/WinGdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::InputFile(".qfb");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  CQfbImageFormat format;
  int recognized = 0;
  // The answer is not a gate here: files that recognition turns down still go on to the geometry
  // reader, which alone decides whether the import runs.
  format.Recognize(path.c_str(), &recognized);
  CImageGeometry geometry;
  double voxel[3] = {1e-6, 1e-6, 1e-6};
  if (!format.ReadGeometry(geometry, nullptr, 0, voxel, path.c_str())) return 0;
  auto* store = new CImageDataStore;
  // The result is ignored, so the preview is tried even after a failed import.
  format.ImportImages(store, 0, 0, path.c_str(), nullptr, nullptr);
  store->Release();
  // A returned bitmap belongs to the caller and is deleted at once.
  if (HBITMAP preview = format.CreatePreview(path.c_str(), nullptr, 64, 64)) DeleteObject(preview);
  return 0;
}
