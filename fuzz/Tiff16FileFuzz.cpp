// A 16-bit TIFF read through its format: recognition, geometry, import and preview.
#include <cstddef>
#include <cstdint>

#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/Tiff16Format.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMessages.h"
#include "fuzz/FuzzInput.h"
#include "platform/win/gdi/WinGdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Set before any format code runs, and kept for all later inputs of the process.
  static const bool quiet = (SetImageMessageSink({[](DWORD) {}, {}, {}}), true);
  (void)quiet;
  const std::string path = fuzz::InputFile(".tif");
  if (!fuzz::WriteInput(path, data, size)) return 0;
  CTiff16Format format(CTiff16Format::eSixteenBit);
  int recognized = 0;
  // Both the call and its output flag must be nonzero; a file refused here never reaches the
  // geometry reader.
  if (!format.Recognize(path.c_str(), &recognized) || !recognized) return 0;
  CImageGeometry geometry;
  double voxels[3] = {1e-6, 1e-6, 1e-6};
  // Only a return of exactly 1 goes on, so any other nonzero code stops the run too.
  if (format.ReadGeometry(geometry, nullptr, 0, voxels, path.c_str()) != 1) return 0;
  CImageDataStore* store = new CImageDataStore;
  CImportSettings settings;
  // The settings are passed with their default values. The outcome is not looked at, and the
  // preview below reads the file again by its path.
  format.ImportImages(store, 0, 0, path.c_str(), &settings, nullptr);
  store->Release();
  if (HBITMAP preview = format.CreatePreview(path.c_str(), nullptr, 64, 64)) DeleteObject(preview);
  return 0;
}
